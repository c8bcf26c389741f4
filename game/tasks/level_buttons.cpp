#include "game/tasks/level_buttons.hpp"

#include <algorithm>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "game/characters/cutsceen_came.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/players_came_cangfigratons.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelButtons);

namespace {

using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using Task = LevelButtons::ButtonManager::Task;
using SubTask = LevelButtons::ButtonManager::SubTask;
using EndTask = LevelButtons::ButtonManager::EndTask;
using Movement = LevelButtons::ButtonManager::Movement;

constexpr float kMinMoveSeconds = 0.2f;   // an item movement lasts at least this long
constexpr float kMinPickDelay = 0.1f;     // the wait after a pick's first phase, at least
constexpr float kMinHoldSeconds = 0.2f;   // the hold of a sub-task's animation bool, at least
constexpr float kOtherModelHold = 0.4f;   // another character's reaction
constexpr float kDefaultAnimHold = 0.4f;  // RunAnimations' playerAnim when anim2Time is not set
constexpr float kCarFadeSeconds = 1.0f;   // the fade before the player is in or out of the car
constexpr float kModelWalkSettle = 0.3f;
constexpr float kOtherPlayerWait = 0.2f;
constexpr const char* kOtherPlayersTag = "OtherPlayers";

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

void SetActiveAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& o : objects)
        SetActive(o, active);
}

// A character's animation controller: on its object or, for a character whose controller sits
// on its model, below it.
engine::AnimationController* ControllerOf(const SceneObject& object) {
    if (auto* c = object.GetComponent<engine::AnimationController>()) return c;
    return object.GetComponentInChildren<engine::AnimationController>(true);
}

template <class C>
void EnableOn(SceneObject& object) {
    if (C* c = object.GetComponent<C>()) c->SetEnabled(true);
}

// carControlsonoff.cartask() on the car. The seat switch belongs to the vehicle tasks; it is
// called by name through the type registry (as an authored event would call it), so the sequencer
// needs no header of it and a car without one is named in the log and skipped.
void CallCarTask(SceneObject& car) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("carControlsonoff");
    engine::Component* c = type ? car.GetComponent(*type) : nullptr;
    const engine::MethodInfo* m = type ? type->FindMethod("cartask") : nullptr;
    if (!c || !m || !m->invoke || m->arg != engine::ArgKind::None) {
        car.GetWorld().GetLog().Warning(
            "[LevelButtons] {} has no carControlsonoff with cartask(); skipped.", car.Path());
        return;
    }
    m->invoke(*c, engine::EventArgument{});
}

}  // namespace

// --- set-up and the task button ---------------------------------------------------------------

void LevelButtons::OnStart() {
    FindManagers();
    if (buttons.empty()) GetWorld().GetLog().Warning("LevelButtons: No buttons/tasks set up!");
}

void LevelButtons::FindManagers() {
    if (GameManager::Instance) GM = GameManager::Instance.Get();
    if (GameManager* gm = GM.Get()) {
        if (SceneObject* cam = gm->MainCamera.Get()) {
            rpgCam = cam->GetComponent<RPGCamera>();
            cutCam = cam->GetComponent<CutsceenCame>();
        }
    }
}

GameManager* LevelButtons::Manager() const {
    if (GameManager* gm = GM.Get()) return gm;
    return GameManager::Instance.Get();
}

LevelButtons::ButtonManager* LevelButtons::Current() {
    if (currentTask < 0 || currentTask >= static_cast<int>(buttons.size())) return nullptr;
    return &buttons[static_cast<size_t>(currentTask)];
}

const LevelButtons::ButtonManager* LevelButtons::CurrentTask() const {
    return const_cast<LevelButtons*>(this)->Current();
}

void LevelButtons::OnButton() {
    if (!Started()) FindManagers();  // called before this component's first frame
    GameManager* gm = Manager();
    if (!gm) {
        GetWorld().GetLog().Warning("[LevelButtons] {}: no GameManager; no task button shown.",
                                    Object().Path());
        return;
    }
    // The player's controller, fetched anew (the level may have switched characters).
    if (SceneObject* player = gm->LevelPlayer.Get()) playerAnimator = ControllerOf(*player);
    // Nothing is shown past the last task.
    if (taskNumber < 0 || taskNumber >= static_cast<int>(buttons.size())) return;
    // The panel, the caption, the icon and the one click handler.
    ShowTask(taskNumber);
}

void LevelButtons::ShowTask(int index) {
    GameManager* gm = Manager();
    if (!gm) return;
    currentTask = index;
    const ButtonManager& task = buttons[static_cast<size_t>(index)];
    SetActive(gm->TasProPar, true);
    if (engine::Text* caption = gm->Textshow.Get())
        caption->SetText(task.showText ? task.text : "");
    engine::Button* button = gm->TaskPerfrome.Get();
    if (!button) {
        GetWorld().GetLog().Warning("[LevelButtons] GameManager has no TaskPerfrome button.");
        return;
    }
    if (engine::Image* image = button->GetImage()) image->SetSprite(task.Icon);
    // One handler, however often the task is shown. It holds a weak handle, so a tap after this
    // component is gone does nothing.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self = Ref<LevelButtons>(this)] {
        if (LevelButtons* lb = self.Get()) lb->TaskButtonClicked();
    });
}

void LevelButtons::TaskButtonClicked() {
    if (GameManager* gm = Manager()) SetActive(gm->TasProPar, false);
    if (ButtonManager* task = Current()) StartRoutine(RunTaskSequence(*task));
}

void LevelButtons::StartTaskItems() {
    if (ButtonManager* task = Current()) StartRoutine(HandleTaskItems(*task));
}

void LevelButtons::SetPlayerBool(const std::string& name, bool value) {
    engine::AnimationController* animator = playerAnimator.Get();
    if (animator && !name.empty()) animator->SetBool(name, value);
}

// --- the flow of one task ---------------------------------------------------------------------

Routine LevelButtons::RunTaskSequence(ButtonManager& task) {
    // The camera move of the task.
    if (task.movement != Movement::None) MoveCamera(task.movement, task.endPoint);
    // The task kind's routine.
    switch (task.task) {
        case Task::Pick:
            // The pick-and-drop record is always there; without its item or place the routine
            // ends at once.
            co_await PickRoutine(task);
            break;
        case Task::Simple:
            StartTaskItems();
            break;
        case Task::Fade:
            co_await FadeTask();
            break;
        case Task::Delay:
        case Task::Cutscene:
            co_await RunAnimations(task);
            break;
        case Task::ObjectOnly:
            SetActive(task.targetObject, true);
            break;
        case Task::SitInCar:
            co_await CarSit(task);
            break;
        case Task::LeaveCar:
            co_await CarLeave(task);
            break;
        case Task::TimeLine:
            co_await TimelineTask(task);  // finishes the task itself
            break;
        case Task::None:
            break;
    }
    // The sub-task, then the wait before the finish.
    co_await HandleSubTask(task);
    co_await engine::Wait(task.nextButtonDelay);
    // Without delayTwoTime the task is left unfinished: the level advances by other means.
    if (task.delayTwoTime) FinishTask(task);
}

void LevelButtons::MoveCamera(Movement move, const Ref<SceneObject>& endPoint) {
    // Without both cameras there is nothing to switch.
    CutsceenCame* cut = cutCam.Get();
    RPGCamera* rpg = rpgCam.Get();
    if (!cut || !rpg) return;
    // The scripted camera's target, by the move.
    switch (move) {
        case Movement::CustomCam:
            cut->endp = endPoint;
            break;
        case Movement::Left:
        case Movement::Right: {
            GameManager* gm = Manager();
            SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr;
            auto* config = player ? player->GetComponent<PlayersCameCangfigratons>() : nullptr;
            if (!config) {
                GetWorld().GetLog().Warning(
                    "[LevelButtons] {}: the level player has no PlayersCameCangfigratons; the "
                    "camera stays where it is.",
                    Object().Path());
                return;
            }
            cut->endp = move == Movement::Left ? config->leftMove : config->rightMove;
            break;
        }
        case Movement::FPS:
        case Movement::None:
            break;  // FPS glides to whatever target the scripted camera has
    }
    // The scripted camera takes over from the orbit camera.
    rpg->SetEnabled(false);
    cut->SetEnabled(true);
}

void LevelButtons::FinishTask(ButtonManager& task) {
    // The task's objects are switched (again) alongside the end action.
    StartTaskItems();
    GameManager* gm = Manager();
    switch (task.endTask) {
        case EndTask::None:
            ++taskNumber;  // the next OnButton call shows the next task
            break;
        case EndTask::Control:
            SetActive(task.nextPoint, true);
            if (task.afterTask) RotatePlayer();
            if (gm) gm->CharacterControls();
            ++taskNumber;
            break;
        case EndTask::Repeat:
        case EndTask::CarControl:
            break;  // the same task again; car control was given by CarSit
        case EndTask::LevelUp:
            // A TimeLine task with delayTwoTime is finished twice; the level completes once.
            if (!levelCompleteCalled_ && gm) {
                levelCompleteCalled_ = true;
                gm->LevelComplete();
            }
            break;
        case EndTask::AgainBtn:
            StartRoutine(AgainBtnRoutine(task));
            break;
    }
}

void LevelButtons::RotatePlayer() {
    const ButtonManager* task = Current();
    if (!task) return;
    GameManager* gm = Manager();
    if (SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr)
        player->GetTransform().SetRotation(engine::EulerToQuat({0.0f, task->rotation, 0.0f}));
    if (RPGCamera* rpg = rpgCam.Get()) {
        rpg->SetEnabled(true);
        rpg->StartRotating();
    }
}

Routine LevelButtons::AgainBtnRoutine(ButtonManager& task) {
    // The wait before the next button, unless delayTwoTime is cleared.
    if (task.delayTwoTime) co_await engine::Wait(task.nextButtonDelay);
    // The next task's button; past the last task nothing is shown, but the routines are stopped
    // all the same.
    ++taskNumber;
    if (taskNumber < static_cast<int>(buttons.size())) ShowTask(taskNumber);
    // Every routine of this sequencer, this one included, ends here.
    StopAllRoutines();
}

void LevelButtons::StopTimeline(ButtonManager& task) {
    SetActive(task.targetObject, false);
}

// --- pick and drop ----------------------------------------------------------------------------

// The item glides to the place's current pose by a smooth step over at least 0.2 s, then is put
// exactly there and attached to it. A destroyed item or place ends the movement where it is.
Routine LevelButtons::MoveItem(Ref<SceneObject> item, Ref<SceneObject> place, float duration) {
    if (!item || !place) co_return;
    const glm::vec3 fromPosition = item->GetTransform().Position();
    const glm::quat fromRotation = item->GetTransform().Rotation();
    const float length = std::max(duration, kMinMoveSeconds);
    float elapsed = 0.0f;
    while (elapsed < length) {
        if (!item || !place) co_return;
        const float t = std::clamp(elapsed / length, 0.0f, 1.0f);
        const float s = t * t * (3.0f - 2.0f * t);
        const engine::Transform& to = place->GetTransform();
        item->GetTransform().SetPositionAndRotation(glm::mix(fromPosition, to.Position(), s),
                                                    glm::slerp(fromRotation, to.Rotation(), s));
        co_await engine::NextFrame();
        elapsed += GetTime().deltaTime;
    }
    if (!item || !place) co_return;
    const engine::Transform& to = place->GetTransform();
    item->GetTransform().SetPositionAndRotation(to.Position(), to.Rotation());
    item->SetParent(place.Get(), true);
}

Routine LevelButtons::PickRoutine(ButtonManager& task) {
    PickDropTask& pick = task.pickDrop;
    // Without its item or place the pick does nothing; the item leaves its holder first.
    if (!pick.pickItem || !pick.dropItem) co_return;
    pick.pickItem->SetParent(nullptr, true);
    // First phase: the item moves while the player holds initialAnimName.
    if (playerAnimator && !pick.initialAnimName.empty()) {
        SetPlayerBool(pick.initialAnimName, true);
        const float delay = std::max(pick.startDelay, kMinPickDelay);
        task.pickStart = true;
        co_await MoveItem(pick.pickItem, pick.dropItem, pick.duration);
        task.pickStart = false;
        co_await engine::Wait(delay);
        if (pick.IsHandNotReelease) SetPlayerBool(pick.initialAnimName, false);
    }
    // Second phase, with the sub-task's animation (after a first phase the item is there).
    if (playerAnimator && !task.subData.playerAnim.empty()) {
        SetPlayerBool(task.subData.playerAnim, true);
        task.pickStart = true;
        co_await MoveItem(pick.pickItem, pick.dropItem, pick.duration);
        task.pickStart = false;
        if (pick.IsHandNotReelease) SetPlayerBool(task.subData.playerAnim, false);
    }
    // The wait after the pick, with no minimum here; then the late pick alongside.
    co_await engine::Wait(pick.startDelay);
    if (pick.IsLatePick) StartRoutine(LatePickRoutine(task));
}

Routine LevelButtons::LatePickRoutine(ButtonManager& task) {
    PickDropTask& pick = task.pickDrop;
    // Without its item or place the late pick does nothing; the item leaves its holder first.
    if (!pick.LatepickItem || !pick.LatedropItem) co_return;
    pick.LatepickItem->SetParent(nullptr, true);
    // Without the animation the item stays detached where it is.
    if (!playerAnimator || pick.repeatAnimName.empty()) co_return;
    // The item moves while the player holds repeatAnimName; after the wait the bool is let go
    // when IsLateHandNotReelease says so.
    SetPlayerBool(pick.repeatAnimName, true);
    const float delay = std::max(pick.startDelay, kMinPickDelay);
    co_await MoveItem(pick.LatepickItem, pick.LatedropItem, pick.duration);
    task.pickStart = false;
    co_await engine::Wait(delay);
    if (pick.IsLateHandNotReelease) SetPlayerBool(pick.repeatAnimName, false);
}

// --- sub-tasks and animations -----------------------------------------------------------------

Routine LevelButtons::HandleSubTask(ButtonManager& task) {
    if (task.subTask == SubTask::None) co_return;
    co_await engine::NextFrame();
    const PickDropTask& pick = task.pickDrop;
    SubTaskData& data = task.subData;
    const float pickHold = std::max(pick.duration, kMinHoldSeconds);
    const float animHold = std::max(data.anim2Time, kMinHoldSeconds);
    switch (task.subTask) {
        case SubTask::None:
            break;
        case SubTask::PickAgain:
            if (pick.repeatAnimName.empty() || !playerAnimator) co_return;
            SetPlayerBool(pick.repeatAnimName, true);
            co_await engine::Wait(pickHold);
            break;  // the bool stays set
        case SubTask::OtherAnim: {
            if (!data.otherModel.model || !playerAnimator) co_return;
            Ref<engine::AnimationController> other = ControllerOf(*data.otherModel.model);
            if (!other) co_return;
            other->SetBool(data.otherModel.animName, data.otherModel.state);
            co_await engine::Wait(kOtherModelHold);
            if (other) other->SetBool(data.otherModel.animName, false);
            break;
        }
        case SubTask::PickAndOtherAnim: {
            if (!pick.repeatAnimName.empty() && playerAnimator) {
                SetPlayerBool(pick.repeatAnimName, true);
                co_await engine::Wait(pickHold);
                SetPlayerBool(pick.repeatAnimName, false);
            }
            Ref<engine::AnimationController> other =
                data.otherModel.model ? ControllerOf(*data.otherModel.model) : nullptr;
            if (other) {
                other->SetBool(data.otherModel.animName, data.otherModel.state);
                co_await engine::Wait(kOtherModelHold);
                if (other) other->SetBool(data.otherModel.animName, false);
            }
            break;
        }
        case SubTask::Anim:
            if (data.playerAnim2.empty() || !playerAnimator) co_return;
            SetPlayerBool(data.playerAnim2, true);
            co_await engine::Wait(animHold);
            SetPlayerBool(data.playerAnim2, false);
            break;
        case SubTask::AnimAgain:
            if (!data.playerAnim.empty() && playerAnimator) {
                SetPlayerBool(data.playerAnim, true);
                co_await engine::Wait(animHold);
                SetPlayerBool(data.playerAnim, false);
            }
            if (!data.playerAnim2.empty() && playerAnimator) {
                SetPlayerBool(data.playerAnim2, true);
                co_await engine::Wait(animHold);
                SetPlayerBool(data.playerAnim2, false);
            }
            StartTaskItems();
            break;
        case SubTask::DelayDrop:
            if (data.playerAnim2.empty()) co_return;
            SetPlayerBool(data.playerAnim2, true);
            StartTaskItems();
            StartRoutine(LatePickRoutine(task));
            co_await engine::Wait(data.anim2Time);
            SetPlayerBool(data.playerAnim2, false);
            break;
        case SubTask::WashDelayDrop:
            if (data.playerAnim2.empty()) co_return;
            SetPlayerBool(data.playerAnim2, true);
            co_await engine::Wait(data.anim2Time);
            StartTaskItems();
            StartRoutine(LatePickRoutine(task));
            SetPlayerBool(data.playerAnim2, false);
            break;
        case SubTask::OtherPlayer:
            StartTaskItems();
            co_await engine::Wait(kOtherPlayerWait);
            break;
        case SubTask::AIModel:
            // The record and its list are always there (an empty list walks nobody).
            co_await ModelWalk(task);
            break;
    }
}

Routine LevelButtons::RunAnimations(ButtonManager& task) {
    const SubTaskData& data = task.subData;
    // playerAnim, held for anim2Time (0.4 s when that is not above 0).
    if (!data.playerAnim.empty()) {
        SetPlayerBool(data.playerAnim, true);
        co_await engine::Wait(data.anim2Time > 0.0f ? data.anim2Time : kDefaultAnimHold);
        SetPlayerBool(data.playerAnim, false);
    }
    // playerAnim2, held for anim2Time with no minimum.
    if (!data.playerAnim2.empty()) {
        SetPlayerBool(data.playerAnim2, true);
        co_await engine::Wait(data.anim2Time);
        SetPlayerBool(data.playerAnim2, false);
    }
    // Then the other characters walk off.
    if (!data.aiModels.empty()) co_await ModelWalk(task);
}

Routine LevelButtons::ModelWalk(ButtonManager& task) {
    for (const AIModel& entry : task.subData.aiModels) {
        SceneObject* model = entry.model.Get();
        if (!model) continue;
        // The character's own animation bool, when it has one to play.
        if (entry.useAnim) {
            if (engine::AnimationController* animator = ControllerOf(*model))
                animator->SetBool(entry.animName, true);
        }
        // A character that only plays its animation stays where it is.
        if (entry.noWalk || !entry.destination) continue;
        // The walker goes on by itself.
        model->SetTag(kOtherPlayersTag);
        EnableOn<engine::CharacterController>(*model);
        EnableOn<engine::NavMeshAgent>(*model);
        if (NavMeshTest* walker = model->GetComponent<NavMeshTest>()) {
            walker->Destination = entry.destination;
            walker->SetEnabled(true);
        }
    }
    co_await engine::Wait(kModelWalkSettle);
}

// --- the car, the fade and the objects of a task ----------------------------------------------

Routine LevelButtons::CarSit(ButtonManager& task) {
    co_await CarSwitch(task, true);
}

Routine LevelButtons::CarLeave(ButtonManager& task) {
    co_await CarSwitch(task, false);
}

// Getting in and getting out share their steps; only the hand-over at the end differs.
Routine LevelButtons::CarSwitch(ButtonManager& task, bool sitting) {
    // The screen fades and the HUD goes off while the player gets in or out.
    if (GameManager* gm = Manager()) {
        gm->InFadeON();
        gm->GuiOff();
    }
    co_await engine::Wait(kCarFadeSeconds);
    // After the fade: the car's seat step, the HUD, the task's objects and the controls.
    GameManager* gm = Manager();
    if (!gm) co_return;
    gm->carleavobj = task.targetObject;
    if (SceneObject* car = task.targetObject.Get()) CallCarTask(*car);
    gm->GuiOn();
    StartTaskItems();
    if (sitting)
        gm->CarControls();
    else
        gm->CarControlsOff();
}

Routine LevelButtons::FadeTask() {
    if (GameManager* gm = Manager()) gm->InFadeON();
    StartTaskItems();
    co_await engine::Wait(1.0);
}

Routine LevelButtons::HandleTaskItems(ButtonManager& task) {
    // The sets in turn, so their delays add up. Indices, not iterators: the waits let other code
    // run in between.
    for (size_t i = 0; i < task.items.size(); ++i) {
        // The immediate objects, then the wait, then the late objects.
        SetActiveAll(task.items[i].enableImmediately, true);
        SetActiveAll(task.items[i].disableImmediately, false);
        if (task.items[i].delayForLateItems > 0.0f)
            co_await engine::Wait(task.items[i].delayForLateItems);
        if (i >= task.items.size()) co_return;
        SetActiveAll(task.items[i].enableAfterDelay, true);
        SetActiveAll(task.items[i].disableAfterDelay, false);
    }
}

Routine LevelButtons::TimelineTask(ButtonManager& task) {
    // The previous timeline off, both cameras off and the camera at the task's pose.
    SetActive(task.PrevTimeLine, false);
    if (RPGCamera* rpg = rpgCam.Get()) rpg->SetEnabled(false);
    if (CutsceenCame* cut = cutCam.Get()) {
        cut->SetEnabled(false);
        if (const SceneObject* pose = task.endPoint.Get())
            cut->GetTransform().SetPositionAndRotation(pose->GetTransform().Position(),
                                                       pose->GetTransform().Rotation());
    }
    // The task's objects alongside; the timeline object's player starts on activation.
    StartTaskItems();
    SetActive(task.targetObject, true);
    // Both cameras stay off until another part of the level gives them back.
    co_await engine::Wait(task.nextButtonDelay);
    FinishTask(task);
}

}  // namespace game
