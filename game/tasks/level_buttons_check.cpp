// The checks of a level's button tasks (platform/content/content_checks.hpp).
//
// Errors: a button level without tasks, the last task ending with AgainBtn (no button follows and
// nothing ends the level), a task ending with None in a level where nothing shows the next
// button, a Control task whose nextPoint holds no task point to walk into, a negative or absurd
// wait. Warnings: a Control task that switches no point on, a task with delayTwoTime off (it
// never reaches its end action by itself).
#include <fmt/format.h>

#include "game/flow/level_checks.hpp"
#include "game/flow/level_manager.hpp"
#include "game/tasks/level_buttons.hpp"
#include "game/tasks/task_manager.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/audio/audio_source.hpp"

namespace game {

namespace {

using engine::content::Check;
using Task = LevelButtons::ButtonManager;

void CheckTask(const LevelButtons& lb, size_t i, bool nextShown, Check& check) {
    const Task& t = lb.buttons[i];
    const std::string field = fmt::format("buttons[{}]", i);
    checks::CheckWait(check, field + ".nextButtonDelay", t.nextButtonDelay);
    checks::CheckWait(check, field + ".pickDrop.startDelay", t.pickDrop.startDelay);
    checks::CheckWait(check, field + ".pickDrop.duration", t.pickDrop.duration);
    checks::CheckWait(check, field + ".subData.anim2Time", t.subData.anim2Time);
    for (size_t k = 0; k < t.items.size(); ++k)
        checks::CheckWait(check, fmt::format("{}.items[{}].delayForLateItems", field, k),
                          t.items[k].delayForLateItems);
    const bool last = i + 1 == lb.buttons.size();
    switch (t.endTask) {
        case Task::EndTask::AgainBtn:
            if (last)
                check.Error(field + ".endTask",
                            "the last task ends with AgainBtn: no button follows it and nothing "
                            "ends the level (end it with LevelUp)");
            break;
        case Task::EndTask::None:
            if (!nextShown)
                check.Error(field + ".endTask",
                            "the task ends with None, and nothing in the level shows the next "
                            "button or ends the level (a task point ending with btn, a button "
                            "that calls OnButton): the level stops here");
            break;
        case Task::EndTask::Control:
            if (!t.nextPoint)
                check.Warning(field + ".nextPoint",
                              "the task gives walking control back and switches no point on: a "
                              "point that is on already must take the level on");
            else if (!checks::HoldsWalkInTask(*t.nextPoint))
                check.Error(field + ".nextPoint",
                            fmt::format("{} holds no task point to walk into: the player walks "
                                        "there and nothing happens",
                                        check.Scene().PathOf(*t.nextPoint)));
            break;
        default:
            break;
    }
    if (!t.delayTwoTime && t.task != Task::Task::TimeLine)
        check.Warning(field + ".delayTwoTime",
                      "delayTwoTime is off: the task never reaches its end action by itself");
}

}  // namespace

ENGINE_REGISTER_CHECK(LevelButtons, [](const LevelButtons& lb, Check& check) {
    const auto* lm = lb.Object().GetComponent<LevelManager>();
    if (lm && lm->TypeofControl == LevelManager::controlsType::button && lb.buttons.empty())
        check.Error("buttons",
                    "the level starts with the task button and has no task: no button ever "
                    "shows");
    const bool nextShown = checks::TakesLevelOn(lb.Object());
    for (size_t i = 0; i < lb.buttons.size(); ++i)
        CheckTask(lb, i, nextShown, check);
});

}  // namespace game
