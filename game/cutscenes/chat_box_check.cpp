// The checks of the dialogue box's conversations (platform/content/content_checks.hpp), and of
// what starts them in every level of the game manager's lists: the level's opening (control type
// chat), its chat task points and its StartChat checkpoints.
//
// Errors: a talk whose last line hands the player to nothing (no controls, AllowWin,
// AfterTalkCheckPoint or objecton: the box closes on a player without walking control), a level
// that starts more conversations than it has talks (the start with no talk left gives walking
// control back, and nothing is there to walk to). Under --check-content, and as warnings at a
// load, which the box copes with: a first talk of fewer than two lines (its line 0 is never
// shown), a talk without lines, talks of a mode or level the game manager does not list.
// Warnings: talks that no start of the level ever reaches.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/cutscenes/chat_box.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_checks.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference.hpp"
#include "game/tasks/task_manager.hpp"
#include "game/tasks/task_master_pro.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"

namespace game {

namespace {

using engine::SceneObject;
using engine::content::Check;

std::string TalkField(size_t m, size_t l, size_t t) {
    return fmt::format("ModeDialogue[{}].Levels[{}].talk[{}]", m, l, t);
}

// What a talk's last line hands the player to when the box closes on it.
bool HandsOn(const ChatBox::Dialogues& line) {
    return line.controls || line.AllowWin || line.AfterTalkCheckPoint ||
           (line.otherobject && line.objecton);
}

void CheckTalks(const ChatBox& box, Check& check) {
    for (size_t m = 0; m < box.ModeDialogue.size(); ++m)
        for (size_t l = 0; l < box.ModeDialogue[m].Levels.size(); ++l) {
            const auto& talks = box.ModeDialogue[m].Levels[l].talk;
            for (size_t t = 0; t < talks.size(); ++t) {
                const auto& lines = talks[t].chatNum;
                const std::string field = TalkField(m, l, t);
                if (lines.empty()) {
                    checks::Mistake(check, field + ".chatNum",
                                    "a talk without lines: its start shows nothing and gives "
                                    "walking control back");
                    continue;
                }
                if (t == 0 && lines.size() < 2)
                    checks::Mistake(
                        check, field + ".chatNum",
                        fmt::format("the first talk of a level starts at its second line (line 0 "
                                    "is never shown), and this one has {} line: give it a line 0 "
                                    "for a note and its lines after it",
                                    lines.size()));
                if (!HandsOn(lines.back()))
                    check.Error(fmt::format("{}.chatNum[{}]", field, lines.size() - 1),
                                "the last line of this talk hands the player to nothing (no "
                                "controls, AllowWin, AfterTalkCheckPoint or objecton): the box "
                                "closes on a player without walking control");
            }
        }
}

// A start of a conversation in a level.
struct Start {
    const engine::Component* component = nullptr;
    std::string field;
    std::string what;
};

// The kinds of task point that hand the player on by themselves, whose end action is not read.
bool HandsOverByKind(const TaskManager& point) {
    using Kind = TaskManager::Maintask;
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

void CollectStarts(const engine::content::CheckedScene& scene, const SceneObject& o,
                   std::vector<Start>& out) {
    for (const auto& c : o.Components()) {
        if (const auto* point = dynamic_cast<const TaskManager*>(c.get())) {
            if (point->Mtask == TaskManager::Maintask::chat)
                out.push_back({point, "Mtask", "the chat task point " + scene.PathOf(o)});
            else if (!HandsOverByKind(*point) && point->endt == TaskManager::endtask::chat)
                out.push_back({point, "endt", "the task point " + scene.PathOf(o)});
        } else if (const auto* checkpoint = dynamic_cast<const TaskMasterPro*>(c.get())) {
            if (checkpoint->endAction == TaskMasterPro::EndTaskAction::StartChat)
                out.push_back({checkpoint, "endAction", "the checkpoint " + scene.PathOf(o)});
        }
    }
    for (const auto& child : o.Children())
        CollectStarts(scene, *child, out);
}

// The dialogue box a game manager's levels play their talks on: the one beside its Reference.
const ChatBox* BoxOf(const GameManager& gm) {
    const Reference* rf = gm.RF.Get();
    return rf ? rf->Object().GetComponent<ChatBox>() : nullptr;
}

std::string Joined(const std::vector<Start>& starts) {
    std::string out;
    for (const Start& s : starts)
        out += (out.empty() ? "" : ", ") + s.what;
    return out;
}

// Every level's talks against what starts them, for the game managers whose levels talk here.
void CheckLevels(const ChatBox& box, Check& check) {
    engine::content::CheckedScene& scene = check.Scene();
    for (const GameManager* gm : scene.All<GameManager>()) {
        if (BoxOf(*gm) != &box) continue;
        const size_t modes = gm->gameModes.size();
        for (size_t m = modes; m < box.ModeDialogue.size(); ++m)
            for (const auto& level : box.ModeDialogue[m].Levels)
                if (!level.talk.empty()) {
                    checks::Mistake(check, fmt::format("ModeDialogue[{}]", m),
                                    fmt::format("talks of mode {}, and the game manager lists {} "
                                                "mode{}: they are never played",
                                                m + 1, modes, modes == 1 ? "" : "s"));
                    break;
                }
        for (size_t m = 0; m < modes; ++m) {
            const auto& records = gm->gameModes[m].levels;
            const std::vector<ChatBox::LevelNumber>* talked =
                m < box.ModeDialogue.size() ? &box.ModeDialogue[m].Levels : nullptr;
            if (talked)
                for (size_t l = records.size(); l < talked->size(); ++l)
                    if (!(*talked)[l].talk.empty())
                        checks::Mistake(
                            check, fmt::format("ModeDialogue[{}].Levels[{}]", m, l),
                            fmt::format("talks of mode {} level {}, and the mode has {} level{} "
                                        "in the game manager's list: are the entries in the "
                                        "order of the list?",
                                        m + 1, l + 1, records.size(),
                                        records.size() == 1 ? "" : "s"));
            for (size_t l = 0; l < records.size(); ++l) {
                const SceneObject* data = records[l].levelsData.Get();
                if (!data) continue;
                std::vector<Start> starts;
                if (const auto* lm = data->GetComponent<LevelManager>();
                    lm && lm->TypeofControl == LevelManager::controlsType::chat)
                    starts.push_back({lm, "TypeofControl", "the level's opening"});
                CollectStarts(scene, *data, starts);
                const size_t talks =
                    talked && l < talked->size() ? (*talked)[l].talk.size() : size_t{0};
                const std::string level = fmt::format("mode {} level {}", m + 1, l + 1);
                if (starts.size() > talks) {
                    const std::string message =
                        talks == 0 ? fmt::format(
                                         "this starts a conversation, and {} has no talk in "
                                         "{}'s ModeDialogue[{}].Levels[{}]: nothing is played "
                                         "and walking control comes back to nothing",
                                         level, scene.PathOf(box.Object()), m, l)
                                   : fmt::format(
                                         "{} has {} talk{} and {} starts of a conversation ({}): "
                                         "the last to start has no talk left to play",
                                         level, talks, talks == 1 ? "" : "s", starts.size(),
                                         Joined(starts));
                    for (const Start& s : starts)
                        check.ErrorAt(*s.component, s.field, message);
                } else if (talks > starts.size()) {
                    check.Warning(
                        fmt::format("ModeDialogue[{}].Levels[{}].talk", m, l),
                        fmt::format("{} has {} talks and {} start{} of a conversation: "
                                    "the last {} never played",
                                    level, talks, starts.size(), starts.size() == 1 ? "" : "s",
                                    talks - starts.size() == 1
                                        ? "is"
                                        : fmt::format("{} are", talks - starts.size())));
                }
            }
        }
    }
}

}  // namespace

ENGINE_REGISTER_CHECK(ChatBox, [](const ChatBox& box, Check& check) {
    CheckTalks(box, check);
    CheckLevels(box, check);
});

}  // namespace game
