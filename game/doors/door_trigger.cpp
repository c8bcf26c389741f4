/*
 * Opens a door for characters who enter the volume and closes it some time after they leave.
 * Entries and exits keep the list of colliders inside, and every close request ends in the same
 * delayed step, which looks at that list again before it acts. That step switches the box off,
 * closes the door and schedules the box's return.
 */
#include "game/doors/door_trigger.hpp"

#include <algorithm>

#include "game/doors/door.hpp"
#include "game/doors/object_lists.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(DoorTrigger);

namespace {

bool IsCharacter(const engine::SceneObject& o) {
    return o.CompareTag("Player") || o.CompareTag("OtherPlayers");
}

}  // namespace

game::Door* DoorTrigger::GetDoor() const {
    return Door.Get();
}

void DoorTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& who = other.Object();
    if (!IsCharacter(who)) return;
    // The list holds colliders, not characters, and the search keeps a collider that is reported
    // twice from being listed twice.
    if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end())
        inside_.emplace_back(&other);
    game::Door* door = Door.Get();
    const glm::vec3 at = who.GetTransform().Position();
    if (who.CompareTag("Player")) {
        if (door && !door->IsOpen) door->Open(at);
        SetAllActive(Obj_Enables, true);
        SetAllActive(Obj_Disables, false);
    }
    if (who.CompareTag("OtherPlayers")) {
        if (door && !door->IsOpen) door->Open(at);
    }
}

void DoorTrigger::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject& who = other.Object();
    if (!IsCharacter(who)) return;
    // The leaver comes off the list before any close step is scheduled, otherwise that step would
    // find it and leave the door open.
    Forget(other);
    const game::Door* door = Door.Get();
    if (!door || !door->IsOpen) return;
    if (who.CompareTag("Player")) Invoke("CloseStep", 0.5f, [this] { CloseStep(); });
    if (who.CompareTag("OtherPlayers")) Invoke("CloseStep", 0.7f, [this] { CloseStep(); });
}

void DoorTrigger::DoorClose() {
    const game::Door* door = Door.Get();
    if (door && door->IsOpen) Invoke("CloseStep", 1.0f, [this] { CloseStep(); });
}

void DoorTrigger::Forget(const engine::Collider& collider) {
    std::erase_if(inside_, [&](const engine::Ref<engine::Collider>& c) {
        return !c || c.Get() == &collider;
    });
}

bool DoorTrigger::SomeoneInside() {
    // A collider switched off or gone ends its contacts without an exit.
    std::erase_if(inside_, [](const engine::Ref<engine::Collider>& c) {
        return !c || !c->IsActiveAndEnabled() || !IsCharacter(c->Object());
    });
    return !inside_.empty();
}

int DoorTrigger::Occupants() {
    SomeoneInside();
    return static_cast<int>(inside_.size());
}

void DoorTrigger::CloseStep() {
    // Decided when the step runs, not when it was scheduled. If the player leaves at 0 s and a
    // character enters at 0.3 s, the step at 0.5 s finds the character and does nothing.
    if (SomeoneInside()) return;
    SetVolumeEnabled(false);
    // The list starts empty for the returning box, whose new entries fill it again.
    inside_.clear();
    if (game::Door* door = Door.Get()) door->Close();
    Invoke("OpenVolume", 0.5f, [this] { SetVolumeEnabled(true); });
}

void DoorTrigger::SetVolumeEnabled(bool enabled) {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
}

}  // namespace game
