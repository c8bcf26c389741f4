#pragma once
// SandboxPause: the pause button of the sandbox room. TogglePause stops game time (the game
// clock's pause) and shows the "Paused" panel, or hides it and goes on.
// Lifecycle: one component in the sandbox scene, reached as SandboxPause::Instance (the newest one)
// while it lives.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"

namespace game {

class SandboxPause : public engine::Component {
  public:
    static inline engine::StaticInstance<SandboxPause> Instance;

    engine::Ref<engine::SceneObject> pausedPanel;

    bool Paused() const { return paused_; }
    void TogglePause();

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(SandboxPause, (), (pausedPanel, TogglePause), (), ())

  private:
    bool paused_ = false;
};

}  // namespace game
