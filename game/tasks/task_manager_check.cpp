// The checks of a task point's authored values (platform/content/content_checks.hpp).
//
// Errors: a point the player can never set off (no trigger collider, a switched-off or sizeless
// one), a task that never ends (an end action that gives walking control to no one, an otherModel
// task whose sub-task has no end), an end in a dialogue in a scene without the dialogue box, a
// NextPoint with no task point to walk into after an end that leaves the player walking, a
// negative or absurd wait; under the full check, a point that cannot be walked into from the
// level's start, and one whose trigger reaches through a wall. Warnings: an objectonly task that
// switches nothing on.
#include <fmt/format.h>

#include "game/cutscenes/chat_box.hpp"
#include "game/flow/level_checks.hpp"
#include "game/tasks/task_manager.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"

namespace game {

namespace {

using engine::content::Check;
using Kind = TaskManager::Maintask;
using End = TaskManager::endtask;

// The kinds that hand the player on by themselves and have no end action.
bool HandsOver(const TaskManager& point) {
    switch (point.Mtask) {
        case Kind::chat:
        case Kind::button:
        case Kind::objectonly:
        case Kind::lastCutscene:
        case Kind::middleCutscene:
            return true;
        default:
            return point.carleave;
    }
}

const engine::Collider* TriggerOf(const engine::SceneObject& o) {
    for (const engine::Collider* c : o.GetComponents<engine::Collider>())
        if (c->isTrigger && !dynamic_cast<const engine::CharacterController*>(c)) return c;
    return nullptr;
}

void CheckEnd(const TaskManager& point, Check& check) {
    if (point.Mtask == Kind::none && !point.carleave && point.endt == End::none)
        check.Error("Mtask",
                    "a task point with no task (Mtask none) and no end (endt none): it takes "
                    "walking control away and gives nothing back");
    else if (!HandsOver(point) && point.endt == End::none &&
             !checks::TakesLevelOn(checks::LevelTree(check.Scene(), point.Object())))
        check.Error("endt",
                    "the task ends with none, and nothing in the level takes it on (a button "
                    "that gives walking control back or ends the level): walking control is "
                    "taken away for good");
    if (point.Mtask == Kind::otherModel && point.subt != TaskManager::subtask::none &&
        point.subt != TaskManager::subtask::otherAi)
        check.Error("subt",
                    "an otherModel task with this sub-task has no end: the point stays and "
                    "nothing follows it (use none or otherAi)");
    if (point.Mtask == Kind::objectonly && !point.stask.otherobject)
        check.Warning("stask.otherobject",
                      "an objectonly task that switches nothing on: walking control comes back "
                      "and nothing else happens");
    const bool chats = point.Mtask == Kind::chat || (!HandsOver(point) && point.endt == End::chat);
    if (chats) {
        const char* field = point.Mtask == Kind::chat ? "Mtask" : "endt";
        if (check.Scene().All<ChatBox>().empty())
            check.Error(field, "the task ends in a dialogue, and the scene has no ChatBox");
    }
    // After control comes back the player looks for the next place to go.
    const bool walksOn = !HandsOver(point) && point.endt == End::control;
    if (walksOn && !point.noPoint && point.NextPoint && !checks::HoldsWalkInTask(*point.NextPoint))
        check.Error("NextPoint",
                    fmt::format("{} holds no task point to walk into: the player walks there and "
                                "nothing happens",
                                check.Scene().PathOf(*point.NextPoint)));
}

}  // namespace

ENGINE_REGISTER_CHECK(TaskManager, [](const TaskManager& point, Check& check) {
    CheckEnd(point, check);
    checks::CheckWait(check, "SC_Dealy", point.SC_Dealy);
    checks::CheckWait(check, "stask.time", point.stask.time);
    checks::CheckWait(check, "picDroptask.startdelay", point.picDroptask.startdelay);
    checks::CheckWait(check, "picDroptask.Delay", point.picDroptask.Delay);

    const engine::Collider* trigger = TriggerOf(point.Object());
    if (!trigger) {
        check.Error("",
                    "a task point needs a trigger collider (isTrigger) on its object: the "
                    "player can never set it off");
        return;
    }
    if (!trigger->Enabled()) {
        check.ErrorAt(*trigger, "",
                      "the trigger of this task point is switched off: the player can never set "
                      "it off");
        return;
    }
    const engine::OrientedBox box = trigger->WorldBox();
    const glm::vec3 size = box.halfExtents * 2.0f;
    if (size.x <= 0.01f || size.y <= 0.01f || size.z <= 0.01f) {
        check.ErrorAt(*trigger, "",
                      fmt::format("the trigger of this task point has no size ({:g} x {:g} x "
                                  "{:g} m): the player can never set it off",
                                  size.x, size.y, size.z));
        return;
    }
    checks::CheckReachable(check, &point, point.Object(), &box);
});

}  // namespace game
