#pragma once
// LevelButtons: the button task sequencer of a level. Its authored list `buttons` is the level's
// script, one task record (ButtonManager) per tap of the on-screen task button: pick an item up
// and put it somewhere, play character animations, fade the screen, get into or out of the car,
// play a timeline, switch objects on and off. OnButton shows the button of task `taskNumber`;
// the tap hides it and starts RunTaskSequence, which runs the task kind's routine, then the
// sub-task, waits `nextButtonDelay` and finishes the task by its end action: wait for another
// part of the level to call OnButton again (None), give walking control (Control), keep the
// same task (Repeat, CarControl), complete the level (LevelUp) or show the next button at once
// (AgainBtn).
//
// Every step is a routine (a coroutine member) that reads like the steps it carries out; all
// waits are in game time. Several run at once (the task run, the item switching, the late pick);
// AgainBtnRoutine stops them all when it shows the next button.
//
// Lifecycle: a component on the level's data object, beside its LevelManager. It owns its task
// records for the life of the level; the routines refer to the records in `buttons`, so the list
// must not grow or shrink while a task runs. The routines stop when the data object is
// deactivated or destroyed. The game manager (GM) is taken from GameManager::Instance before the
// first frame. Nothing is saved.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/anim/animation_controller.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/sprite.hpp"

namespace game {

class GameManager;
class RPGCamera;
class CutsceenCame;

class LevelButtons : public engine::Component {
  public:
    // The pick-and-drop data of a Pick task and of the sub-tasks that repeat a pick animation.
    struct PickDropTask {
        engine::Ref<engine::SceneObject> pickItem;  // moved to dropItem
        engine::Ref<engine::SceneObject> dropItem;  // the place; the item is attached to it
        bool IsLatePick = false;                    // also run the late pick afterwards
        bool IsHandNotReelease = true;              // clear the pick bools after the pick
        bool IsLateHandNotReelease = true;          // clear repeatAnimName after the late pick
        engine::Ref<engine::SceneObject> LatepickItem;
        engine::Ref<engine::SceneObject> LatedropItem;
        std::string initialAnimName;  // player bool held while the item moves
        float startDelay = 0.0f;      // wait after the pick (at least 0.1 s in the first phase)
        float duration = 0.5f;        // one item movement (at least 0.2 s)
        std::string repeatAnimName;   // player bool of the late pick and the repeat sub-tasks

        BOOST_DESCRIBE_CLASS(PickDropTask, (),
                             (pickItem, dropItem, IsLatePick, IsHandNotReelease,
                              IsLateHandNotReelease, LatepickItem, LatedropItem, initialAnimName,
                              startDelay, duration, repeatAnimName),
                             (), ())
    };

    // One set of objects to switch on and off: the immediate ones, then after the delay the late
    // ones. The sets of a task run one after the other, so their delays add up.
    struct TaskItems {
        std::vector<engine::Ref<engine::SceneObject>> enableImmediately;
        std::vector<engine::Ref<engine::SceneObject>> enableAfterDelay;
        std::vector<engine::Ref<engine::SceneObject>> disableImmediately;
        std::vector<engine::Ref<engine::SceneObject>> disableAfterDelay;
        float delayForLateItems = 0.5f;  // no wait when 0 or less

        BOOST_DESCRIBE_CLASS(TaskItems, (),
                             (enableImmediately, enableAfterDelay, disableImmediately,
                              disableAfterDelay, delayForLateItems),
                             (), ())
    };

    // Another character that reacts: its bool `animName` is set to `state` for a moment.
    struct OtherModelData {
        engine::Ref<engine::SceneObject> model;
        std::string animName;
        bool state = false;

        BOOST_DESCRIBE_CLASS(OtherModelData, (), (model, animName, state), (), ())
    };

    // A character sent walking to `destination` (or only animated, with noWalk).
    struct AIModel {
        engine::Ref<engine::SceneObject> model;
        engine::Ref<engine::SceneObject> destination;
        bool useAnim = false;
        bool noWalk = false;
        std::string animName;  // set on the character when useAnim

        BOOST_DESCRIBE_CLASS(AIModel, (), (model, destination, useAnim, noWalk, animName), (), ())
    };

    // Animation names and other characters of the sub-tasks.
    struct SubTaskData {
        std::string playerAnim;   // a player bool
        std::string playerAnim2;  // a second player bool
        float anim2Time = 0.0f;   // hold time of the bools
        OtherModelData otherModel;
        std::vector<AIModel> aiModels;

        BOOST_DESCRIBE_CLASS(SubTaskData, (),
                             (playerAnim, playerAnim2, anim2Time, otherModel, aiModels), (), ())
    };

    // One task of the level.
    struct ButtonManager {
        // The camera move at the start of the task.
        enum class Movement { None = 0, Right = 1, Left = 2, CustomCam = 3, FPS = 4 };
        BOOST_DESCRIBE_NESTED_ENUM(Movement, None, Right, Left, CustomCam, FPS)
        // The task kind.
        enum class Task {
            Pick = 0,
            Simple = 1,
            Fade = 2,
            Delay = 3,
            Cutscene = 4,
            ObjectOnly = 5,
            SitInCar = 6,
            LeaveCar = 7,
            TimeLine = 8,
            None = 9
        };
        BOOST_DESCRIBE_NESTED_ENUM(Task, Pick, Simple, Fade, Delay, Cutscene, ObjectOnly, SitInCar,
                                   LeaveCar, TimeLine, None)
        // What follows the task kind's routine.
        enum class SubTask {
            None = 0,
            PickAgain = 1,
            OtherAnim = 2,
            PickAndOtherAnim = 3,
            Anim = 4,
            AnimAgain = 5,
            DelayDrop = 6,
            WashDelayDrop = 7,
            OtherPlayer = 8,
            AIModel = 9
        };
        BOOST_DESCRIBE_NESTED_ENUM(SubTask, None, PickAgain, OtherAnim, PickAndOtherAnim, Anim,
                                   AnimAgain, DelayDrop, WashDelayDrop, OtherPlayer, AIModel)
        // What happens when the task ends.
        enum class EndTask {
            None = 0,
            Repeat = 1,
            Control = 2,
            CarControl = 3,
            LevelUp = 4,
            AgainBtn = 5
        };
        BOOST_DESCRIBE_NESTED_ENUM(EndTask, None, Repeat, Control, CarControl, LevelUp, AgainBtn)

        engine::Asset<engine::Sprite> Icon;  // shown on the task button
        bool showText = false;
        std::string text;
        Movement movement = Movement::None;
        engine::Ref<engine::SceneObject> PrevTimeLine;  // TimeLine: deactivated when this starts
        Task task = Task::Pick;
        // ObjectOnly and TimeLine: activated. SitInCar and LeaveCar: the car (carControlsonoff).
        engine::Ref<engine::SceneObject> targetObject;
        SubTask subTask = SubTask::None;
        bool afterTask = false;  // with end Control: turn the player to `rotation`
        float rotation = 0.0f;   // heading in degrees
        PickDropTask pickDrop;
        bool pickStart = false;  // status: true while the pick moves an item
        std::vector<TaskItems> items;
        EndTask endTask = EndTask::None;
        engine::Ref<engine::SceneObject> nextPoint;  // with end Control: activated
        engine::Ref<engine::SceneObject> endPoint;   // CustomCam target; TimeLine camera pose
        SubTaskData subData;
        bool delayTwoTime = true;  // gates the final finish and AgainBtnRoutine's first wait
        float nextButtonDelay = 0.5f;

        BOOST_DESCRIBE_CLASS(ButtonManager, (),
                             (Icon, showText, text, movement, PrevTimeLine, task, targetObject,
                              subTask, afterTask, rotation, pickDrop, pickStart, items, endTask,
                              nextPoint, endPoint, subData, delayTwoTime, nextButtonDelay),
                             (), ())
    };

    engine::Ref<GameManager> GM;  // taken from GameManager::Instance before the first frame
    std::vector<ButtonManager> buttons;
    int taskNumber = 0;  // index of the next task to show

    // Shows the button of task `taskNumber` (again, when called twice: one click handler).
    void OnButton();
    // Deactivates the task's timeline object.
    void StopTimeline(ButtonManager& task);

    // The task whose button was shown last (null before the first), and the player's animation
    // controller as the last OnButton found it.
    const ButtonManager* CurrentTask() const;
    engine::AnimationController* PlayerAnimator() const { return playerAnimator.Get(); }

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(LevelButtons, (), (GM, buttons, taskNumber, OnButton), (), ())

  private:
    using Movement = ButtonManager::Movement;

    // Takes GM and the two cameras of its main camera.
    void FindManagers();
    // GM, or the scene's game manager while GM is not yet taken.
    GameManager* Manager() const;
    ButtonManager* Current();
    // Shows a task: the panel, the caption, the icon and the one click handler.
    void ShowTask(int index);
    void TaskButtonClicked();
    void StartTaskItems();  // HandleTaskItems(currentTask) alongside
    void SetPlayerBool(const std::string& name, bool value);

    // The flow of one task.
    engine::Routine RunTaskSequence(ButtonManager& task);
    void MoveCamera(Movement move, const engine::Ref<engine::SceneObject>& endPoint);
    void FinishTask(ButtonManager& task);
    void RotatePlayer();
    engine::Routine AgainBtnRoutine(ButtonManager& task);

    // The routines of the task kinds and sub-tasks.
    engine::Routine PickRoutine(ButtonManager& task);
    engine::Routine LatePickRoutine(ButtonManager& task);
    engine::Routine MoveItem(engine::Ref<engine::SceneObject> item,
                             engine::Ref<engine::SceneObject> place, float duration);
    engine::Routine HandleSubTask(ButtonManager& task);
    engine::Routine RunAnimations(ButtonManager& task);
    engine::Routine ModelWalk(ButtonManager& task);
    engine::Routine CarSit(ButtonManager& task);
    engine::Routine CarLeave(ButtonManager& task);
    engine::Routine CarSwitch(ButtonManager& task, bool sitting);
    engine::Routine FadeTask();
    engine::Routine HandleTaskItems(ButtonManager& task);
    engine::Routine TimelineTask(ButtonManager& task);

    int currentTask = -1;  // index into buttons
    engine::Ref<engine::AnimationController> playerAnimator;
    engine::Ref<RPGCamera> rpgCam;
    engine::Ref<CutsceenCame> cutCam;
    bool levelCompleteCalled_ = false;  // LevelUp completes the level once
};

}  // namespace game
