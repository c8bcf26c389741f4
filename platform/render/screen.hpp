#pragma once
// Screen: the size in pixels of what the game is drawn into — the window, or the virtual screen of
// a headless run. Screen space has its origin at the bottom-left corner, x to the right and y up,
// like the Input's pointer positions. Canvases scale to it and cameras take their aspect from it.
// It also holds the sleep time-out: how long the screen may stay on untouched before the system
// dims it. The game sets kNeverSleep while it wants the screen kept on (its ads and cutscenes do);
// the window honours it by keeping the screen saver off. kSystemSetting (the default) leaves it to
// the system; a number of seconds is kept for platforms that take one, and a desktop window,
// which cannot set a time-out, treats it as the system setting.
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

    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int SleepTimeout() const { return sleepTimeout_; }
    // kNeverSleep, kSystemSetting or a number of seconds above 0; throws std::invalid_argument
    // for anything else.
    void SetSleepTimeout(int seconds);

  private:
    glm::vec2 size_ = kDefaultSize;
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
