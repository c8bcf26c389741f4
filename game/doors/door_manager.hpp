#pragma once
// DoorManager: a scripted pass through an animated door. The player entering its volume (or a
// call of OpenDoorProccess) switches the door volume `DoorCollider` off and opens the door: on an
// OutsideDoor its EnableObjects and DisableObjects run and `DoorAnim` gets "open"; on an
// InsideDoor the same with "Open". 0.5 s later the player shows "walk"; 1.6 s after the start
// the joystick comes back, the player plays "Idle" without root motion, "walk" goes off, its
// PlayerMove, PlayerInputControllerC and PlayerAnimationC are enabled, the orbit camera's yaw
// speed becomes 120 (and stays so), the door volume comes back and "open" goes off.
//
// Animations never move a character here (root motion is not applied), so the pass takes
// nothing from the player: they walk through on their own, with full control again when it ends.
// `EnableObjects()` and `DisableObjects()` switch this component's own lists (for authored
// events).
//
// Lifecycle: a component on the object of a trigger collider; `GM` is found before the first
// frame. The pass is a routine of this object.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class AnimationController;
}

namespace game {

class GameManager;

class DoorManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> Enables;
    std::vector<engine::Ref<engine::SceneObject>> Disables;
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<GameManager> GM;
    engine::Ref<engine::AnimationController> DoorAnim;
    engine::Ref<engine::SceneObject> DoorCollider;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void OpenDoorProccess();
    void EnableObjects();
    void DisableObjects();

    BOOST_DESCRIBE_CLASS(DoorManager, (),
                         (Enables, Disables, Player, DoorAnim, DoorCollider, OpenDoorProccess,
                          EnableObjects, DisableObjects),
                         (), ())

  private:
    engine::Routine Pass();
    void SetDoorVolume(bool enabled);
};

}  // namespace game
