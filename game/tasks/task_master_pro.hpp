#pragma once
// TaskMasterPro: a self-contained task checkpoint. When the player walks into its trigger volume
// (or, with `useButton`, taps its start button) it runs one short household task: the player's
// walking control goes off, the player may be put on `triggerPosition` and the checkpoint's own
// camera may take over (`FPS`); an item may be picked into the player's hand and put back (with a
// fridge door that opens and closes around it); a sub-task animates other characters, waits, or
// sends characters walking; objects are switched on and off; and the end action follows: walking
// control back (with a turn of the player and the orbit camera), the next checkpoint, the level's
// completion, the next button of the level's button sequencer, a dialogue, or nothing.
//
// The task is one routine (TaskRoutine) that reads like its steps; every wait is in game time.
// Every optional reference is tested before use: a missing one skips its step and the timing
// goes on unchanged.
//
// Decided here: a checkpoint with `useButton` shows its start button while it waits (from its
// activation) and hides it when its task starts, so a button that would do nothing never stays on
// screen; deactivating a waiting checkpoint hides its button too. The trigger takes any collider
// tagged "Player" (the driven car is one), as a waypoint does. An end action handed to what the
// level lacks (its LevelButtons, the scene's dialogue box) is named in a warning and gives walking
// control back instead.
//
// Lifecycle: a component on the checkpoint's object, next to its trigger collider; usually
// inactive until the previous step activates it. It runs at most once (`taskStarted`), and with
// `singleUse` it destroys its object when the task is done, its routine with it. The start
// button's click listener holds a weak handle to the checkpoint.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/anim/animation_controller.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/time/routine.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {
class Button;
class Camera;
class TimelinePlayer;
}  // namespace engine

namespace game {

class TaskMasterPro : public engine::Component {
  public:
    enum class CameraType { Left = 0, Right = 1, FPS = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(CameraType, Left, Right, FPS)
    enum class PickTaskStep { None = 0, Pick = 1, Drop = 2, FridgeClose = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(PickTaskStep, None, Pick, Drop, FridgeClose)
    enum class EndTaskAction {
        ControlOn = 0,
        NextCheckpoint = 1,
        LevelUp = 2,
        TriggerButton = 3,
        StartChat = 4,
        None = 5
    };
    BOOST_DESCRIBE_NESTED_ENUM(EndTaskAction, ControlOn, NextCheckpoint, LevelUp, TriggerButton,
                               StartChat, None)
    enum class SubTask {
        None = 0,
        PickAgain = 1,
        OtherAnimOnly = 2,
        PickAndOtherAnim = 3,
        Anim = 4,
        AnimAgain = 5,
        DelayDrop = 6,
        AIModel = 7
    };
    BOOST_DESCRIBE_NESTED_ENUM(SubTask, None, PickAgain, OtherAnimOnly, PickAndOtherAnim, Anim,
                               AnimAgain, DelayDrop, AIModel)

    // A character of the AIModel sub-task.
    struct AIModel {
        engine::Ref<engine::SceneObject> model;
        engine::Ref<engine::SceneObject> destination;
        bool playAnim = false;
        std::string animBool;
        bool noWalk = false;

        BOOST_DESCRIBE_CLASS(AIModel, (), (model, destination, playAnim, animBool, noWalk), (), ())
    };

    CameraType cameraType = CameraType::Left;
    engine::Ref<engine::SceneObject> fpsPosition;
    engine::Ref<engine::Camera> fpsCamera;
    bool movePlayerToTrigger = false;
    engine::Ref<engine::SceneObject> triggerPosition;
    bool isPickTask = false;
    engine::Ref<engine::SceneObject> pickObject;
    engine::Ref<engine::SceneObject> holdPoint;
    bool isFridgeTask = false;
    engine::Ref<engine::AnimationController> fridgeAnimator;
    std::string fridgeDoorBool = "Open";
    engine::Ref<engine::AnimationController> playerAnimator;
    std::string mainAnimBool = "MainAnim";
    std::string subAnimBool = "SubAnim";
    std::vector<engine::Ref<engine::SceneObject>> EnableObjects;
    std::vector<engine::Ref<engine::SceneObject>> DisableObjects;
    std::vector<engine::Ref<engine::SceneObject>> LateEnableObjects;
    std::vector<engine::Ref<engine::SceneObject>> LateDisableObjects;
    float fridgeOpenDelay = 0.7f;
    float fridgeCloseDelay = 0.5f;
    float preAnimDelay = 0.2f;
    float postAnimDelay = 0.5f;
    bool useTimeline = false;
    engine::Ref<engine::TimelinePlayer> timeline;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<engine::Ref<engine::AnimationController>> subAnimators;
    std::vector<std::string> subAnimBools;
    float subAnimDelay = 0.2f;
    EndTaskAction endAction = EndTaskAction::ControlOn;
    engine::Ref<engine::SceneObject> nextCheckpoint;
    bool rotateOnControl = true;
    float rot_value = 0.0f;
    bool singleUse = true;
    bool useButton = false;
    engine::Ref<engine::Button> startButton;
    std::string buttonText;
    engine::Asset<engine::Sprite> buttonIcon;
    SubTask subTask = SubTask::None;
    std::vector<AIModel> aiModels;
    float dropDelay = 0.5f;

    // Starts the task, once.
    void StartTask();
    // The start button's click: starts the task if it has not started.
    void OnButtonPressed();

    bool TaskStarted() const { return taskStarted; }
    bool IsHolding() const { return isHolding; }
    PickTaskStep CurrentPickStep() const { return pickStep; }

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(TaskMasterPro, (),
                         (cameraType, fpsPosition, fpsCamera, movePlayerToTrigger, triggerPosition,
                          isPickTask, pickObject, holdPoint, isFridgeTask, fridgeAnimator,
                          fridgeDoorBool, playerAnimator, mainAnimBool, subAnimBool, EnableObjects,
                          DisableObjects, LateEnableObjects, LateDisableObjects, fridgeOpenDelay,
                          fridgeCloseDelay, preAnimDelay, postAnimDelay, useTimeline, timeline,
                          mainCamera, subAnimators, subAnimBools, subAnimDelay, endAction,
                          nextCheckpoint, rotateOnControl, rot_value, singleUse, useButton,
                          startButton, buttonText, buttonIcon, subTask, aiModels, dropDelay,
                          StartTask, OnButtonPressed),
                         (), ())

  private:
    engine::Routine TaskRoutine();
    void SetupCamera();
    engine::Routine HandlePickTask();
    engine::Routine HandleSubTask();
    void HandleObjectControl();
    void ResetAnimations();
    void HandleEndTask();
    void RotateCamera();
    bool TimelineCamera() const;
    void SetPlayerBool(const std::string& name, bool value);
    void ShowStartButton(bool shown);
    // Names what the end action is handed to and the level lacks; walking control comes back.
    void ControlsBackInstead(const char* missing);

    engine::Ref<engine::SceneObject> originalParent;
    bool taskStarted = false;
    bool isHolding = false;
    PickTaskStep pickStep = PickTaskStep::None;
};

}  // namespace game
