/*
 * Marks a door pass as complete once the volume beyond the door is entered, and hands over to that
 * door's closing routine. Both handlers follow the same order: check the tag, set the door's flag,
 * switch the volumes off, then start the close.
 */
#include "game/doors/inside_disables.hpp"

#include "game/doors/inside_door.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(InsideDisables);
ENGINE_REGISTER_COMPONENT(OutSideDisbale);

void InsideDisables::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& who = other.Object();
    if (!who.CompareTag("Player") && !who.CompareTag("cutCame")) return;
    if (!Object().ActiveSelf()) return;  // already passed this frame
    InsideDoor* door = Coliderof ? Coliderof->GetComponent<InsideDoor>() : nullptr;
    // Set before DoorClose is called, because the closing routine ends at once when it finds the
    // flag off.
    if (door) door->insideDisbale = true;
    Object().SetActive(false);
    if (pColide) pColide->SetActive(false);
    if (door) door->DoorClose();
}

void OutSideDisbale::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& who = other.Object();
    const bool player = who.CompareTag("Player");
    if (!player && !who.CompareTag("cutCame")) return;
    if (!Object().ActiveSelf()) return;
    OutsideDoor* door = Coliderof ? Coliderof->GetComponent<OutsideDoor>() : nullptr;
    if (door) door->outsideDisbale = true;
    Object().SetActive(false);
    if (player && pcolide) pcolide->SetActive(false);
    if (door) door->DoorClose();
}

}  // namespace game
