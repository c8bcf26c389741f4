/*
 * Runs one trigger point of a level. When the level's player character enters, the point takes
 * walking control away, starts the coroutine chosen by Mtask and destroys its own child objects.
 * The routines share the authored data blocks (stask, item, picDroptask, stopstartAnim) and step
 * through them with timed waits. Most kinds finish through TaskEnded, which counts running
 * routines and lets the last one perform the end action in endt; dialogue, button, object and
 * timeline kinds hand over themselves. Either way destroypoint comes last, because it activates
 * NextPoint and destroys the object the routines run on.
 */
#include "game/tasks/task_manager.hpp"

#include "game/characters/cutsceen_came.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/players_came_cangfigratons.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/cutscenes/chat_box.hpp"
#include "game/cutscenes/cutscene2.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(TaskManager);

namespace {

using engine::SceneObject;
using engine::Wait;

constexpr const char* kPlayerTag = "Player";
constexpr float kCarLeaveDrag = 4.0f;  // the parked car's drag once the player is out
constexpr float kLatePickSeconds = 0.6f;

// Empty references are skipped, so authored lists may hold unset entries.
void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

// For a component reference this switches the whole object that carries the component, not the
// component's own enabled flag.
template <class C>
void SetActive(const engine::Ref<C>& component, bool active) {
    if (C* c = component.Get()) c->Object().SetActive(active);
}

void SetActiveAll(const std::vector<engine::Ref<SceneObject>>& objects, bool active) {
    for (const engine::Ref<SceneObject>& o : objects)
        SetActive(o, active);
}

template <class C>
void EnableOn(SceneObject& object) {
    if (C* c = object.GetComponent<C>()) c->SetEnabled(true);
}

}  // namespace

// --- set-up and the entry -----------------------------------------------------------------------

void TaskManager::OnStart() {
    FindManagers();
}

// Fills GM, audioSource and Ref. It runs from OnStart, and also from OnTriggerEnter when the
// player is already inside before the first frame. Without an instance GM keeps whatever it held
// before.
void TaskManager::FindManagers() {
    // Works whether the instance is a plain pointer or an instance handle.
    if (GameManager::Instance) GM = &*GameManager::Instance;
    GameManager* gm = GM.Get();
    audioSource = gm ? gm->GetComponent<engine::AudioSource>() : nullptr;
    // The dialogue box sits beside the game manager's Reference; elsewhere it is searched for.
    if (Reference* rf = gm ? gm->RF.Get() : nullptr) Ref = rf->Object().GetComponent<ChatBox>();
    // Runs only while Ref is still empty and stops at the first root that yields a ChatBox, so
    // root order decides when there are several.
    for (size_t i = 0; !Ref && i < GetWorld().Roots().size(); ++i)
        Ref = GetWorld().Roots()[i]->GetComponentInChildren<ChatBox>(true);
}

// Falls back to the global instance while GM is empty. The result can still be null, so callers
// check it unless an earlier step has proved it.
GameManager* TaskManager::Manager() const {
    if (GameManager* gm = GM.Get()) return gm;
    return GameManager::Instance ? &*GameManager::Instance : nullptr;
}

// The match is by tag and name, not by object identity, so another Player-tagged character with a
// different name does not set the point off. Without a manager or a LevelPlayer nothing matches.
bool TaskManager::IsLevelPlayer(const SceneObject& object) const {
    const GameManager* gm = Manager();
    const SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr;
    return player && object.CompareTag(kPlayerTag) && object.Name() == player->Name();
}

void TaskManager::Missing(std::string_view field, std::string_view instead) const {
    GetWorld().GetLog().Warning("[TaskManager] {}: {} is not set; {}.", Object().Path(), field,
                                instead);
}

void TaskManager::OnTriggerEnter(engine::Collider& other) {
    if (!Started()) FindManagers();  // an entry before the point's first frame
    // Only the level's player character counts, and only once.
    if (fired_) return;
    if (!IsLevelPlayer(other.Object())) {
        if (other.Object().CompareTag(kPlayerTag) && !Manager())
            Missing("GM", "the entry is ignored");
        return;
    }
    // Set before any work starts, so further entries during the task are ignored. IsLevelPlayer
    // has just returned true, which proves that both the manager and LevelPlayer exist; the two
    // dereferences below rely on that.
    fired_ = true;
    GameManager& gm = *Manager();
    SceneObject& player = *gm.LevelPlayer;
    gm.CharacterControlsOff();
    // With PPPos false the player is snapped to this point's own position and rotation; with it
    // true the player stays where it entered.
    if (!PPPos) {
        const engine::Transform& here = GetTransform();
        player.GetTransform().SetPositionAndRotation(here.Position(), here.Rotation());
    }
    if (Mtask != Maintask::none) StartTask(RoutineOf(Mtask));
    if (carleave)
        LeaveCar();
    else if (Mtask == Maintask::none)
        eitherFinshornot();  // no task to wait for: the player would be left without controls
    // The children go as soon as the task has been started, not when it ends. Objects that a
    // routine needs after its first wait must therefore not be children of this point.
    pickupsof();
}

void TaskManager::OnTriggerExit(engine::Collider& other) {
    // rearmOnExit_ is set by TaskEndedWithoutEndAction, usually while the player still stands
    // inside. Clearing fired_ on the way out means the player has to leave and come back to run
    // the task again.
    if (rearmOnExit_ && IsLevelPlayer(other.Object())) {
        rearmOnExit_ = false;
        fired_ = false;
    }
}

// Needs an existing game manager, which OnTriggerEnter has established. This path shows the next
// task button itself and destroys the point, so endt is not consulted.
void TaskManager::LeaveCar() {
    GameManager* gm = Manager();
    GetWorld().GetLog().Info("leave");
    if (engine::Canvas* canvas = gm->DrivingCanvas.Get()) {
        canvas->Object().SetActive(false);
        canvas->SetEnabled(false);
    }
    LevelManager* lm = gm->LM.Get();
    SceneObject* car = lm ? lm->LevelCar.Get() : nullptr;
    if (auto* body = car ? car->GetComponent<engine::RigidBody>() : nullptr)
        body->drag = kCarLeaveDrag;
    else
        Missing("GM.LM.LevelCar (with a RigidBody)", "no car drag is set");
    if (LevelButtons* lb = gm->LB.Get())
        lb->OnButton();
    else
        Missing("GM.LB", "no task button is shown");
    destroypoint();
}

// --- the task and its end -----------------------------------------------------------------------

engine::Routine TaskManager::RoutineOf(Maintask kind) {
    // Calling a member here creates its coroutine; StartTask then hands it to the engine. The two
    // pick kinds share one routine, and whether a hand pose is taken up or released comes from
    // stopstartAnim instead.
    switch (kind) {
        case Maintask::simpletask:
            return simpTask();
        case Maintask::otherModel:
            return taskothermodel();
        case Maintask::fade:
            return fadertask();
        case Maintask::chat:
            return chat();
        case Maintask::button:
            return trigerbtn();
        case Maintask::pic:
        case Maintask::picdown:
            return Pick();
        case Maintask::cut:
            return cuttime();
        case Maintask::objectonly:
            return onlyobject();
        case Maintask::lastCutscene:
            return PrankCutscene();
        case Maintask::middleCutscene:
            return MiddleCutscene();
        case Maintask::none:
            break;
    }
    // An empty routine, which StartTask rejects through Valid() without counting it.
    return {};
}

void TaskManager::StartTask(engine::Routine task) {
    if (!task.Valid()) return;
    // Counted before the start, so that a routine which reaches TaskEnded early already finds
    // itself in the count.
    ++tasksRunning_;
    StartRoutine(std::move(task));
}

void TaskManager::TaskEnded() {
    // With movefast a cut task runs the fade task alongside: the first to end waits for the
    // other, so that neither loses its last steps and the end action runs once.
    if (--tasksRunning_ > 0) return;
    eitherFinshornot();
}

void TaskManager::TaskEndedWithoutEndAction() {
    // The point stays for a later entry; the player gets walking control back to make one (the
    // entry that comes when the player's collider returns inside the volume does not count).
    --tasksRunning_;
    if (GameManager* gm = Manager()) gm->CharacterControls();
    rearmOnExit_ = true;
}

// Entering the point took the controls away, so a hand-over with a missing target must return them
// or the player could not move on.
void TaskManager::ControlsBackInstead(std::string_view field) {
    Missing(field, "walking control comes back instead");
    if (GameManager* gm = Manager()) gm->CharacterControls();
}

void TaskManager::eitherFinshornot() {
    GameManager* gm = Manager();
    // Without a manager no end action can run, but the point is still removed and NextPoint still
    // activated.
    if (!gm) {
        destroypoint();
        return;
    }
    switch (endt) {
        case endtask::control:
            gm->CharacterControls();
            if (AfterTask) TurnPlayer();
            break;
        case endtask::btn:
            if (LevelButtons* lb = gm->LB.Get())
                lb->OnButton();
            else
                ControlsBackInstead("GM.LB");
            break;
        case endtask::chat:
            if (ChatBox* box = Ref.Get())
                box->LevelStatements();
            else
                ControlsBackInstead("Ref (the ChatBox)");
            break;
        case endtask::levelup:
            gm->LevelComplete();
            break;
        // Walking control is not given back here; with this end action something else has to do
        // it.
        case endtask::none:
            break;
    }
    destroypoint();
}

// Must be the last step of a path: the routines belong to this component and do not outlive its
// object. NextPoint is switched on first, unless noPoint is set.
void TaskManager::destroypoint() {
    if (!noPoint) SetActive(NextPoint, true);
    GetWorld().Destroy(Object());
}

void TaskManager::pickupsof() {
    // Walks from the last child to the first, so a child that leaves the list on destruction does
    // not shift those still to be visited.
    const auto& children = Object().Children();
    for (size_t i = children.size(); i-- > 0;)
        GetWorld().Destroy(*children[i]);
}

// --- animation bools and objects ----------------------------------------------------------------

void TaskManager::SetPlayerBool(const std::string& name, bool value) {
    GameManager* gm = Manager();
    if (SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr)
        SetAnimatorBool(*player, name, value);
}

void TaskManager::Animtrue() {
    SetPlayerBool(stask.playerAnim, true);
}
void TaskManager::Animfalse() {
    SetPlayerBool(stask.playerAnim, false);
}
void TaskManager::MoreAnimtrue() {
    SetPlayerBool(stask.playerAnim2, true);
}
void TaskManager::MoreAnimfalse() {
    SetPlayerBool(stask.playerAnim2, false);
}

// The value depends on the setting, not on the moment of the call, so calling it twice in one task
// writes the same value again. With pic the bool stays true after this point is gone; a point set
// to drop with the same name clears it.
void TaskManager::AnimsofPicdroponlyPic() {
    if (stopstartAnim.playPicOrDrop == picdropAnim::pic) SetPlayerBool(stopstartAnim.picAnim, true);
    if (stopstartAnim.playPicOrDrop == picdropAnim::drop)
        SetPlayerBool(stopstartAnim.picAnim, false);
}

// The same scheme for a second, independent bool: picDouble raises pic1Anim and drop lowers it.
void TaskManager::AnimsofPicdroponlyPic2() {
    if (stopstartAnim.playpicDrop2 == picdropAnim2::picDouble)
        SetPlayerBool(stopstartAnim.pic1Anim, true);
    if (stopstartAnim.playpicDrop2 == picdropAnim2::drop)
        SetPlayerBool(stopstartAnim.pic1Anim, false);
}

void TaskManager::PickHold() {
    if (stopstartAnim.playPicOrDrop != picdropAnim::none) AnimsofPicdroponlyPic();
}

void TaskManager::otherAnimtrue() {
    for (const newModels& other : stask.OthMod)
        if (SceneObject* model = other.Model.Get()) SetAnimatorBool(*model, other.otherAnim, true);
}

// Characters marked animend keep their bool on, so their animation goes on after the task.
void TaskManager::otherAnimfalse() {
    for (const newModels& other : stask.OthMod)
        if (SceneObject* model = other.Model.Get(); model && !other.animend)
            SetAnimatorBool(*model, other.otherAnim, false);
}

// Here animend is the value itself: true starts the animation and false ends one that is already
// running.
void TaskManager::otherAnimtrueorFalse() {
    for (const newModels& other : stask.OthMod)
        if (SceneObject* model = other.Model.Get())
            SetAnimatorBool(*model, other.otherAnim, other.animend);
}

void TaskManager::Enable() {
    SetActiveAll(item.Enable, true);
}
void TaskManager::Disable() {
    SetActiveAll(item.disbale, false);
}
void TaskManager::lateEnable() {
    SetActiveAll(item.lateEnab, true);
}
void TaskManager::lateDisable() {
    SetActiveAll(item.latedisable, false);
}

// Each of the three components is enabled if the character has it; a missing one is skipped
// without a warning.
void TaskManager::StartWalker(const engine::Ref<SceneObject>& model) {
    SceneObject* character = model.Get();
    if (!character) return;
    EnableOn<engine::CharacterController>(*character);
    EnableOn<engine::NavMeshAgent>(*character);
    EnableOn<NavMeshTest>(*character);
}

void TaskManager::PlaySound(const engine::Asset<engine::AudioClip>& clip) {
    engine::AudioSource* source = audioSource.Get();
    if (clip && source) source->PlayOneShot(clip);
}

// --- the player and the cameras -----------------------------------------------------------------

void TaskManager::PutPlayerAt(const engine::Ref<SceneObject>& place, std::string_view field) {
    GameManager* gm = Manager();
    SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr;
    if (!place) {
        Missing(field, "the player stays where it is");
        return;
    }
    if (player)
        player->GetTransform().SetPositionAndRotation(place->GetTransform().Position(),
                                                      place->GetTransform().Rotation());
}

void TaskManager::SetOrbitCamera(bool enabled) {
    GameManager* gm = Manager();
    SceneObject* camera = gm ? gm->MainCamera.Get() : nullptr;
    if (RPGCamera* orbit = camera ? camera->GetComponent<RPGCamera>() : nullptr)
        orbit->SetEnabled(enabled);
}

// Besides turning the player to rot_value, this switches the orbit camera back on, since a
// scripted shot may have turned it off, and restarts its rotation.
void TaskManager::TurnPlayer() {
    GameManager* gm = Manager();
    if (!gm) return;
    if (SceneObject* player = gm->LevelPlayer.Get())
        player->GetTransform().SetRotation(engine::EulerToQuat({0.0f, rot_value, 0.0f}));
    SceneObject* camera = gm->MainCamera.Get();
    if (RPGCamera* orbit = camera ? camera->GetComponent<RPGCamera>() : nullptr) {
        orbit->SetEnabled(true);
        orbit->StartRotating();
    }
}

void TaskManager::camePos() {
    GameManager* gm = Manager();
    SceneObject* camera = gm ? gm->MainCamera.Get() : nullptr;
    const SceneObject* place = stask.camepos.Get();
    if (!place || !camera) {
        Missing(place ? "GM.MainCamera" : "stask.camepos", "the camera stays where it is");
        return;
    }
    // The orbit camera is switched off before the jump so that it does not go on steering the same
    // transform. The checks above come first, so a missing place leaves it running.
    SetOrbitCamera(false);
    camera->GetTransform().SetPositionAndRotation(place->GetTransform().Position(),
                                                  place->GetTransform().Rotation());
}

void TaskManager::AimScriptedCamera(const engine::Ref<SceneObject>& place, std::string_view field) {
    GameManager* gm = Manager();
    SceneObject* camera = gm ? gm->MainCamera.Get() : nullptr;
    CutsceenCame* scripted = camera ? camera->GetComponent<CutsceenCame>() : nullptr;
    if (!place || !scripted) {
        Missing(place ? "the CutsceenCame of GM.MainCamera" : field, "the camera stays");
        return;
    }
    // The target is set before the component is enabled, so it is never switched on with an old or
    // empty end point.
    scripted->endp = place;
    SetOrbitCamera(false);
    scripted->SetEnabled(true);
}

void TaskManager::newCamePos() {
    AimScriptedCamera(stask.camepos, "stask.camepos");
}

// Any moveCame value other than right takes the second branch, so the setting needs to be
// meaningful whenever move is on.
void TaskManager::cameMove() {
    GameManager* gm = Manager();
    SceneObject* player = gm ? gm->LevelPlayer.Get() : nullptr;
    auto* sides = player ? player->GetComponent<PlayersCameCangfigratons>() : nullptr;
    if (!sides) {
        Missing("the PlayersCameCangfigratons of GM.LevelPlayer", "the camera stays");
        return;
    }
    // Crosswise: a move to the right aims at the configuration's left place and the other way.
    if (moveCame == Movements::right)
        AimScriptedCamera(sides->leftMove, "leftMove of the player's camera configuration");
    else
        AimScriptedCamera(sides->rightMove, "rightMove of the player's camera configuration");
}

void TaskManager::HoldSecondCutsceneCamera() {
    GameManager* gm = Manager();
    SceneObject* camera = gm ? gm->MainCamera.Get() : nullptr;
    Cutscene2* second = camera ? camera->GetComponent<Cutscene2>() : nullptr;
    if (!stask.camepos || !second) {
        Missing(stask.camepos ? "the Cutscene2 of GM.MainCamera" : "stask.camepos",
                "the camera stays");
        return;
    }
    second->endp = stask.camepos;
    second->SetEnabled(true);
    SetOrbitCamera(false);
}

engine::Routine TaskManager::CameraMove() {
    // Without move the awaiting task goes on with no delay. With it the full second passes even
    // when cameMove found no target, so task timing does not depend on the camera set-up.
    if (!move) co_return;
    cameMove();
    co_await Wait(1.0);
}

// --- pick and drop ------------------------------------------------------------------------------

void TaskManager::PickMovement() {
    SceneObject* pick = picDroptask.itempick.Get();
    SceneObject* place = picDroptask.itemDrop.Get();
    if (!pick || !place) {
        Missing(pick ? "picDroptask.itemDrop" : "picDroptask.itempick", "nothing is picked");
        return;
    }
    auto& tweens = GetWorld().Get<engine::Tweens>();
    const engine::Transform& to = place->GetTransform();
    // Position and rotation both take picDroptask.Delay seconds. Pick waits for Delay + 0.2, so
    // with a Delay of 0.5 the item has arrived by the time the objects are switched at 0.7.
    tweens.Move(*pick, to.Position(), picDroptask.Delay).SetEase(engine::Ease::InOutSine);
    tweens.Rotate(*pick, to.Rotation(), picDroptask.Delay);
    pick->SetParent(place, true);
}

void TaskManager::LatePickMovement() {
    // The sound comes before the checks, so it is heard even if there is nothing to drop.
    PlaySound(dropSound);
    SceneObject* late = picDroptask.latepic.Get();
    SceneObject* place = picDroptask.lateD.Get();
    if (!late || !place) {
        Missing(late ? "picDroptask.lateD" : "picDroptask.latepic", "nothing is dropped");
        return;
    }
    // Detached first, so that the old parent, which may be animated, does not carry the item along
    // during the glide.
    late->SetParent(nullptr, true);
    auto& tweens = GetWorld().Get<engine::Tweens>();
    const engine::Transform& to = place->GetTransform();
    engine::Sequence drop = tweens.CreateSequence(late);
    drop.Append(
        tweens.Move(*late, to.Position(), kLatePickSeconds).SetEase(engine::Ease::InOutSine));
    drop.Join(tweens.Rotate(*late, to.Rotation(), kLatePickSeconds));
    // References are captured rather than pointers because the item or its place may be destroyed
    // during the 0.6 seconds. Nothing of this point is captured, so the landing does not depend on
    // it still existing. Zero local position and identity rotation (glm takes w first) remove any
    // remaining offset.
    drop.OnComplete([item = engine::Ref<SceneObject>(late), at = engine::Ref<SceneObject>(place)] {
        if (!item || !at) return;
        item->SetParent(at.Get(), false);
        item->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        item->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    });
}

// --- the task routines --------------------------------------------------------------------------

engine::Routine TaskManager::simpTask() {
    // Without a camera move and with sub-task none, the end action comes after 0.5 + 1.0 = 1.5
    // seconds; a camera move adds one more. The player's bool is held for just the first half
    // second.
    co_await CameraMove();
    PickHold();
    Animtrue();
    co_await Wait(0.5);
    Enable();
    Disable();
    Animfalse();
    switch (subt) {
        case subtask::none:
        case subtask::cCame:
            PickHold();
            co_await Wait(1.0);
            break;
        case subtask::otherWork:
            otherAnimtrue();
            lateDisable();
            lateEnable();
            co_await Wait(1.0);
            PickHold();
            break;
        case subtask::MoreAnim:
            // This branch lasts 1.5 + 0.5 seconds on top of the first 0.5, so the late objects
            // switch 2.5 seconds after the animation began.
            co_await Wait(1.5);
            if (stopstartAnim.playpicDrop2 != picdropAnim2::none) AnimsofPicdroponlyPic2();
            MoreAnimtrue();
            co_await Wait(0.5);
            MoreAnimfalse();
            if (stopstartAnim.playpicDrop2 != picdropAnim2::none) AnimsofPicdroponlyPic2();
            lateDisable();
            lateEnable();
            break;
        // Sub-tasks without a branch of their own add no wait and go straight to the end action.
        default:
            break;
    }
    TaskEnded();
}

engine::Routine TaskManager::taskothermodel() {
    co_await CameraMove();
    PickHold();
    Animtrue();
    otherAnimtrue();
    co_await Wait(0.5);
    Enable();
    Disable();
    Animfalse();
    otherAnimfalse();
    co_await Wait(1.0);
    switch (subt) {
        case subtask::otherAi:
            for (const newModels& other : stask.OthMod)
                StartWalker(other.Model);
            TaskEnded();
            break;
        case subtask::none:
            TaskEnded();
            break;
        // Only otherAi and none finish the task here. Any other sub-task returns the controls and
        // keeps the point, so leaving and re-entering it runs the whole task again.
        default:
            TaskEndedWithoutEndAction();
            break;
    }
}

engine::Routine TaskManager::fadertask() {
    if (GameManager* gm = Manager()) gm->InFadeON();
    // Objects are switched half a second into the fade, and the camera or player is moved half a
    // second after that.
    co_await Wait(0.5);
    Enable();
    Disable();
    co_await Wait(0.5);
    switch (subt) {
        case subtask::cCame:
            camePos();
            co_await Wait(0.5);
            break;
        case subtask::cCamePP:
            PutPlayerAt(stask.playerpos, "stask.playerpos");
            camePos();
            co_await Wait(0.5);
            break;
        default:
            break;
    }
    TaskEnded();
}

// Ends without TaskEnded: the dialogue takes over, so endt is ignored. tasksRunning_ stays raised,
// which no longer matters once the point is destroyed.
engine::Routine TaskManager::chat() {
    co_await CameraMove();
    if (ChatBox* box = Ref.Get())
        box->LevelStatements();
    else
        ControlsBackInstead("Ref (the ChatBox)");
    destroypoint();
}

engine::Routine TaskManager::trigerbtn() {
    co_await CameraMove();
    GameManager* gm = Manager();
    if (LevelButtons* lb = gm ? gm->LB.Get() : nullptr)
        lb->OnButton();
    else
        ControlsBackInstead("GM.LB");
    destroypoint();
}

engine::Routine TaskManager::onlyobject() {
    co_await CameraMove();
    // On success the controls are not returned here, so the activated object has to carry the
    // level on. Only a missing object brings walking back.
    if (stask.otherobject)
        stask.otherobject->SetActive(true);
    else
        ControlsBackInstead("stask.otherobject");
    destroypoint();
}

engine::Routine TaskManager::Pick() {
    // The camera first: to the player's side, or to the task's camera place.
    if (move) {
        cameMove();
        co_await Wait(1.3);
    } else if (cCame) {
        newCamePos();
        co_await Wait(1.3);
    }
    // Called again after the item has moved; both calls write the same value, so a pose set to pic
    // is held throughout.
    PickHold();
    Animtrue();
    co_await Wait(picDroptask.startdelay);
    // The item glides into its drop place, which holds it from now on.
    PickMovement();
    PlaySound(pickSound);
    co_await Wait(picDroptask.Delay + 0.2);
    Enable();
    Disable();
    Animfalse();
    PickHold();
    switch (subt) {
        case subtask::none:
            co_await Wait(SC_Dealy);
            break;
        case subtask::otherWork:
            co_await Wait(stask.time);
            MoreAnimtrue();
            // These bools are not reset afterwards, whereas the player's second bool is lowered
            // after 0.2 seconds.
            otherAnimtrueorFalse();
            PlaySound(taskStart);
            co_await Wait(0.2);
            MoreAnimfalse();
            break;
        case subtask::otherAnim:
            co_await Wait(0.7);
            otherAnimtrue();
            lateEnable();
            lateDisable();
            co_await Wait(stask.time);
            otherAnimfalse();
            break;
        case subtask::otherAi:
            // One character after another, each after its own wait. Indices: the list is this
            // point's own, but other code runs during the waits.
            for (size_t i = 0; i < stask.OthMod.size(); ++i) {
                // The waits add up: with three characters and a time of 2 they set off at 2, 4 and
                // 6 seconds, and the task ends at 7.
                co_await Wait(stask.time);
                if (i < stask.OthMod.size()) StartWalker(stask.OthMod[i].Model);
            }
            co_await Wait(1.0);
            break;
        case subtask::pic2:
            co_await Wait(1.0);
            if (stopstartAnim.playpicDrop2 != picdropAnim2::none) AnimsofPicdroponlyPic2();
            MoreAnimtrue();
            co_await Wait(0.1);
            LatePickMovement();
            // The drop glide always takes 0.6 seconds, while this wait follows the pick's Delay. A
            // Delay of 0.3 gives 0.8 and lets the item land first; below 0.1 the late objects
            // would switch before it lands.
            co_await Wait(picDroptask.Delay + 0.5);
            lateEnable();
            lateDisable();
            MoreAnimfalse();
            if (stopstartAnim.playpicDrop2 != picdropAnim2::none) AnimsofPicdroponlyPic2();
            picL = false;
            co_await Wait(0.5);
            break;
        default:
            break;
    }
    TaskEnded();
}

engine::Routine TaskManager::cuttime() {
    if (move) {
        // Unlike CameraMove, this heads for the task's own camera place, not the player's side,
        // and waits just 0.2 seconds.
        newCamePos();
        co_await Wait(0.2);
    }
    if (movefast) {
        // Raises the count to two. From here the cut part takes 1.1 seconds plus stask.time, the
        // fade 1.0 or, with a camera sub-task, 1.5. With a time of 0.2 and a camera sub-task the
        // cut ends first at 1.3, and the fade then runs the end action at 1.5.
        StartTask(fadertask());
        co_await Wait(0.5);
        HoldSecondCutsceneCamera();
        co_await Wait(0.2);
        Animtrue();
        co_await Wait(0.2);
    } else {
        Animtrue();
        co_await Wait(0.2);
    }
    Enable();
    Disable();
    co_await Wait(stask.time);
    Animfalse();
    lateEnable();
    lateDisable();
    co_await Wait(0.2);
    TaskEnded();
}

// Returns the seconds the caller has to wait. A missing timeline or manager gives 0, with nothing
// switched, so the caller goes straight on to its closing steps.
double TaskManager::ShowCutscene(const engine::Ref<engine::TimelinePlayer>& director,
                                 std::string_view field) {
    GameManager* gm = Manager();
    engine::TimelinePlayer* timeline = director.Get();
    if (!timeline || !gm) {
        Missing(field, "the cutscene is skipped");
        return 0.0;
    }
    SetOrbitCamera(false);
    SetActive(gm->MainCamera, false);
    timeline->Object().SetActive(true);
    timeline->Play();
    SetActive(gm->SKipBox, true);
    SetActive(gm->SkipButton, false);
    if (SceneObject* map = gm->Map.Get()) SetAnimatorBool(*map, "on", false);
    gm->GuiOff();
    return timeline->Duration();
}

engine::Routine TaskManager::PrankCutscene() {
    co_await CameraMove();
    co_await Wait(ShowCutscene(lastCutsceneDirector, "lastCutsceneDirector"));
    // Runs even when the timeline was skipped, so a missing director cannot keep the level from
    // completing. The normal camera is not restored on this path.
    if (GameManager* gm = Manager()) gm->LevelComplete();
    destroypoint();
}

engine::Routine TaskManager::MiddleCutscene() {
    co_await CameraMove();
    co_await Wait(ShowCutscene(middleCutsceneDirector, "middleCutsceneDirector"));
    SetActive(middleCutsceneDirector, false);
    // Undoes, item by item, what ShowCutscene switched, and returns the controls taken at entry.
    // It also runs after a skipped cutscene, since the controls are off in that case too.
    if (GameManager* gm = Manager()) {
        SetOrbitCamera(true);
        SetActive(gm->MainCamera, true);
        SetActive(gm->SKipBox, false);
        SetActive(gm->SkipButton, true);
        if (SceneObject* map = gm->Map.Get()) SetAnimatorBool(*map, "on", true);
        gm->GuiOn();
        gm->CharacterControlsOn();
    }
    // Comes after the main camera is back on, because TurnPlayer also starts the rotation of its
    // orbit camera.
    if (AfterTask) TurnPlayer();
    destroypoint();
}

}  // namespace game
