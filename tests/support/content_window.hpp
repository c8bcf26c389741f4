#pragma once
// The shipped content in a hidden window, for the tests that look at what the player sees: a
// World made current with the content's scenes registered, and the Desktop over it. The window
// needs a display, else SDL's offscreen driver; without either `desktop` stays empty and `error`
// says why, and the test skips. Audio goes to SDL's dummy driver unless one is chosen.
// Lifecycle: one per test; the Desktop goes before the World.
#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop.hpp"
#include "platform/core/world.hpp"

namespace testing_support {

class ContentWindow {
  public:
    // `pointerPicking`: a pointer over world objects finds them through physics, as in the game.
    explicit ContentWindow(bool pointerPicking = true);

    std::filesystem::path content;  // the shipped content folder
    engine::World world;
    bool scenesRegistered = false;
    std::unique_ptr<app::Desktop> desktop;
    std::string error;
};

}  // namespace testing_support
