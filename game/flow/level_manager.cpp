/*
 * Stages one level: poses and dresses the player, places the other characters and the car, picks
 * the camera, switches the listed objects and runs the lunch-box drag sequence. Placement happens
 * in several passes, at creation, on enabling and from LevelRequirement and LevelPositions, so its
 * steps have to bear repeating. The player object comes from GameManager and is kept in
 * LevelPlayer for the posing steps. The drag sequence is two timed routines, one to begin the drag
 * and one to give control back.
 */
#include "game/flow/level_manager.hpp"

#include <glm/gtc/quaternion.hpp>

#include "game/activities/color_changer.hpp"
#include "game/characters/drag_objects_universal.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/economy/change_texture.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelManager);

namespace {

using engine::SceneObject;

// Only position and rotation are copied; the target keeps its own scale.
void CopyPose(SceneObject& target, const SceneObject& from) {
    target.GetTransform().SetPositionAndRotation(from.GetTransform().Position(),
                                                 from.GetTransform().Rotation());
}

// An object without the component is skipped, so callers can name parts that a character may not
// have.
template <class C>
void EnableOn(SceneObject& object, bool enabled) {
    if (C* c = object.GetComponent<C>()) c->SetEnabled(enabled);
}

// The character's own changeTexture wins; its children are searched only when it has none.
void Dress(SceneObject& character, int index) {
    auto* changer = character.GetComponent<changeTexture>();
    if (!changer) changer = character.GetComponentInChildren<changeTexture>(true);
    if (changer) changer->dressIs(index);
}

}  // namespace

GameManager* LevelManager::Manager() const {
    if (GameManager* gm = GM.Get()) return gm;
    return GameManager::Instance.Get();
}

void LevelManager::OnCreate() {
    if (!instance) instance = this;
    otherPlayer();
}

// CarActive decides only whether the car is placed and shown at once. The delayed placement needs
// Vehical alone, and it does not activate the car.
void LevelManager::OnEnable() {
    if (!Vehical) return;
    if (CarActive && LevelCar) {
        PlaceCar();
        LevelCar->SetActive(true);
    }
    // Placed once more when the level has settled (the car's body may have moved it).
    StartRoutine(PlaceCarAgain());
}

// A running manager replaces the authored GM; without one the authored reference stays.
void LevelManager::OnStart() {
    if (GameManager::Instance) GM = GameManager::Instance.Get();
}

// A later LevelManager must not clear an instance that it never held.
void LevelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelManager::PlaceCar() {
    if (LevelCar && CarPosition) CopyPose(*LevelCar, *CarPosition);
}

engine::Routine LevelManager::PlaceCarAgain() {
    co_await engine::Wait(0.5);
    PlaceCar();
}

// Runs at creation and again from LevelRequirement, twice there when LevelBegin is ShowChartactor
// and the list is filled. Each run puts a character back at its ModelPos; without a ModelPos it
// stays where it stands.
void LevelManager::otherPlayer() {
    for (otherModel& other : otherP) {
        SceneObject* model = other.Model.Get();
        if (!model) continue;
        model->SetTag("OtherPlayers");
        model->SetActive(true);
        if (other.ModelPos) CopyPose(*model, *other.ModelPos);
        if (other.sit) SetAnimatorBool(*model, other.sitAnim, true);
        if (other.animT) SetAnimatorBool(*model, other.anyAnim, true);
        if (other.dressChnage) Dress(*model, other.dressNum);
        auto* walker = model->GetComponent<NavMeshTest>();
        switch (other.MAI) {
            case otherModel::AIWork::Walk:
                // The destination is set before NavMeshTest is enabled, so the walker already has
                // its target when it is switched on.
                if (walker) walker->Destination = other.Destination;
                EnableOn<engine::CharacterController>(*model, true);
                EnableOn<engine::NavMeshAgent>(*model, true);
                if (walker) walker->SetEnabled(true);
                break;
            case otherModel::AIWork::AI:
                // Only the target is handed over; no component is switched on in this case.
                if (walker) walker->Destination = other.Destination;
                break;
            case otherModel::AIWork::None:
                break;
        }
    }
}

void LevelManager::LevelRequirement() {
    GameManager* gm = Manager();
    // Fetched before anything else because both the dressing and the posing below work on
    // LevelPlayer.
    if (GameManager::Instance) LevelPlayer = GameManager::Instance->LevelPlayer;
    if (changeDress && LevelPlayer) Dress(*LevelPlayer, dresNum);
    LevelPositions();
    if (gm) {
        // mainCame leaves the driving camera as it was; the other two cases set both cameras.
        switch (BO.selecCame) {
            case BeforeOk::CameraON::mainCame:
                if (gm->MainCamera) gm->MainCamera->SetActive(true);
                break;
            case BeforeOk::CameraON::carCame:
                if (gm->MainCamera) gm->MainCamera->SetActive(false);
                if (gm->DrivingCamera) gm->DrivingCamera->SetActive(true);
                break;
            case BeforeOk::CameraON::NonCamera:
                if (gm->MainCamera) gm->MainCamera->SetActive(false);
                if (gm->DrivingCamera) gm->DrivingCamera->SetActive(false);
                break;
        }
    }
    // Only Instruction opens the box from here; ShowChartactor places the characters instead.
    switch (LevelBegin) {
        case LevelStart::ShowChartactor:
            otherPlayer();
            break;
        case LevelStart::Instruction:
            if (gm) gm->ShowInfoBox();
            break;
        case LevelStart::cutsceen:
            break;  // the opening cutscene opens the box when it ends
    }
    // The order settles conflicts: an object in both lists ends up off, while an otherP model that
    // is also in DisableObjects is switched on again by the otherPlayer call that follows.
    EnAbled();
    DisAbled();
    if (!otherP.empty()) otherPlayer();
}

// Model gates the player's pose and Vehical the car, independently of each other. The car is
// activated here even when CarActive is false.
void LevelManager::LevelPositions() {
    if (GameManager::Instance) LevelPlayer = GameManager::Instance->LevelPlayer;
    if (Model && LevelPlayer) {
        SceneObject& player = *LevelPlayer;
        if (PlayerActice) player.SetActive(true);
        if (BO.sit) {
            SetAnimatorBool(player, BO.sitAnim, true);
            // Seated: nothing may move the character until a task stands it up again.
            EnableOn<engine::CharacterController>(player, false);
            EnableOn<PlayerAnimationC>(player, false);
            EnableOn<PlayerMove>(player, false);
            EnableOn<PlayerInputControllerC>(player, false);
        }
        if (BO.anyAnim) SetAnimatorBool(player, BO.animT, true);
    }
    if (Vehical && LevelCar) {
        PlaceCar();
        LevelCar->SetActive(true);
    }
}

void LevelManager::EnAbled() {
    for (auto& o : EnableObjects)
        if (o) o->SetActive(true);
}

void LevelManager::DisAbled() {
    for (auto& o : DisableObjects)
        if (o) o->SetActive(false);
}

void LevelManager::DragObjects() {
    StartRoutine(DragRoutine());
}

// LunchBox_2 takes the place of LunchBox_1 0.7 s after the fade is started, and then the drag
// object gets its collider, drag script and highlights. Without a manager there is no fade, but
// the wait is the same.
engine::Routine LevelManager::DragRoutine() {
    if (GameManager::Instance) GameManager::Instance->ImageFade();
    co_await engine::Wait(0.7);
    if (LunchBox_1) LunchBox_1->SetActive(false);
    if (LunchBox_2) LunchBox_2->SetActive(true);
    if (SceneObject* drag = DragObject.Get()) {
        EnableOn<engine::BoxCollider>(*drag, true);
        EnableOn<DragObjectsUniversal>(*drag, true);
        for (ColorChanger* highlight : drag->GetComponentsInChildren<ColorChanger>(true))
            highlight->SetEnabled(true);
    }
}

// The box's "open" bool drops at once; the controls come back one second later in the routine.
void LevelManager::DoneDrag() {
    if (LunchBox_1) SetAnimatorBool(*LunchBox_1, "open", false);
    StartRoutine(DoneDragRoutine());
}

engine::Routine LevelManager::DoneDragRoutine() {
    co_await engine::Wait(1.0);
    GameManager* gm = Manager();
    if (GameManager::Instance) GameManager::Instance->CharacterControlsOn();
    RPGCamera* orbit = gm && gm->MainCamera ? gm->MainCamera->GetComponent<RPGCamera>() : nullptr;
    if (orbit) orbit->SetEnabled(true);
    if (AfterTask) {
        // The manager's current player is used; the stored LevelPlayer serves only when there is
        // no manager.
        SceneObject* player =
            GameManager::Instance ? GameManager::Instance->LevelPlayer.Get() : LevelPlayer.Get();
        // Pitch and roll are cleared: a rot_value of 90 gives (0, 90, 0). The turn is made before
        // StartRotating is called on the camera.
        if (player) player->GetTransform().SetEulerAngles({0.0f, rot_value, 0.0f});
        if (orbit) {
            orbit->SetEnabled(true);
            orbit->StartRotating();
        }
    }
}

}  // namespace game
