/*
 * Drives an animated door from the tags of what enters its volume, with coroutines for everything
 * that happens later. Entering opens the door and switches the object lists on; closing comes
 * either from a timer, for walking characters and camera zones, or from a call of DoorClose, which
 * acts only when the pass flag is set. The two classes follow the same scheme, and InsideDoor adds
 * the camera zone and the openDoor and offDoor calls.
 */
#include "game/doors/inside_door.hpp"

#include "game/characters/nav_mesh_test.hpp"
#include "game/doors/object_lists.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(InsideDoor);
ENGINE_REGISTER_COMPONENT(OutsideDoor);

namespace {

// How long a walking character waits in the doorway before it walks on, how long the door then
// stays open for it, and how long the pass waits before it switches `Disables` off.
constexpr double kWalkOnDelay = 0.5;
// Added to kWalkOnDelay, so the door's bool goes off 0.5 + 1.0 = 1.5 s after the character
// entered.
constexpr double kCharacterPassTime = 1.0;
constexpr double kDisableDelay = 2.0;
constexpr double kShotOpenTime = 4.0;

// Each component is optional: a character with only one of the two has just that one enabled.
void SendOn(engine::SceneObject& character) {
    if (auto* walker = character.GetComponent<NavMeshTest>()) walker->SetEnabled(true);
    if (auto* agent = character.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(true);
}

void SetBool(const engine::Ref<engine::AnimationController>& animator, const char* name,
             bool value) {
    if (engine::AnimationController* a = animator.Get()) a->SetBool(name, value);
}

// An object that is already on is left alone, so SetActive is called only for a real change.
void ActivateIfInactive(const engine::Ref<engine::SceneObject>& object) {
    if (engine::SceneObject* o = object.Get(); o && !o->ActiveSelf()) o->SetActive(true);
}

}  // namespace

// --- InsideDoor ----------------------------------------------------------------------------------

void InsideDoor::SetDoorBool(const char* name, bool value) {
    SetBool(DoorAnim, name, value);
}

void InsideDoor::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& who = other.Object();
    if (who.CompareTag("Player")) {
        EnableObjects();
        ActivateIfInactive(onColide);
        SetDoorBool("open", true);
    }
    if (who.CompareTag("OtherPlayers")) {
        SetDoorBool("open", true);
        Temp = &who;
        EnableObjects();
        // The routine gets its own reference as a by-value parameter, so a later arrival that
        // overwrites Temp does not redirect it. If A enters at 0 s and B at 0.3 s, A is still sent
        // on at 0.5 s and B at 0.8 s.
        StartRoutine(OtherCloseDoor(Temp));
    }
    if (who.CompareTag("cutCame")) came = &who;
    if (who.CompareTag("came")) {
        SetDoorBool("open", true);
        StartRoutine(waittoClose());
    }
}

engine::Routine InsideDoor::OtherCloseDoor(engine::Ref<engine::SceneObject> character) {
    co_await engine::Wait(kWalkOnDelay);
    // The character may be gone after the wait; the door's bool is still cleared afterwards.
    if (engine::SceneObject* c = character.Get()) SendOn(*c);
    co_await engine::Wait(kCharacterPassTime);
    SetDoorBool("open", false);
}

engine::Routine InsideDoor::closeDoor() {
    // The flag is tested as the routine begins, before any wait, so a DoorClose without a
    // completed pass changes neither the door nor the lists.
    if (!insideDisbale) co_return;
    SetDoorBool("open", false);
    co_await engine::Wait(kDisableDelay);
    // The objects stay on for the 2 s after the bool is cleared, and the flag is dropped only once
    // they are off.
    DisableObjects();
    insideDisbale = false;
}

// Unlike closeDoor this needs no flag, and after the wait it switches off the Enables list rather
// than Disables.
engine::Routine InsideDoor::offwait() {
    SetDoorBool("open", false);
    co_await engine::Wait(kDisableDelay);
    EnableObjects1();
}

engine::Routine InsideDoor::waittoClose() {
    co_await engine::Wait(kShotOpenTime);
    SetDoorBool("open", false);
}

void InsideDoor::openDoor() {
    SetDoorBool("openIn", true);
    EnableObjects();
}

void InsideDoor::DoorClose() {
    StartRoutine(closeDoor());
}

void InsideDoor::offDoor() {
    StartRoutine(offwait());
}

void InsideDoor::EnableObjects() {
    SetAllActive(Enables, true);
}

void InsideDoor::DisableObjects() {
    SetAllActive(Disables, false);
}

// Despite its name this switches the Enables list off, undoing EnableObjects; offwait relies on
// that.
void InsideDoor::EnableObjects1() {
    SetAllActive(Enables, false);
}

// --- OutsideDoor ---------------------------------------------------------------------------------

void OutsideDoor::SetDoorBool(const char* name, bool value) {
    SetBool(DoorAnim, name, value);
}

void OutsideDoor::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& who = other.Object();
    if (who.CompareTag("Player")) {
        ActivateIfInactive(onColide);
        EnableObjects();
        SetDoorBool("open", true);
    }
    if (who.CompareTag("OtherPlayers")) {
        SetDoorBool("open", true);
        Temp = &who;
        EnableObjects();
        // As on the inside door, the reference is copied into the routine, so each character is
        // released by its own timer even when Temp has moved on.
        StartRoutine(OtherCloseDoor(Temp));
    }
    if (who.CompareTag("cutCame")) came = &who;
}

engine::Routine OutsideDoor::OtherCloseDoor(engine::Ref<engine::SceneObject> character) {
    co_await engine::Wait(kWalkOnDelay);
    if (engine::SceneObject* c = character.Get()) SendOn(*c);
    co_await engine::Wait(kCharacterPassTime);
    SetDoorBool("open", false);
}

engine::Routine OutsideDoor::closeDoor() {
    // Only outsideDisbale lets the close go ahead; it has to be set before DoorClose is called.
    if (!outsideDisbale) co_return;
    SetDoorBool("open", false);
    co_await engine::Wait(kDisableDelay);
    DisableObjects();
    outsideDisbale = false;
}

void OutsideDoor::DoorClose() {
    StartRoutine(closeDoor());
}

void OutsideDoor::EnableObjects() {
    SetAllActive(Enables, true);
}

void OutsideDoor::DisableObjects() {
    SetAllActive(Disables, false);
}

void OutsideDoor::EnableObjects1() {
    SetAllActive(Enables, false);
}

}  // namespace game
