// The checks of the two checkpoints (platform/content/content_checks.hpp): the task checkpoint
// TaskMasterPro and the waypoint Checkpoint. (Reaching their triggers from the level's start is
// checked with the level's markers, level_checks.cpp.)
//
// Errors: a checkpoint that can never start (one walked into without a trigger collider, or with
// a switched-off or sizeless one; a button checkpoint without its button), an end that shows the
// next task button of a level without button tasks, a next checkpoint that holds nothing to walk
// into or tap, a negative or absurd wait. Under --check-content, and as warnings at a load, where
// the level still goes on: a pick without its item or hold point, a NextCheckpoint end or a
// waypoint that switches no next checkpoint on.
#include <fmt/format.h>

#include "game/flow/level_checks.hpp"
#include "game/tasks/checkpoint.hpp"
#include "game/tasks/level_buttons.hpp"
#include "game/tasks/task_master_pro.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"

namespace game {

namespace {

using engine::SceneObject;
using engine::content::Check;

// A checkpoint that the player walks into: its trigger collider, enabled and with a size.
void CheckTrigger(const SceneObject& object, const char* what, Check& check) {
    const engine::Collider* trigger = nullptr;
    for (const engine::Collider* c : object.GetComponents<engine::Collider>())
        if (c->isTrigger && !dynamic_cast<const engine::CharacterController*>(c)) {
            trigger = c;
            break;
        }
    if (!trigger) {
        check.Error("", fmt::format("{} needs a trigger collider (isTrigger) on its object: the "
                                    "player can never set it off",
                                    what));
        return;
    }
    if (!trigger->Enabled()) {
        check.ErrorAt(*trigger, "",
                      fmt::format("the trigger of {} is switched off: the player can never set "
                                  "it off",
                                  what));
        return;
    }
    const glm::vec3 size = trigger->WorldBox().halfExtents * 2.0f;
    if (size.x <= 0.01f || size.y <= 0.01f || size.z <= 0.01f)
        check.ErrorAt(*trigger, "",
                      fmt::format("the trigger of {} has no size ({:g} x {:g} x {:g} m): the "
                                  "player can never set it off",
                                  what, size.x, size.y, size.z));
}

// Whether something the player can start lies in `next`: a task point, a checkpoint (walked
// into or with its button) or a waypoint.
void CheckNext(const SceneObject& next, const char* field, Check& check) {
    if (!checks::HoldsWalkInTask(next))
        check.Error(field, fmt::format("{} holds no checkpoint or task point: the player walks on "
                                       "and nothing happens",
                                       check.Scene().PathOf(next)));
}

void CheckTaskMasterPro(const TaskMasterPro& cp, Check& check) {
    using End = TaskMasterPro::EndTaskAction;
    if (cp.useButton) {
        if (!cp.startButton)
            check.Error("startButton",
                        "the checkpoint starts from its button (useButton), and startButton names "
                        "none: it can never start (the HUD's is /Canvas/StartTask)");
    } else {
        CheckTrigger(cp.Object(), "a checkpoint that the player walks into", check);
    }
    if (cp.isPickTask) {
        if (!cp.pickObject)
            checks::Mistake(check, "pickObject",
                            "a pick task (isPickTask) without its item: the player reaches for "
                            "nothing");
        if (!cp.holdPoint)
            checks::Mistake(check, "holdPoint",
                            "a pick task (isPickTask) without its hold point (a hand): the item "
                            "stays where it is");
    }
    switch (cp.endAction) {
        case End::NextCheckpoint:
            if (!cp.nextCheckpoint)
                checks::Mistake(check, "nextCheckpoint",
                                "the end action NextCheckpoint names no nextCheckpoint: walking "
                                "control comes back and no checkpoint follows (end the chain "
                                "with ControlOn or LevelUp)");
            else
                CheckNext(*cp.nextCheckpoint, "nextCheckpoint", check);
            break;
        case End::TriggerButton: {
            const SceneObject& level = checks::LevelTree(check.Scene(), cp.Object());
            const auto* lb = level.GetComponent<LevelButtons>();
            if (!lb || lb->buttons.empty())
                check.Error("endAction",
                            fmt::format("the end action TriggerButton shows the level's next task "
                                        "button, and {} has no button tasks: no button shows",
                                        check.Scene().PathOf(level)));
            break;
        }
        default:
            break;
    }
    checks::CheckWait(check, "fridgeOpenDelay", cp.fridgeOpenDelay);
    checks::CheckWait(check, "fridgeCloseDelay", cp.fridgeCloseDelay);
    checks::CheckWait(check, "preAnimDelay", cp.preAnimDelay);
    checks::CheckWait(check, "postAnimDelay", cp.postAnimDelay);
    checks::CheckWait(check, "subAnimDelay", cp.subAnimDelay);
    checks::CheckWait(check, "dropDelay", cp.dropDelay);
}

void CheckWaypoint(const Checkpoint& point, Check& check) {
    CheckTrigger(point.Object(), "a waypoint", check);
    if (point.NoPoint) return;
    if (!point.nextCheckpoint)
        checks::Mistake(check, "nextCheckpoint",
                        "the waypoint switches on no nextCheckpoint and NoPoint is off: set "
                        "NoPoint to end a chain of waypoints");
    else
        CheckNext(*point.nextCheckpoint, "nextCheckpoint", check);
}

}  // namespace

ENGINE_REGISTER_CHECK(TaskMasterPro, CheckTaskMasterPro);
ENGINE_REGISTER_CHECK(Checkpoint, CheckWaypoint);

}  // namespace game
