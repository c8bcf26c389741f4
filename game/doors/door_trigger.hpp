#pragma once
// DoorTrigger: the trigger volume around a Door (in front of it and behind it). The player (tag
// "Player") or a walking character (tag "OtherPlayers") entering it opens the door away from
// them, unless it is open; each entry of the player also activates `Obj_Enables` and deactivates
// `Obj_Disables`, open door or not. When one of them leaves while the door is open, the close
// step runs after 0.5 s (the player) or 0.7 s (a character), one per exit: the volume's box
// collider goes off, the door closes, and 0.5 s later the collider comes back, so that anyone
// still inside enters again and opens the door for themselves. `DoorClose()` (for authored events)
// runs the close step after 1 s when the door is open.
//
// The volume keeps a list of the characters inside it: a close step that finds one of them still
// there leaves the door open for them (their own exit closes it), so the door never swings shut
// on someone standing in the doorway. Characters switched off or removed while inside no longer
// count.
//
// Lifecycle: a component on the object of a box-shaped trigger collider (static, not a child of
// the moving leaf). The close steps are delayed calls of this component, which survive the
// volume's collider going off.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class Collider;
}

namespace game {

class Door;

class DoorTrigger : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void DoorClose();

    // The door this volume operates.
    game::Door* GetDoor() const;
    // Characters inside the volume now (for tests and tools).
    int Occupants();

  private:
    void CloseStep();
    void SetVolumeEnabled(bool enabled);
    void Forget(const engine::Collider& collider);
    bool SomeoneInside();

    engine::Ref<game::Door> Door;
    std::vector<engine::Ref<engine::SceneObject>> Obj_Enables;
    std::vector<engine::Ref<engine::SceneObject>> Obj_Disables;

    std::vector<engine::Ref<engine::Collider>> inside_;

    BOOST_DESCRIBE_CLASS(DoorTrigger, (), (DoorClose), (), (Door, Obj_Enables, Obj_Disables))
};

}  // namespace game
