#pragma once
// SandboxMarker: the glowing spot of the sandbox room. While an object tagged `playerTag` stands
// in its trigger it shows the task button; the button's click calls TaskDone, which pays
// `reward` coins into the scene's wallet and hides the button until the player comes back.
// Lifecycle: a component on the marker object, next to its trigger collider.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class SandboxMarker : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> taskButton;
    std::string playerTag = "Player";
    int reward = 50;

    void TaskDone();

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(SandboxMarker, (), (taskButton, playerTag, reward, TaskDone), (), ())
};

}  // namespace game
