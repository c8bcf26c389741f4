// The content checks of the level components: a small gameplay scene that passes them, and a
// table of faults, one each, with what the check reports (error or warning, the field) and
// whether only the full check (--check-content) sees it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/content/asset_registry.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_error.hpp"
#include "platform/core/world.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two modes: the first with a button level and a walking level, the second with a button level.
// A floor of 30 m with a wall at x = 3 that leaves a way round at its far end (z 10 to 15).
constexpr const char* kCatalogue = R"({"assets": [{"kind": "gameData", "name": "Catalogue",
    "gameModes": [{"modeName": "Career", "levels": {"count": 2}},
                  {"modeName": "Prank", "levels": {"count": 1}}]}]})";

// Positions in "objects" matter: helpers and faults below reach Chat, Manager, Levels and Main
// Camera as entries 4, 5, 6 and 7, so an object inserted before them shifts those indices. The
// floor's top is y = 0 and it spans x and z from -15 to 15. The cupboard fills x -8.8 to -7.2, y 0
// to 2 and z 5.2 to 6.8. Sign, at x = 6, lies beyond the wall, so it is reachable just by the way
// round.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Wall", "transform": {"position": [3, 1.5, -2.5]},
   "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 3, 25]}}]},
  {"name": "Cupboard", "transform": {"position": [-8, 1, 6]},
   "components": [{"type": "BoxCollider", "fields": {"size": [1.6, 2, 1.6]}}]},
  {"name": "Family", "children": [
    {"name": "Mother", "tag": "Player",
     "components": [{"type": "CharacterController", "fields": {"radius": 0.28, "height": 1.7}}]}]},
  {"name": "Chat", "components": [{"type": "ChatBox"}, {"type": "Reference"}]},
  {"name": "Manager", "components": [{"type": "GameManager", "fields": {
    "gameData": "Catalogue",
    "RF": "/Chat",
    "Players": ["/Family/Mother"],
    "gameModes": [
      {"modeName": "Career", "levels": [
        {"levelsData": "/Levels/Chores", "PlayerPos": "/Levels/Chores/Start"},
        {"levelsData": "/Levels/Walk", "PlayerPos": "/Levels/Walk/Start"}]},
      {"modeName": "Prank", "levels": [
        {"levelsData": "/Levels/Tea", "PlayerPos": "/Levels/Tea/Start"}]}]}}]},
  {"name": "Levels", "children": [
    {"name": "Chores", "active": false,
     "components": [
       {"type": "LevelManager", "fields": {"TypeofControl": "button"}},
       {"type": "LevelButtons", "fields": {"buttons": [{"task": "Simple", "endTask": "LevelUp"}]}},
       {"type": "ItemRequirments"}],
     "children": [{"name": "Start"}, {"name": "Spot", "transform": {"position": [-3, 0, 0]}}]},
    {"name": "Walk", "active": false,
     "components": [
       {"type": "LevelManager", "fields": {"TypeofControl": "PlayerCont"}},
       {"type": "LevelButtons"},
       {"type": "ItemRequirments"}],
     "children": [
       {"name": "Start"},
       {"name": "Point", "transform": {"position": [-2, 0, 2]},
        "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}},
          {"type": "TaskManager", "fields": {"Mtask": "none", "endt": "levelup"}}],
        "children": [{"name": "Marker", "tag": "Marker"}]},
       {"name": "Sign", "tag": "Marker", "transform": {"position": [6, 0, 0]}}]},
    {"name": "Tea", "active": false,
     "components": [
       {"type": "LevelManager", "fields": {"TypeofControl": "button"}},
       {"type": "LevelButtons", "fields": {"buttons": [{"task": "Simple", "endTask": "LevelUp"}]}},
       {"type": "ItemRequirments"}],
     "children": [{"name": "Start"}]}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [
    {"type": "Camera"},
    {"type": "RPGCamera", "fields": {"target": "/Family/Mother"}},
    {"type": "SuccessCamera", "enabled": false, "fields": {"Modes": [{"IDTarget": [
      {"dir": "back", "Target": "/Levels/Chores/Start", "View": "/Main Camera/View"}]}]}}],
   "children": [{"name": "View", "transform": {"position": [1, 1.8, -3]}}]}]})";

// The parts of the fixture a fault is made in.
json& Level(json& scene, const std::string& name) {
    // Iterates by reference and hands back a reference into the scene, so what a fault writes
    // through it lands in the document that Check later saves.
    for (json& l : scene["objects"][6]["children"])
        if (l["name"] == name) return l;
    // Throws on an unknown name, so a mistyped fault fails the test instead of leaving the scene
    // as it was.
    throw std::runtime_error("no level " + name);
}
json& Child(json& object, const std::string& name) {
    for (json& c : object["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
}
json& Fields(json& object, const std::string& type) {
    // A component written without "fields" gets a null one here, because operator[] on a mutable
    // json object inserts the missing key.
    for (json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}
json& Manager(json& scene) {
    // The fields of GameManager, found by position: object 5, first component.
    return scene["objects"][5]["components"][0]["fields"];
}
json& Task(json& scene) {
    // Chores has this single button task, so it is also the level's last one and the rules for a
    // last task apply to it.
    return Fields(Level(scene, "Chores"), "LevelButtons")["buttons"][0];
}
json& Point(json& scene) {
    return Child(Level(scene, "Walk"), "Point");
}
json& PointTask(json& scene) {
    return Fields(Point(scene), "TaskManager");
}
json& Camera(json& scene) {
    return scene["objects"][7];
}
json& Shot(json& scene) {
    // The fixture's one success shot, the record that messages call Modes[0].IDTarget[0].
    return Fields(Camera(scene), "SuccessCamera")["Modes"][0]["IDTarget"][0];
}

// Picks which list of the result is searched, so the right text at the wrong severity does not
// count.
enum class Says { Error, Warning };

// One row of the table. `make` edits freshly parsed copies of the scene and the catalogue, so rows
// cannot affect one another.
struct Fault {
    const char* name;
    std::function<void(json& scene, json& catalogue)> make;
    Says says;
    // Searched for in the error's full ToString text, so it may also take in the object path and
    // component name, as the Checkpoint row does.
    const char* message;  // a part of the message
    // A null pointer skips the field comparison, which differs from "": the empty string must
    // match an empty field.
    const char* field;    // the field it is reported at ("" for the component)
    // When true, the load check must stay silent about the fault; when false, both checks must
    // report it.
    bool fullOnly = false;
};

const std::vector<Fault>& Faults() {
    using S = Says;
    // Built once, on the first call. The lambdas capture nothing, so the same row can be applied
    // again for the second check.
    static const std::vector<Fault> faults = {
        // The catalogue against the lists.
        {"CountAboveTheList",
         [](json&, json& c) { c["assets"][0]["gameModes"][0]["levels"]["count"] = 3; }, S::Error,
         "the catalogue 'Catalogue' counts 3 levels for mode 1 'Career', and the list here has 2",
         "gameModes[0].levels"},
        {"ModeListedTwice",
         [](json&, json& c) {
             // Appends a third mode after Career and Prank, hence "modes 2 and 3": messages count
             // modes from 1, while field paths such as gameModes[0] count from 0.
             c["assets"][0]["gameModes"].push_back(
                 {{"modeName", "Prank"}, {"levels", {{"count", 1}}}});
         },
         S::Error, "lists the mode 'Prank' twice (modes 2 and 3)", "gameData"},
        {"CountBelowOne",
         [](json&, json& c) { c["assets"][0]["gameModes"][1]["levels"]["count"] = 0; }, S::Error,
         "counts 0 levels for mode 2 'Prank': a mode has one level or more", "gameData"},
        {"ListLongerThanTheCount",
         [](json&, json& c) { c["assets"][0]["gameModes"][0]["levels"]["count"] = 1; }, S::Warning,
         "the list has 2 levels for mode 1 'Career'", "gameModes[0].levels"},
        // Level records and data objects.
        {"RecordWithoutDataObject",
         [](json& s, json&) { Manager(s)["gameModes"][1]["levels"][0].erase("levelsData"); },
         S::Error, "a level record needs its level data object",
         "gameModes[1].levels[0].levelsData"},
        {"DataObjectWithoutLevelButtons",
         [](json& s, json&) { Level(s, "Tea")["components"].erase(1); }, S::Error,
         "the level data object /Levels/Tea has no LevelButtons",
         "gameModes[1].levels[0].levelsData"},
        {"RatedLevelWithoutPrompt",
         [](json& s, json&) { Manager(s)["gameModes"][1]["levels"][0]["levelRated"] = "Rated"; },
         S::Warning, "asks for a rating, and the scene has no rating prompt",
         "gameModes[1].levels[0].levelRated"},
        {"OpensWithADialogueNoOneHolds",
         [](json& s, json&) {
             // Two edits are needed: the level must open with the dialogue, and RF must be gone.
             // The ChatBox itself stays on /Chat, so the row shows that the reference is what
             // counts.
             Fields(Level(s, "Tea"), "LevelManager")["TypeofControl"] = "chat";
             Manager(s).erase("RF");
         },
         S::Error, "starts with the dialogue box, and RF names no object with a ChatBox",
         "gameModes[1].levels[0].levelsData"},
        {"StartsOffTheFloor",
         [](json& s, json&) {
             // The floor ends at 15 on both axes, so (100, 100) is far outside it. The parents
             // have no transform of their own, so this local position is also the world position.
             Child(Level(s, "Tea"), "Start")["transform"] = {{"position", {100, 0, 100}}};
         },
         S::Error, "the level starts off the walkable floor: /Levels/Tea/Start",
         "gameModes[1].levels[0].PlayerPos", true},
        // Button tasks.
        {"ButtonLevelWithoutTasks",
         [](json& s, json&) {
             // Keeps the field present as an empty list, rather than missing or null.
             Fields(Level(s, "Chores"), "LevelButtons")["buttons"] = json::array();
         },
         S::Error, "has no task: no button ever shows", "buttons"},
        {"LastTaskEndsWithAgainBtn", [](json& s, json&) { Task(s)["endTask"] = "AgainBtn"; },
         S::Error, "the last task ends with AgainBtn", "buttons[0].endTask"},
        {"NoneWithNothingToShowTheNextButton", [](json& s, json&) { Task(s)["endTask"] = "None"; },
         S::Error, "nothing in the level shows the next button", "buttons[0].endTask"},
        {"ControlToAPlaceWithoutATask",
         [](json& s, json&) {
             Task(s)["endTask"] = "Control";
             // Spot exists but has no components. The path therefore resolves, and the report is
             // about what the place holds, not about a broken reference.
             Task(s)["nextPoint"] = "/Levels/Chores/Spot";
         },
         S::Error, "/Levels/Chores/Spot holds no task point to walk into", "buttons[0].nextPoint"},
        {"NegativeWait", [](json& s, json&) { Task(s)["nextButtonDelay"] = -1; }, S::Error,
         "a wait cannot be negative", "buttons[0].nextButtonDelay"},
        {"AbsurdWait",
         [](json& s, json&) {
             Task(s)["pickDrop"] = {{"duration", 1e6}};
         },
         S::Error, "longer than any task waits", "buttons[0].pickDrop.duration"},
        // Task points.
        {"PointWithoutTrigger", [](json& s, json&) { Point(s)["components"].erase(0); }, S::Error,
         "a task point needs a trigger collider", ""},
        {"ZeroSizeTrigger",
         [](json& s, json&) {
             // The collider remains a trigger and just loses its width, which separates this row
             // from PointWithoutTrigger.
             Fields(Point(s), "BoxCollider")["size"] = {0, 2, 2};
         },
         S::Error, "has no size (0 x 2 x 2 m)", ""},
        {"EndThatGivesNothingBack",
         [](json& s, json&) {
             // A real task is needed here: with Mtask left at none, an end of none is the
             // different fault of the next row, reported at Mtask.
             PointTask(s)["Mtask"] = "simpletask";
             PointTask(s)["endt"] = "none";
         },
         S::Error, "the task ends with none, and nothing in the level takes it on", "endt"},
        {"PointWithNoTaskAndNoEnd", [](json& s, json&) { PointTask(s)["endt"] = "none"; }, S::Error,
         "a task point with no task (Mtask none) and no end", "Mtask"},
        {"ChatEndWithoutADialogueBox",
         [](json& s, json&) {
             PointTask(s)["endt"] = "chat";
             // Component 0 of Chat is the ChatBox. It has to go as well, since the chat end is at
             // fault just when the scene has no dialogue box to show it.
             s["objects"][4]["components"].erase(0);
         },
         S::Error, "the task ends in a dialogue, and the scene has no ChatBox", "endt"},
        {"NextPointWithoutATask",
         [](json& s, json&) {
             PointTask(s)["endt"] = "control";
             // Sign is a marker with no TaskManager, so the reference resolves to an object that
             // has no task to walk into.
             PointTask(s)["NextPoint"] = "/Levels/Walk/Sign";
         },
         S::Error, "/Levels/Walk/Sign holds no task point to walk into", "NextPoint"},
        {"NegativeTaskTime",
         [](json& s, json&) {
             PointTask(s)["stask"] = {{"time", -2}};
         },
         S::Error, "a wait cannot be negative", "stask.time"},
        // Where the player can walk, under the full check.
        {"PointInACupboard",
         [](json& s, json&) {
             Point(s)["transform"] = {{"position", {-8, 0.2, 6}}};
             // Shrunk to fit inside the cupboard: at x = -8 the trigger now spans -8.5 to -7.5,
             // within -8.8 to -7.2. The fixture's 2 m trigger would span -9 to -7 and stick out
             // where the player might touch it.
             Fields(Point(s), "BoxCollider")["size"] = {1, 1, 1};
         },
         S::Error,
         "the player cannot walk into this task point from PlayerPos /Levels/Walk/Start of mode 1 "
         "level 2: it stands in /Cupboard (BoxCollider); the nearest place she can reach is",
         "", true},
        {"CheckpointInACupboard",
         [](json& s, json&) {
             // Adds a separate object and leaves Point valid, so the message has to name Gate and
             // its Checkpoint. In these nested braces, a list made up of pairs that start with a
             // string becomes a json object; other lists become arrays.
             Level(s, "Walk")["children"].push_back(
                 {{"name", "Gate"},
                  {"transform", {{"position", {-8, 0.2, 6}}}},
                  {"components",
                   {{{"type", "BoxCollider"},
                     {"fields", {{"isTrigger", true}, {"center", {0, 1, 0}}}}},
                    {{"type", "Checkpoint"}}}}});
         },
         S::Error,
         "object /Levels/Walk/Gate, component Checkpoint: the player cannot walk into this task "
         "point",
         "", true},
        {"PointThroughAWall",
         [](json& s, json&) {
             // The 2 m trigger now spans x 1.8 to 3.8 and the wall x 2.9 to 3.1, so it sticks out
             // on both sides.
             Point(s)["transform"] = {{"position", {2.8, 0, 0}}};
         },
         S::Error, "its trigger reaches through /Wall to", "", true},
        // Where the cameras start, under the full check.
        {"OrbitCameraStartsInACupboard",
         [](json& s, json&) {
             // With the start unturned, 4 m behind z = 10 is z = 6, and the 0.6 m sideways offset
             // gives x = -7.4. At height 1.2 that point is inside the cupboard.
             Child(Level(s, "Chores"), "Start")["transform"] = {{"position", {-8, 0, 10}}};
         },
         S::Error,
         "mode 1 level 1: the orbit camera starts at (-7.40, 1.20, 6.00), 4 m behind the player "
         "at /Levels/Chores/Start turned by the start pose /Levels/Chores/Start's heading, and "
         "stands inside /Cupboard",
         "modeRotations", true},
        {"OrbitCameraStartsBehindAWall",
         [](json& s, json&) {
             Child(Level(s, "Tea"), "Start")["transform"] = {{"position", {2.5, 0, 0}}};
             // The empty first entry holds mode 1's place, so 270 lands at modeRotations[1], for
             // mode 2 level 1. A heading of 270 faces -x, so 4 m behind x = 2.5 is x = 6.5, with
             // the wall at x = 3 between camera and player.
             Fields(Camera(s), "RPGCamera")["modeRotations"] = {{{"levelRotations", json::array()}},
                                                                {{"levelRotations", {270}}}};
         },
         S::Error,
         "mode 2 level 1: the orbit camera starts at (6.50, 1.20, 0.60), 4 m behind the player at "
         "/Levels/Tea/Start turned by modeRotations[1].levelRotations[0], and sees the player "
         "through /Wall",
         "modeRotations", true},
        {"SuccessViewInACupboard",
         [](json& s, json&) {
             // View is a child of the camera, which has no transform, so this is the world
             // position of the cupboard's centre.
             Child(Camera(s), "View")["transform"] = {{"position", {-8, 1, 6}}};
         },
         S::Error,
         "mode 1 level 1: the success shot starts at /Main Camera/View ((-8.00, 1.00, 6.00)), and "
         "stands inside /Cupboard",
         "Modes[0].IDTarget[0].View", true},
        {"SuccessViewWithoutItsPlayer", [](json& s, json&) { Shot(s).erase("Target"); }, S::Error,
         "the shot has a View and no Target", "Modes[0].IDTarget[0].Target", true},
        {"MarkerOutOfReach",
         [](json& s, json&) {
             // The floor ends at x = 15, so nothing walkable lies under x = 40.
             Child(Level(s, "Walk"), "Sign")["transform"] = {{"position", {40, 0, 0}}};
         },
         S::Error,
         "object /Levels/Walk/Sign: the player cannot walk to this marker from PlayerPos "
         "/Levels/Walk/Start of mode 1 level 2: it stands where there is no walkable floor",
         nullptr, true},
    };
    return faults;
}

// Each check gets its own world and runs on a real scene file in a temporary directory that
// belongs to one test.
class LevelChecks : public ::testing::Test {
  protected:
    // Checks the fixture with `fault` made in it.
    engine::content::SceneCheckResult Check(const Fault* fault, bool full) {
        // Parsed anew on each call, so edits from an earlier fault are gone.
        json scene = json::parse(kScene);
        json catalogue = json::parse(kCatalogue);
        // Must come before the scene is saved and the catalogue is loaded, or the edits would not
        // reach the check.
        if (fault) fault->make(scene, catalogue);
        fs::create_directories(dir_);
        const fs::path file = dir_ / "Main.json";
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before CheckSceneFile reads it. Opening it also truncates the file of the previous
        // check, which has the same path.
        std::ofstream(file) << scene.dump(1);
        engine::WorldOptions options;
        options.logToStderr = false;
        engine::World world(options);
        // Loaded before the scene, whose gameData field names this catalogue.
        const auto assetErrors = engine::content::LoadAssetText(world, catalogue.dump());
        // Even a faulty catalogue, such as one with a count of 0, has to load without errors here;
        // its fault is expected from the scene check. EXPECT is used because gtest's ASSERT macros
        // need a function that returns void.
        EXPECT_TRUE(assetErrors.empty()) << engine::content::FormatErrors(assetErrors);
        return engine::content::CheckSceneFile(world, file, full);
    }
    ~LevelChecks() override {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static inline int made_ = 0;
    // The process id separates test runs going on at the same time, and the counter separates
    // fixtures within one process.
    fs::path dir_ = fs::temp_directory_path() / ("hw-level-checks-" + std::to_string(::getpid()) +
                                                 "-" + std::to_string(made_++));
};

// The baseline for the table: since the untouched fixture gives no error or warning under the full
// check, a report in the other test comes from the fault made there.
TEST_F(LevelChecks, TheFixturePassesEveryCheck) {
    const auto result = Check(nullptr, true);
    EXPECT_TRUE(result.errors.empty()) << engine::content::FormatErrors(result.errors);
    EXPECT_TRUE(result.warnings.empty()) << engine::content::FormatErrors(result.warnings);
}

TEST_F(LevelChecks, EachFaultIsReportedAtItsField) {
    for (const Fault& fault : Faults()) {
        SCOPED_TRACE(fault.name);
        for (const bool full : {true, false}) {
            const auto result = Check(&fault, full);
            // Searches one list by severity; further reports that a fault causes do not fail the
            // test.
            const auto& found = fault.says == Says::Error ? result.errors : result.warnings;
            bool seen = false;
            // Does not stop at the first match, so each matching report is also checked for the
            // scene file's name.
            for (const engine::content::ContentError& e : found)
                if (e.ToString().find(fault.message) != std::string::npos &&
                    (!fault.field || e.field == fault.field)) {
                    seen = true;
                    EXPECT_NE(e.file.find("Main.json"), std::string::npos) << e.ToString();
                }
            // For example, MarkerOutOfReach has fullOnly set: true is expected under the full
            // check and false under the load check, so reporting it too early fails as well.
            const bool expected = full || !fault.fullOnly;
            // Prints both lists, so a message that turned up at the other severity or at another
            // field can be seen in the failure output.
            EXPECT_EQ(seen, expected) << (full ? "full check" : "load") << ": "
                                      << engine::content::FormatErrors(result.errors)
                                      << engine::content::FormatErrors(result.warnings);
        }
    }
}

}  // namespace
