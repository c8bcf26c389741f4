/*
 * Runs a timed pass through an animated door. The player's trigger entry and a direct call lead to
 * the same opening step, which takes the door volume's box away, fires that volume's object lists
 * and starts one routine. The routine waits in two stages, then gives back the controls and camera
 * speed and restores the box. References are resolved again after each wait, so a player, door or
 * camera that has gone by then is skipped.
 */
#include "game/doors/door_manager.hpp"

#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/doors/inside_door.hpp"
#include "game/doors/object_lists.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(DoorManager);

namespace {

constexpr double kWalkAfter = 0.5;
// Counted from the start of the pass, not from the walk: the second wait lasts 1.6 - 0.5 = 1.1 s.
// It must stay above kWalkAfter to keep that wait positive.
constexpr double kPassTime = 1.6;
constexpr float kYawSpeedAfterPass = 120.0f;

template <class T>
void EnableOn(engine::SceneObject& object) {
    if (T* c = object.GetComponent<T>()) c->SetEnabled(true);
}

// A controller on the object itself wins; the children are searched only when it has none.
engine::AnimationController* ControllerOf(engine::SceneObject& o) {
    if (auto* c = o.GetComponent<engine::AnimationController>()) return c;
    return o.GetComponentInChildren<engine::AnimationController>(true);
}

}  // namespace

void DoorManager::OnStart() {
    GM = GameManager::Instance.Get();
}

void DoorManager::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag("Player")) OpenDoorProccess();
}

// Only the box is switched, not its object, so the door component on it can still be found and its
// lists run while the box is off.
void DoorManager::SetDoorVolume(bool enabled) {
    if (!DoorCollider) return;
    if (auto* box = DoorCollider->GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
}

void DoorManager::OpenDoorProccess() {
    SetDoorVolume(false);
    engine::AnimationController* door = DoorAnim.Get();
    if (engine::SceneObject* volume = DoorCollider.Get()) {
        // OutsideDoor is looked for first, so a volume carrying both components is handled as an
        // outside door and only one pair of lists runs.
        if (auto* outside = volume->GetComponent<OutsideDoor>()) {
            outside->EnableObjects();
            outside->DisableObjects();
            if (door) door->SetBool("open", true);
        } else if (auto* inside = volume->GetComponent<InsideDoor>()) {
            inside->EnableObjects();
            inside->DisableObjects();
            if (door) door->SetBool("Open", true);
        }
    }
    StartRoutine(Pass());
}

engine::Routine DoorManager::Pass() {
    co_await engine::Wait(kWalkAfter);
    if (engine::SceneObject* player = Player.Get()) SetAnimatorBool(*player, "walk", true);
    co_await engine::Wait(kPassTime - kWalkAfter);

    // Falls back to the current instance when the reference taken in OnStart is empty.
    GameManager* gm = GM ? GM.Get() : GameManager::Instance.Get();
    if (gm && gm->Joystick) gm->Joystick->SetActive(true);
    if (engine::SceneObject* player = Player.Get()) {
        if (engine::AnimationController* anim = ControllerOf(*player)) {
            anim->Play("Idle");
            anim->applyRootMotion = false;
            anim->SetBool("walk", false);
        }
        EnableOn<PlayerMove>(*player);
        EnableOn<PlayerInputControllerC>(*player);
        EnableOn<PlayerAnimationC>(*player);
    }
    if (gm && gm->MainCamera) {
        if (auto* orbit = gm->MainCamera->GetComponent<RPGCamera>())
            orbit->xSpeed = kYawSpeedAfterPass;
    }
    SetDoorVolume(true);
    if (engine::AnimationController* door = DoorAnim.Get()) door->SetBool("open", false);
}

void DoorManager::EnableObjects() {
    SetAllActive(Enables, true);
}

void DoorManager::DisableObjects() {
    SetAllActive(Disables, false);
}

}  // namespace game
