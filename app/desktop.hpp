#pragma once
// Desktop: the game in a window — an SDL2 window with an OpenGL 3.3 context, the 3D scene drawn
// from the active camera, the UI canvases on top (Dear ImGui draw lists), and keyboard, mouse,
// touch and game controller fed into the World's input.
// Lifecycle: Open() makes the window for one World and returns null (with the reason) where no
// display can be opened or no UI font found; the Desktop owns the window, the GL context and the
// renderers, and must be destroyed before its World.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace app {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // for tests: render without showing the window
    std::filesystem::path contentDir;
    std::filesystem::path font;  // the UI font; empty: found as install_paths.hpp says
};

class Desktop {
  public:
    // `noDisplay` tells the two failures apart: true when there is no display (or no window or
    // GL context can be had on it), false when the display is there but the game cannot draw
    // on it (no font).
    static std::unique_ptr<Desktop> Open(engine::World& world, const WindowOptions& options,
                                         std::string* error, bool* noDisplay = nullptr);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Feeds this frame's window events into the world's input. False once the player closed the
    // window.
    bool PumpEvents();
    // Draws the world into the back buffer; Present() shows it.
    void Draw();
    void Present();
    // Draws the world and writes the picture as a PNG, making its folder; false (with a log
    // line and the reason in `error`) when it cannot.
    bool WriteScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

    glm::ivec2 DrawableSize() const;
    // The window lost focus (the game pauses while it is away).
    bool Focused() const { return focused_; }
    // Shapes drawn in the last frame.
    int LastShapeCount() const { return lastShapes_; }

  private:
    struct Impl;
    explicit Desktop(engine::World& world);
    engine::World& world_;
    std::unique_ptr<Impl> impl_;
    bool focused_ = true;
    int lastShapes_ = 0;
};

}  // namespace app
