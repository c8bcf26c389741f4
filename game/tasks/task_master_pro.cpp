/*
 * Carries a checkpoint from its start to its end action in one routine. The player's trigger entry
 * and a press of the start button both lead to StartTask, which latches taskStarted, takes walking
 * control away and starts TaskRoutine. That routine runs its steps strictly in turn: cameras, the
 * optional pick, the sub-task, the object switches, then the end action that hands the player on.
 * Optional references are tested where they are used, so an unset one skips its step and the
 * sequence still goes on.
 */
#include "game/tasks/task_master_pro.hpp"

#include <algorithm>

#include "game/characters/rpg_camera.hpp"
#include "game/cutscenes/chat_box.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(TaskMasterPro);

namespace {

using engine::SceneObject;
using engine::Wait;

constexpr const char* kPlayerTag = "Player";
constexpr const char* kWalkerTag = "OtherPlayers";
constexpr double kAIModelSeconds = 3.0;

void SetActiveAll(const std::vector<engine::Ref<SceneObject>>& objects, bool active) {
    for (const engine::Ref<SceneObject>& o : objects)
        if (SceneObject* object = o.Get()) object->SetActive(active);
}

void CopyPose(SceneObject& target, const SceneObject& from) {
    target.GetTransform().SetPositionAndRotation(from.GetTransform().Position(),
                                                 from.GetTransform().Rotation());
}

// Gives null while there is no game manager, so callers test the result before using it.
GameManager* Manager() {
    return GameManager::Instance ? &*GameManager::Instance : nullptr;
}

// The scene's dialogue box: beside the game manager's Reference, else anywhere in the scene.
ChatBox* SceneChatBox(engine::World& world) {
    GameManager* gm = Manager();
    if (Reference* rf = gm ? gm->RF.Get() : nullptr)
        if (ChatBox* box = rf->Object().GetComponent<ChatBox>()) return box;
    for (const auto& root : world.Roots())
        if (ChatBox* box = root->GetComponentInChildren<ChatBox>(true)) return box;
    return nullptr;
}

}  // namespace

// --- set-up and the start -----------------------------------------------------------------------

void TaskMasterPro::OnEnable() {
    ShowStartButton(true);
}

void TaskMasterPro::OnDisable() {
    ShowStartButton(false);
}

void TaskMasterPro::OnStart() {
    // Taken before the pick moves the item under holdPoint, because the drop step puts it back
    // under this parent.
    if (SceneObject* item = pickObject.Get()) originalParent = item->Parent();
    engine::Button* button = startButton.Get();
    if (!useButton || !button) return;
    // The button can outlive this checkpoint, which singleUse destroys, so the listener holds a
    // Ref and does nothing once that is empty. When checkpoints share a button, one press reaches
    // each listener added to it, and those already started ignore it in OnButtonPressed.
    button->onClick.AddListener([self = engine::Ref<TaskMasterPro>(this)] {
        if (TaskMasterPro* checkpoint = self.Get()) checkpoint->OnButtonPressed();
    });
    if (!buttonText.empty())
        if (auto* caption = button->GetComponentInChildren<engine::Text>(true))
            caption->SetText(buttonText);
    if (buttonIcon)
        if (auto* picture = button->GetComponent<engine::Image>()) picture->SetSprite(buttonIcon);
}

void TaskMasterPro::ShowStartButton(bool shown) {
    // Only a waiting checkpoint's button: after the start it is hidden already, and it may be
    // the next checkpoint's button by then.
    if (!useButton || taskStarted) return;
    if (engine::Button* button = startButton.Get()) button->Object().SetActive(shown);
}

void TaskMasterPro::OnTriggerEnter(engine::Collider& other) {
    // A checkpoint that uses a button ignores the player walking in, so the two ways of starting
    // exclude each other.
    if (taskStarted || useButton || !other.Object().CompareTag(kPlayerTag)) return;
    StartTask();
}

void TaskMasterPro::OnButtonPressed() {
    if (!taskStarted) StartTask();
}

void TaskMasterPro::StartTask() {
    if (taskStarted) return;
    // The button is hidden first: ShowStartButton returns early once taskStarted is set, so in the
    // other order it would stay on screen.
    ShowStartButton(false);
    taskStarted = true;
    GameManager* gm = Manager();
    if (gm) gm->CharacterControlsOff();
    SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr;
    // The player is placed only after the controls are off. Without a game manager there is no
    // player to place, but the task still runs.
    if (movePlayerToTrigger && triggerPosition && player) CopyPose(*player, *triggerPosition);
    StartRoutine(TaskRoutine());
}

// --- the task -----------------------------------------------------------------------------------

engine::Routine TaskMasterPro::TaskRoutine() {
    SetupCamera();
    if (isPickTask) co_await HandlePickTask();
    co_await HandleSubTask();
    HandleObjectControl();
    ResetAnimations();
    // The camera changes of SetupCamera are undone before HandleEndTask can hand walking control
    // back.
    if (TimelineCamera()) mainCamera->SetEnabled(true);
    if (cameraType == CameraType::FPS && fpsCamera) fpsCamera->Object().SetActive(false);
    HandleEndTask();
    // Stays last, since the end action still reads this checkpoint's fields. Without singleUse the
    // object remains, but nothing here clears taskStarted, so it does not start a second time.
    if (singleUse) GetWorld().Destroy(Object());
}

// The same test guards switching the main camera off and on again, so without a timeline the
// camera is left alone at both ends.
bool TaskMasterPro::TimelineCamera() const {
    return useTimeline && timeline && mainCamera;
}

void TaskMasterPro::SetupCamera() {
    if (cameraType == CameraType::FPS && fpsCamera && fpsPosition) {
        SceneObject& camera = fpsCamera->Object();
        camera.SetActive(true);
        CopyPose(camera, *fpsPosition);
    }
    if (TimelineCamera()) mainCamera->SetEnabled(false);
}

// An empty name or a missing animator makes this do nothing, so a checkpoint may leave its bools
// unset.
void TaskMasterPro::SetPlayerBool(const std::string& name, bool value) {
    if (engine::AnimationController* animator = playerAnimator.Get())
        if (!name.empty()) animator->SetBool(name, value);
}

// The five waits add up, and they run even when there is no fridge or item. With delays of 1
// (open), 0.5 (pre), 1 (post), 0.5 (drop) and 1 (close), the item is taken at 1.5 s and released
// at 2.5 s, the fridge starts to close at 3 s and the sub-task begins at 4 s.
engine::Routine TaskMasterPro::HandlePickTask() {
    pickStep = PickTaskStep::Pick;
    if (isFridgeTask && fridgeAnimator) fridgeAnimator->SetBool(fridgeDoorBool, true);
    SetPlayerBool(mainAnimBool, true);
    co_await Wait(fridgeOpenDelay);

    SetPlayerBool(mainAnimBool, false);
    SetPlayerBool(subAnimBool, true);
    co_await Wait(preAnimDelay);

    // Tested only now, after two waits in which either object may have gone. The zero position and
    // identity rotation put the item exactly on the hold point, whatever its pose was before.
    if (pickObject && holdPoint) {
        SceneObject& item = *pickObject;
        item.SetParent(holdPoint.Get(), false);
        item.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        item.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        isHolding = true;
    }
    co_await Wait(postAnimDelay);

    pickStep = PickTaskStep::Drop;
    if (pickObject && originalParent) {
        // It stays where the hand left it.
        pickObject->SetParent(originalParent.Get(), true);
        isHolding = false;
    }
    co_await Wait(dropDelay);

    pickStep = PickTaskStep::FridgeClose;
    if (isFridgeTask && fridgeAnimator) fridgeAnimator->SetBool(fridgeDoorBool, false);
    co_await Wait(fridgeCloseDelay);

    pickStep = PickTaskStep::None;
    SetPlayerBool(subAnimBool, false);
}

engine::Routine TaskMasterPro::HandleSubTask() {
    switch (subTask) {
        case SubTask::OtherAnimOnly:
        case SubTask::PickAndOtherAnim:
        case SubTask::Anim:
        case SubTask::AnimAgain: {
            // The pairs: a controller and its bool, up to the shorter list. The list is this
            // checkpoint's own; its controllers are Refs, tested again after the wait.
            const size_t pairs = std::min(subAnimators.size(), subAnimBools.size());
            // Three controllers with two bools make two pairs; the third controller is left alone.
            for (size_t i = 0; i < pairs; ++i)
                if (subAnimators[i] && !subAnimBools[i].empty())
                    subAnimators[i]->SetBool(subAnimBools[i], true);
            co_await Wait(subAnimDelay);
            for (size_t i = 0; i < pairs; ++i)
                if (subAnimators[i] && !subAnimBools[i].empty())
                    subAnimators[i]->SetBool(subAnimBools[i], false);
            break;
        }
        case SubTask::DelayDrop:
            // This comes on top of the same wait inside HandlePickTask: with a pick task and a
            // dropDelay of 2, the two take 4 s together.
            co_await Wait(dropDelay);
            break;
        case SubTask::AIModel:
            for (const AIModel& ai : aiModels) {
                SceneObject* model = ai.model.Get();
                if (!model) continue;
                // NavMeshTask reacts only to characters with this tag, so it is set before the
                // model walks off; a noWalk model gets it too.
                model->SetTag(kWalkerTag);
                if (ai.playAnim)
                    if (auto* animator = model->GetComponent<engine::AnimationController>())
                        animator->SetBool(ai.animBool, true);
                if (ai.noWalk) continue;
                if (auto* collider = model->GetComponent<engine::CharacterController>())
                    collider->SetEnabled(true);
                auto* agent = model->GetComponent<engine::NavMeshAgent>();
                if (agent && ai.destination) {
                    agent->SetEnabled(true);
                    agent->SetDestination(ai.destination->GetTransform().Position());
                }
            }
            // One wait for the whole list, not one per model: four walkers still take 3 s. Arrival
            // is not tested, so a model may still be walking when the end action runs.
            co_await Wait(kAIModelSeconds);
            break;
        case SubTask::None:
        case SubTask::PickAgain:
            break;
    }
}

// The order decides for an object that is in several lists, as the last call wins: one in both
// DisableObjects and LateEnableObjects ends up on.
void TaskMasterPro::HandleObjectControl() {
    SetActiveAll(EnableObjects, true);
    SetActiveAll(DisableObjects, false);
    SetActiveAll(LateEnableObjects, true);
    SetActiveAll(LateDisableObjects, false);
}

void TaskMasterPro::ResetAnimations() {
    SetPlayerBool(mainAnimBool, false);
    SetPlayerBool(subAnimBool, false);
}

void TaskMasterPro::HandleEndTask() {
    GameManager* gm = Manager();
    switch (endAction) {
        case EndTaskAction::NextCheckpoint:
            // The next checkpoint is on before the player can walk again. If none is set, the
            // fall-through still gives control back.
            if (SceneObject* next = nextCheckpoint.Get()) next->SetActive(true);
            [[fallthrough]];
        case EndTaskAction::ControlOn:
            if (!gm) break;
            gm->CharacterControls();
            if (rotateOnControl) RotateCamera();
            break;
        case EndTaskAction::LevelUp:
            if (gm) gm->LevelComplete();
            break;
        case EndTaskAction::TriggerButton:
            if (LevelButtons* lb = gm ? gm->LB.Get() : nullptr)
                lb->OnButton();
            else
                ControlsBackInstead("the level's LevelButtons (GameManager.LB)");
            break;
        case EndTaskAction::StartChat:
            if (ChatBox* box = SceneChatBox(GetWorld()))
                box->LevelStatements();
            else
                ControlsBackInstead("the scene's ChatBox");
            break;
        // Walking control stays off, as StartTask left it; something else in the level has to give
        // it back.
        case EndTaskAction::None:
            break;
    }
}

void TaskMasterPro::ControlsBackInstead(const char* missing) {
    GetWorld().GetLog().Warning(
        "[TaskMasterPro] {}: {} is missing; walking control comes back instead.", Object().Path(),
        missing);
    // Without a game manager the warning is all that happens.
    if (GameManager* gm = Manager()) gm->CharacterControls();
}

void TaskMasterPro::RotateCamera() {
    GameManager* gm = Manager();
    if (!gm) return;
    // The heading is set before the orbit camera restarts; the player's pitch and roll become
    // zero.
    if (SceneObject* player = gm->LevelPlayer.Get())
        player->GetTransform().SetRotation(engine::EulerToQuat({0.0f, rot_value, 0.0f}));
    SceneObject* camera = gm->MainCamera.Get();
    if (RPGCamera* orbit = camera ? camera->GetComponent<RPGCamera>() : nullptr) {
        orbit->SetEnabled(true);
        orbit->StartRotating();
    }
}

}  // namespace game
