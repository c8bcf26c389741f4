#pragma once
// ScreenSleep: whether the device's screen may dim and sleep while the game runs. The ad manager
// keeps it awake; the window honours the switch with the desktop's screen saver.
// Lifecycle: a Service of the World (world.Get<engine::ScreenSleep>()); sleep allowed until set.
#include "platform/core/service.hpp"

namespace engine {

class World;

class ScreenSleep : public Service {
  public:
    explicit ScreenSleep(World&) {}

    bool NeverSleep() const { return neverSleep_; }
    void SetNeverSleep(bool never) { neverSleep_ = never; }

  private:
    bool neverSleep_ = false;
};

}  // namespace engine
