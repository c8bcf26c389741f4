#pragma once
// InsideDoor and OutsideDoor: the volume at an animated door, approached from inside the house
// (InsideDoor) or from outside (OutsideDoor). The door's animation controller `DoorAnim` is driven
// by its bools: "open" here, "Open" by a scripted pass (DoorManager on an inside door), "openIn"
// by openDoor().
//
// Entering the volume:
//   the player ("Player"): `Enables` on, `onColide` (the volume beyond the door) on if it is off,
//     "open" set (OutsideDoor switches onColide before Enables);
//   a walking character ("OtherPlayers"): "open" set, it is remembered in `Temp`, `Enables` on,
//     and 0.5 s later its NavMeshTest and agent are enabled (it walks on through the door);
//     1 s after that "open" goes off, whatever the character does;
//   an object of a scripted shot tagged "cutCame": remembered in `came`;
//   a camera zone object tagged "came" (InsideDoor only): "open" set, and off again 4 s later.
// The volume beyond the door (InsideDisables, OutSideDisbale) sets the pass flag
// (`insideDisbale` / `outsideDisbale`) and starts the closing routine: with the flag set, "open"
// goes off, 2 s later `Disables` go off and the flag is cleared; without it nothing happens.
//
// Lifecycle: components on the object of a trigger collider by the door; their routines run on
// that object.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class AnimationController;
}

namespace game {

class InsideDoor : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> Enables;
    std::vector<engine::Ref<engine::SceneObject>> Disables;
    engine::Ref<engine::AnimationController> DoorAnim;
    bool insideDisbale = false;
    engine::Ref<engine::SceneObject> onColide;

    void OnTriggerEnter(engine::Collider& other) override;

    void openDoor();
    void DoorClose();
    void offDoor();
    void EnableObjects();
    void DisableObjects();
    void EnableObjects1();

    const engine::Ref<engine::SceneObject>& LastCharacter() const { return Temp; }
    const engine::Ref<engine::SceneObject>& LastShot() const { return came; }

    BOOST_DESCRIBE_CLASS(InsideDoor, (),
                         (Enables, Disables, DoorAnim, insideDisbale, onColide, openDoor, DoorClose,
                          offDoor, EnableObjects, DisableObjects, EnableObjects1),
                         (), ())

  private:
    engine::Routine OtherCloseDoor(engine::Ref<engine::SceneObject> character);
    engine::Routine closeDoor();
    engine::Routine offwait();
    engine::Routine waittoClose();
    void SetDoorBool(const char* name, bool value);

    engine::Ref<engine::SceneObject> Temp;
    engine::Ref<engine::SceneObject> came;
};

class OutsideDoor : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> Enables;
    std::vector<engine::Ref<engine::SceneObject>> Disables;
    engine::Ref<engine::AnimationController> DoorAnim;
    bool outsideDisbale = false;
    engine::Ref<engine::SceneObject> onColide;
    engine::Ref<engine::SceneObject> Temp;

    void OnTriggerEnter(engine::Collider& other) override;

    void DoorClose();
    void EnableObjects();
    void DisableObjects();
    void EnableObjects1();

    const engine::Ref<engine::SceneObject>& LastShot() const { return came; }

    BOOST_DESCRIBE_CLASS(OutsideDoor, (),
                         (Enables, Disables, DoorAnim, outsideDisbale, onColide, DoorClose,
                          EnableObjects, DisableObjects, EnableObjects1),
                         (), ())

  private:
    engine::Routine OtherCloseDoor(engine::Ref<engine::SceneObject> character);
    engine::Routine closeDoor();
    void SetDoorBool(const char* name, bool value);

    engine::Ref<engine::SceneObject> came;
};

}  // namespace game
