#pragma once
// CanvasRenderer: draws the UI canvases of a World on top of the 3D scene with Dear ImGui draw
// lists — images as coloured or textured quads with their fill amounts, texts in DejaVu Sans at
// their canvas size, controls greyed out while not interactable and darkened while pressed. The
// ad overlays (ad_overlay.hpp) go on top of it, drawn by the caller after whatever it puts over
// the canvases. Canvases already lay themselves out for the screen (letterboxing comes from the
// canvas scale against its reference resolution).
// Lifecycle: made by the Desktop inside its GL and ImGui contexts; owns the textures it loaded.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct ImDrawList;

namespace engine {
class World;
struct UiDrawItem;
}  // namespace engine

namespace app {

class CanvasRenderer {
  public:
    explicit CanvasRenderer(std::filesystem::path contentDir);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Draws every canvas into `list`, for a drawable of `size` pixels. Returns the items drawn.
    int Draw(engine::World& world, glm::ivec2 size, ImDrawList& list);
    // Drops the pictures read so far (the content was reloaded): they are read again when drawn.
    void ForgetPictures();

  private:
    unsigned Texture(const std::string& name);
    std::filesystem::path contentDir_;
    std::map<std::string, unsigned> textures_;
    std::vector<engine::UiDrawItem> items_;
};

}  // namespace app
