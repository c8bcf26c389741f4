// The checks of GameManager's authored values (platform/content/content_checks.hpp): the level
// catalogue against the scene's level lists, and every level record with its data object. The
// gameplay scene holds every level, so these are the checks of the whole game.
//
// Errors: a catalogue count above its mode's list (the level asked for could not start), a mode
// listed twice, a count below 1, more modes than progress is saved for, a record without its
// data object, a data object without its LevelManager, LevelButtons or ItemRequirments, a level
// without its player character, a level that opens with the dialogue box where RF names none;
// under the full check, a start off the walkable floor. Warnings: a list longer than its
// count (the levels past it are never offered), mode names that disagree, no catalogue, a rated
// level in a scene without the rating prompt, a record without a start pose.
#include <map>

#include <fmt/format.h>

#include "game/cutscenes/chat_box.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_checks.hpp"
#include "game/tasks/item_requirments.hpp"
#include "platform/nav/static_nav_mesh.hpp"

namespace game {

namespace {

using engine::SceneObject;
using engine::content::Check;
using LevelPlayer = GameManager::levels::LevelPlayer;

// The modes whose progress the preference store keeps ("CareerMode", "PrankMode", "FamilyMode").
constexpr size_t kSavedModes = 3;

// The index counts from zero and the label from one: index 0 with the name CareerMode gives "mode
// 1 'CareerMode'", and an empty name gives "mode 1". Callers that print the name themselves pass
// an empty one, so that it does not appear twice.
std::string ModeLabel(size_t index, const std::string& name) {
    return name.empty() ? fmt::format("mode {}", index + 1)
                        : fmt::format("mode {} '{}'", index + 1, name);
}

// Pairs the catalogue with the scene's lists by position: mode m of one is held against mode m of
// the other, whatever their names. The names serve as a second opinion on that order.
void CheckCatalogue(const GameManager& gm, Check& check) {
    const GameData* data = gm.gameData.Get();
    if (!data) {
        check.Warning("gameData",
                      "no level catalogue: the selection screen has no levels to offer, and the "
                      "game counts the lists instead");
        // Without a catalogue there is nothing to compare the lists with. The records are still
        // looked at, since CheckLevels is called on its own.
        return;
    }
    const std::string& catalogue = data->name;
    if (data->gameModes.size() > kSavedModes)
        check.Error("gameData",
                    fmt::format("the catalogue '{}' has {} modes, and the game keeps the progress "
                                "of {}: the modes past them could never be unlocked",
                                catalogue, data->gameModes.size(), kSavedModes));
    // Holds the index at which each name was first seen. emplace leaves an existing entry alone,
    // so a third listing is also reported against the first one. Unnamed modes stay out, or two of
    // them would count as a repeat.
    std::map<std::string, size_t> named;
    for (size_t m = 0; m < data->gameModes.size(); ++m) {
        const GameMode& mode = data->gameModes[m];
        const std::string label = ModeLabel(m, mode.modeName);
        if (!mode.modeName.empty())
            if (auto [it, fresh] = named.emplace(mode.modeName, m); !fresh)
                check.Error("gameData",
                            fmt::format("the catalogue '{}' lists the mode '{}' twice (modes {} "
                                        "and {}): each mode is listed once, in mode order",
                                        catalogue, mode.modeName, it->second + 1, m + 1));
        // Signed, so that a negative count is caught as well as zero. Such a count gets this one
        // error: it cannot exceed a length of zero or more, and the warning for a longer list asks
        // for a count of at least 1.
        const int count = mode.levels.count;
        if (count < 1)
            check.Error("gameData", fmt::format("the catalogue '{}' counts {} levels for {}: a "
                                                "mode has one level or more",
                                                catalogue, count, label));
        // The catalogue may have more modes than the scene has lists. The length is then 0, so a
        // count of 1 or more becomes an error on gameModes as a whole, there being no element m to
        // name. The indexing below relies on this flag being tested first.
        const bool listed = m < gm.gameModes.size();
        const int length = listed ? static_cast<int>(gm.gameModes[m].levels.size()) : 0;
        const std::string field = listed ? fmt::format("gameModes[{}].levels", m) : "gameModes";
        // A count of 12 over a list of 10 is an error, because levels 11 and 12 would be offered
        // and have no record. A count of 10 over a list of 12 is a warning that the last 2 are
        // never offered. Equal numbers pass in silence.
        if (count > length)
            check.Error(field,
                        fmt::format("the catalogue '{}' counts {} levels for {}, and the list "
                                    "here has {}: the levels past {} could not start",
                                    catalogue, count, label, length, length));
        else if (count >= 1 && length > count)
            check.Warning(field,
                          fmt::format("the list has {} levels for {}, and the catalogue '{}' "
                                      "counts {}: the last {} are never offered",
                                      length, label, catalogue, count, length - count));
        // Two names are needed to disagree, so a mode left unnamed on either side is passed over.
        if (listed && !mode.modeName.empty() && !gm.gameModes[m].modeName.empty() &&
            mode.modeName != gm.gameModes[m].modeName)
            check.Warning(
                fmt::format("gameModes[{}].modeName", m),
                fmt::format("the list names {} '{}', the catalogue '{}' names it '{}': "
                            "are the modes in the same order?",
                            ModeLabel(m, ""), gm.gameModes[m].modeName, catalogue, mode.modeName));
    }
    // The loop above runs over the catalogue's modes, so lists beyond its end are first noticed
    // here.
    if (gm.gameModes.size() > data->gameModes.size())
        check.Warning("gameModes",
                      fmt::format("the lists have {} modes, and the catalogue '{}' "
                                  "counts {}: the modes past them are never offered",
                                  gm.gameModes.size(), catalogue, data->gameModes.size()));
    // The same search for repeats among the scene's own lists, which may carry names the catalogue
    // does not.
    std::map<std::string, size_t> lists;
    for (size_t m = 0; m < gm.gameModes.size(); ++m)
        if (const std::string& name = gm.gameModes[m].modeName; !name.empty())
            if (auto [it, fresh] = lists.emplace(name, m); !fresh)
                check.Error(fmt::format("gameModes[{}].modeName", m),
                            fmt::format("the mode '{}' is listed twice (lists {} and {})", name,
                                        it->second + 1, m + 1));
}

// What the level's opening hands the player to.
void CheckOpening(const GameManager& gm, const SceneObject& data, const std::string& field,
                  Check& check) {
    // A missing LevelManager is passed over here, because CheckLevels has already reported it for
    // the same object.
    const auto* lm = data.GetComponent<LevelManager>();
    if (lm && lm->TypeofControl == LevelManager::controlsType::chat) {
        const Reference* rf = gm.RF.Get();
        if (!rf || !rf->Object().GetComponent<ChatBox>())
            check.Error(field, fmt::format("the level {} starts with the dialogue box, and RF "
                                           "names no object with a ChatBox",
                                           check.Scene().PathOf(data)));
    }
}

// Under the full check: the start pose on the walkable floor.
void CheckStart(const GameManager::levels& record, const std::string& field, Check& check) {
    // A car does not start on the walkable floor. StartOf also gives nothing for a car level, so
    // without this return each one would be taken below for a start off the floor.
    if (record.levelPlayer == LevelPlayer::CarPlayer) return;
    const SceneObject* pose = record.PlayerPos.Get();
    const SceneObject* data = record.levelsData.Get();
    // CheckLevels reports both of these itself, as an error for the data and a warning for the
    // pose.
    if (!pose || !data) return;
    engine::content::CheckedScene& scene = check.Scene();
    // StartOf finds the level from its data object and accepts a pose close enough to the mesh.
    // With the car and the missing pose ruled out above, an empty result here means that the pose
    // is too far from the floor.
    if (checks::StartOf(scene, *data)) return;
    const glm::vec3 at = pose->GetTransform().Position();
    const engine::StaticNavMesh& mesh = scene.NavMesh(data);
    if (!mesh.HasMesh()) return;  // said by the navigation check
    const auto near = mesh.Nearest(at);
    // The probe is half a metre above the pose, the height StandsIn uses too, so that it looks for
    // what surrounds the player and not for the ground under her feet. The data object is passed
    // along so that the level's own colliders are asked about.
    const engine::Collider* in = scene.ColliderAt(at + glm::vec3(0, 0.5f, 0), data);
    check.Error(field + ".PlayerPos",
                fmt::format("the level starts off the walkable floor: {} {}{}", scene.PathOf(*pose),
                            in ? fmt::format("stands in {} ({})", scene.PathOf(in->Object()),
                                             in->TypeName())
                               : std::string("stands where there is no walkable floor"),
                            near ? fmt::format("; the nearest walkable place is ({:.1f}, {:.1f}, "
                                               "{:.1f})",
                                               near->x, near->y, near->z)
                                 : std::string()));
}

// Goes through the records of all modes and reports each fault on the field that causes it. One
// fault does not stop the others from being looked for, so a single run can list several for the
// same level.
void CheckLevels(const GameManager& gm, Check& check) {
    // Maps each data object to the field of the first record that uses it, which the warning about
    // a shared object then names.
    std::map<const SceneObject*, std::string> used;
    for (size_t m = 0; m < gm.gameModes.size(); ++m)
        for (size_t l = 0; l < gm.gameModes[m].levels.size(); ++l) {
            const GameManager::levels& record = gm.gameModes[m].levels[l];
            // The path of the record, such as gameModes[0].levels[2], counted from zero as the
            // lists are. The checks below add the member's name to it.
            const std::string field = fmt::format("gameModes[{}].levels[{}]", m, l);
            const SceneObject* data = record.levelsData.Get();
            // Everything that needs the data object is in the else branch. The player, the pose
            // and the rating belong to the record and are checked either way.
            if (!data) {
                check.Error(field + ".levelsData",
                            "a level record needs its level data object: the level could not "
                            "start");
            } else {
                const std::string path = check.Scene().PathOf(*data);
                // The three components are asked for one by one, so an object that lacks them all
                // gives three errors.
                if (!data->GetComponent<LevelManager>())
                    check.Error(field + ".levelsData",
                                fmt::format("the level data object {} has no LevelManager: the "
                                            "level could not start",
                                            path));
                if (!data->GetComponent<LevelButtons>())
                    check.Error(field + ".levelsData",
                                fmt::format("the level data object {} has no LevelButtons: the "
                                            "level could not start",
                                            path));
                if (!data->GetComponent<ItemRequirments>())
                    check.Error(field + ".levelsData",
                                fmt::format("the level data object {} has no ItemRequirments: "
                                            "the level could not start",
                                            path));
                if (auto [it, fresh] = used.emplace(data, field); !fresh)
                    check.Warning(field + ".levelsData",
                                  fmt::format("{} is the data object of {} too: both records "
                                              "play one level",
                                              path, it->second));
                CheckOpening(gm, *data, field + ".levelsData", check);
            }
            // The enum's value is the index into Players, as in StartOf. The cast makes a negative
            // value very large, so the one range test catches both ends, and it has to come before
            // the element is read.
            const size_t player = static_cast<size_t>(record.levelPlayer);
            if (player >= gm.Players.size() || !gm.Players[player])
                check.Error(field + ".levelPlayer",
                            fmt::format("Players has no character {} for this level's player: the "
                                        "level has no one to play",
                                        player));
            // A warning, because the level has a start all the same: StartOf falls back on the
            // character's own position too.
            if (!record.PlayerPos)
                check.Warning(field + ".PlayerPos",
                              "no start pose: the player starts wherever the character stands in "
                              "the scene");
            if (record.levelRated == GameManager::levels::LevelRated::Rated && !gm.RateUs)
                check.Warning(field + ".levelRated",
                              "the level asks for a rating, and the scene has no rating prompt "
                              "(RateUs): its success panel shows at once");
            if (check.Full()) CheckStart(record, field, check);
        }
}

}  // namespace

// The two parts share no state and could run in either order. The catalogue goes first so that its
// messages stand above those of the single levels.
ENGINE_REGISTER_CHECK(GameManager, [](const GameManager& gm, Check& check) {
    CheckCatalogue(gm, check);
    CheckLevels(gm, check);
});

}  // namespace game
