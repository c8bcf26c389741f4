#pragma once
// Screen: the size in pixels of what the game is drawn into — the window, or the virtual screen of
// a headless run. Screen space has its origin at the bottom-left corner, x to the right and y up,
// like the Input's pointer positions. Canvases scale to it and cameras take their aspect from it.
//
// Lifecycle: a Service of the World (world.Get<engine::Screen>()), made on first use with the
// default size; the front end sets the window's size whenever it changes.
#include <glm/vec2.hpp>

#include "platform/core/service.hpp"

namespace engine {

class World;

class Screen : public Service {
  public:
    // A landscape phone at full HD, the size the game's canvases are authored for.
    static constexpr glm::vec2 kDefaultSize{1920.0f, 1080.0f};

    explicit Screen(World&) {}

    glm::vec2 Size() const { return size_; }
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    float Aspect() const { return size_.x / size_.y; }

    // Throws std::invalid_argument unless both sides are finite and at least one pixel.
    void SetSize(glm::vec2 pixels);

  private:
    glm::vec2 size_ = kDefaultSize;
};

}  // namespace engine
