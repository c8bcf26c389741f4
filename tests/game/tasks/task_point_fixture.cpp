/*
 * Builds a small walking level as JSON, registers it as a loadable scene and gives the task-point
 * tests helpers to play it and look at it. The JSON is an editable member: a test changes it
 * through LevelObject() or Point(), and Begin() then loads it and brings the player to walking
 * control. WalkIn() and WalkInAndRecord() drive the player by the vertical input axis and take the
 * loss of the walking controls as the sign that a point fired. The edits reach the JSON by fixed
 * array positions, so the order in BuildScene() is part of the contract.
 */
#include "task_point_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/characters/player_move.hpp"
#include "game/cutscenes/chat_box.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "support/scene_json.hpp"

using nlohmann::json;

namespace tasks_test {

namespace {

using testing_support::At;
using testing_support::Comp;
using testing_support::Obj;

// The scene refers to these assets by name: Poses is the controller put on each object that
// Poses() decorates, and Show is the 2 s timeline of both LastCut and MidCut. A test that sets or
// reads an animation bool takes its name from this one parameter list.
const char* const kAssets = R"({"assets": [
  {"kind": "animationController", "name": "Poses",
   "parameters": [{"name": "on", "type": "bool"}, {"name": "Pick", "type": "bool"},
                  {"name": "Hold", "type": "bool"}, {"name": "Hold2", "type": "bool"},
                  {"name": "Work", "type": "bool"}, {"name": "Wave", "type": "bool"},
                  {"name": "Nod", "type": "bool"}, {"name": "walk", "type": "bool"},
                  {"name": "run", "type": "bool"}],
   "states": [{"name": "Idle", "length": 1, "loop": true}]},
  {"kind": "sprite", "name": "TaskIcon", "size": [64, 64]},
  {"kind": "audioClip", "name": "Chime", "length": 0.2},
  {"kind": "audioClip", "name": "Pop", "length": 0.2},
  {"kind": "audioClip", "name": "Thud", "length": 0.2},
  {"kind": "timeline", "name": "Show", "duration": 2, "wrap": "none"}
]})";

json Poses() {
    return Comp("AnimationController", {{"controller", "Poses"}});
}
// A UI element is an object whose first component is a RectTransform, with the components in
// `more` following in their given order.
json Ui(const std::string& name, json more = json::array(), json children = json::array(),
        bool active = true) {
    json components = {Comp("RectTransform")};
    for (auto& c : more)
        components.push_back(c);
    return Obj(name, components, std::move(children), active);
}
// The collider, agent and NavMeshTest are written as disabled, so a walker stands still unless a
// test removes their "enabled" keys before loading, as the walk-to test does.
json Walker(const std::string& name, std::vector<float> at) {
    return At(Obj(name, {Poses(), Comp("CharacterController", {{"center", {0, 1, 0}}}, false),
                         Comp("NavMeshAgent", json::object(), false),
                         Comp("NavMeshTest", json::object(), false)}),
              at);
}

// The top-level order matters: LevelObject() expects the level at index 7, and tests reach the
// GameManager at index 0. Inside the level the point must stay the second child, with its collider
// first and its task component second. New objects belong after the existing ones, or those
// indices must change with them.
json BuildScene() {
    // The fields name scene objects by absolute path, so an object renamed or moved further down
    // needs its path changed here too. In these brace lists nlohmann turns a list of pairs that
    // each begin with a string into an object and anything else into an array. That is why
    // gameModes has an extra brace level: it is an array of one mode holding an array of one
    // level.
    json manager = {
        {"isTesting", true},
        {"gameModes",
         {{{"modeName", "Career"},
           {"levels",
            {{{"levelsData", "/Level"}, {"LevelsIns", ""}, {"PlayerPos", "/Level/Start"}}}}}}},
        {"Players", {"/Players/Wife"}},
        {"MainCamera", "/MainCamera"},
        {"DrivingCamera", "/DrivingCamera"},
        {"Controls", "/UI/Controls"},
        {"Joystick", "/UI/Joystick"},
        {"sprint", "/UI/Sprint"},
        {"PlayModeGUI", {"/UI/Hud"}},
        {"f_Image", "/UI/Fade"},
        {"StatementText", "/UI/Instruction/Statement"},
        {"OkButton", "/UI/Instruction/Ok"},
        {"Instruction", "/UI/Instruction"},
        {"MainCanvas", "/UI"},
        {"DrivingCanvas", "/UI/Driving"},
        {"Map", "/UI/Map"},
        {"Win", "/UI/Win"},
        {"RF", "/Dialogue"},
        {"SKipBox", "/UI/SkipBox"},
        {"SkipButton", "/UI/SkipButton"},
        {"TaskPerfrome", "/UI/TaskPanel/TaskButton"},
        {"TasProPar", "/UI/TaskPanel"},
        {"Textshow", "/UI/TaskPanel/Caption"},
    };
    // The player is written inactive at the same place as /Level/Start. Begin() checks that its
    // movement and collider are on once play has started.
    json wife =
        At(Obj("Wife",
               {Comp("PlayersCameCangfigratons",
                     {{"leftMove", "/Level/LeftSpot"}, {"rightMove", "/Level/RightSpot"}}),
                Comp("PlayerMove"), Comp("PlayerInputControllerC"), Comp("PlayerAnimationC"),
                Comp("CharacterController", {{"center", {0, 1, 0}}}), Poses()},
               json::array(), false),
           {0, 0, -4});
    wife["tag"] = "Player";
    // This second object tagged "Player" has a collider but no PlayerMove. It stands at x = 6,
    // well outside the trigger, which reaches only to x = 1, so it sets nothing off unless a test
    // moves it.
    json twin = At(Obj("Twin", {Comp("CharacterController", {{"center", {0, 1, 0}}})}), {6, 0, 0});
    twin["tag"] = "Player";
    json ui =
        Obj("UI", {Comp("Canvas")},
            {Obj("Hud"), Obj("Joystick", json::array(), {}, false), Obj("Sprint"), Obj("Controls"),
             Ui("Fade", {Comp("Image"), Comp("CanvasGroup")}, {}, false),
             Obj("TaskPanel", json::array(),
                 {Ui("TaskButton", {Comp("Image"), Comp("Button")}), Ui("Caption", {Comp("Text")})},
                 false),
             Obj("Instruction", json::array(),
                 {Ui("Statement", {Comp("Text")}), Ui("Ok", {Comp("Button")}, {}, false)}, false),
             Obj("Win", json::array(), {}, false), Obj("Driving", {Comp("Canvas")}),
             Obj("Map", {Poses()}), Ui("SkipBox", {Comp("Image")}, {}, false),
             Ui("SkipButton", {Comp("Image"), Comp("Button")}),
             Obj("DialogBox", json::array(),
                 {Ui("Line", {Comp("Text")}), Obj("Next", json::array(), {}, false),
                  Obj("Close", json::array(), {}, false)},
                 false)});
    // The box is 2 m a side with its centre raised by 1, so it spans y from 0 to 2 and x and z
    // from -1 to 1. The player starts at z = -4 and so has about 3 m to walk to its near face.
    json point =
        Obj("Point",
            {Comp("BoxCollider", {{"isTrigger", true}, {"size", {2, 2, 2}}, {"center", {0, 1, 0}}}),
             Comp("TaskManager")},
            {Obj("Marker"), Obj("Glow")});
    // The quarter turn leaves the square footprint where it was, but gives the point a heading of
    // its own. The walk-to test reads that heading back as 90 degrees on the character that
    // arrives.
    point["transform"] = {{"position", {0, 0, 0}}, {"rotation", {0, 90, 0}}};
    json buttons = {{{"task", "None"}, {"showText", true}, {"text", "Next"}}};
    // The whole level is written inactive, so Active() is false for anything below it until the
    // level is switched on. Lamp and LampC start off while LampB and LampD start on, which lets a
    // test see switching in both directions.
    json level =
        Obj("Level",
            {Comp("LevelManager", {{"TypeofControl", "PlayerCont"}, {"LevelCar", "/Level/Car"}}),
             Comp("LevelButtons", {{"buttons", buttons}}), Comp("ItemRequirments")},
            {At(Obj("Start"), {0, 0, -4}),
             point,
             Obj("NextPoint", json::array(), {}, false),
             At(Obj("Shelf", json::array(), {At(Obj("Cup"), {0.5f, 0, 0})}), {3, 1, 2}),
             At(Obj("Table"), {2, 0.8f, 3}, {0, 90, 0}),
             At(Obj("Basket", json::array(), {At(Obj("Apple"), {0, 0.2f, 0})}), {-3, 0.5f, 2}),
             At(Obj("Bowl"), {-2, 0.9f, 1}, {0, 0, 30}),
             Obj("Lamp", json::array(), {}, false),
             Obj("LampB"),
             Obj("LampC", json::array(), {}, false),
             Obj("LampD"),
             Obj("Prop", json::array(), {}, false),
             At(Obj("Dad", {Poses()}), {4, 0, 4}),
             At(Obj("Gran", {Poses()}), {-4, 0, 4}),
             Walker("Walker", {6, 0, 6}),
             Walker("Walker2", {-6, 0, 6}),
             At(Obj("CamSpot"), {5, 2, 5}, {10, 180, 0}),
             At(Obj("PlayerSpot"), {3, 0, -3}, {0, 45, 0}),
             At(Obj("LeftSpot"), {-1, 1.5f, -3}),
             At(Obj("RightSpot"), {1, 1.5f, -3}),
             Obj("Car", {Comp("RigidBody", {{"isKinematic", true}, {"drag", 8}})}),
             Obj("LastCut", {Comp("TimelinePlayer", {{"timeline", "Show"}})}, {}, false),
             Obj("MidCut", {Comp("TimelinePlayer", {{"timeline", "Show"}})}, {}, false)},
            false);

    json objects = json::array();
    objects.push_back(Obj(
        "Manager", {Comp("GameManager", manager), Comp("AudioSource", {{"playOnAwake", false}})}));
    // The dialogue box with one long first talk for the level: each start shows its next line.
    json lines = json::array();
    for (int i = 0; i < 6; ++i)
        lines.push_back({{"chat", "Line " + std::to_string(i)}});
    // Each further level of the talk is an array of one object: one mode, one level and one talk,
    // which holds the six lines.
    objects.push_back(Obj(
        "Dialogue", {Comp("Reference"),
                     Comp("ChatBox", {{"DialogBox", "/UI/DialogBox"},
                                      {"NextBtn", "/UI/DialogBox/Next"},
                                      {"D_OffBtn", "/UI/DialogBox/Close"},
                                      {"Dialogtext", "/UI/DialogBox/Line"},
                                      {"ModeDialogue",
                                       {{{"Levels", {{{"talk", {{{"chatNum", lines}}}}}}}}}}})}));
    // Only the orbit camera is enabled from the start; the two cutscene cameras are on the same
    // object but disabled.
    objects.push_back(
        At(Obj("MainCamera", {Comp("RPGCamera", {{"modeRotations", {{{"levelRotations", {0}}}}}}),
                              Comp("CutsceenCame", json::object(), false),
                              Comp("Cutscene2", json::object(), false)}),
           {0, 2, -8}));
    objects.push_back(Obj("DrivingCamera", json::array(), {}, false));
    // The box is 1 m thick and centred at y = -0.5, so its top is at y = 0, the height the
    // characters are placed at. It reaches 20 m from the centre on x and z.
    objects.push_back(
        At(Obj("Floor", {Comp("BoxCollider", {{"size", {40, 1, 40}}})}), {0, -0.5f, 0}));
    objects.push_back(Obj("Players", json::array(), {wife, twin}));
    objects.push_back(ui);
    objects.push_back(level);
    return {{"objects", objects}};
}

}  // namespace

// The kind is written last, so it replaces any "Mtask" already in `fields`. `fields` has to be an
// object or null, because nlohmann throws when an array is indexed by a key.
json PointOf(const std::string& kind, json fields) {
    json point = std::move(fields);
    point["Mtask"] = kind;
    return point;
}

// The scene is only described here, not loaded. Problems are recorded with ADD_FAILURE because the
// fatal gtest assertions return from the function and cannot be used in a constructor.
TaskPointTest::TaskPointTest() : scene(BuildScene()) {
    for (const auto& e : engine::content::LoadAssetText(world, kAssets, "task_point_assets.json"))
        ADD_FAILURE() << e.message;
    // The callback writes `scene` out as text each time it runs, so edits made before a Begin()
    // take effect in that load, and a second Begin() in the same test starts again from the JSON
    // as it then stands.
    world.Scenes().Register("MainScene", [this](engine::World& w) {
        const auto r = engine::content::LoadSceneText(w, scene.dump(), "task_point_level.json");
        if (!r.Ok()) ADD_FAILURE() << r.Report();
        return r.Ok();
    });
}

// Only lines of level Error fail the test; a warning passes. Each offending line is reported
// separately, so one run shows them all.
void TaskPointTest::TearDown() {
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "logged: " << line.text;
}

// Index 7 comes after Manager, Dialogue, MainCamera, DrivingCamera, Floor, Players and UI. The
// reference points into the JSON, so changing it does nothing to a level that is already loaded.
json& TaskPointTest::LevelObject() {
    return scene["objects"][7];
}

// The path is the level's second child, after Start, then its second component, after the
// BoxCollider. Asking for a missing "fields" key inserts null, which is turned into an empty
// object so that callers always get an object to fill.
json& TaskPointTest::Point() {
    json& components = LevelObject()["children"][1]["components"];
    json& fields = components[1]["fields"];
    if (fields.is_null()) fields = json::object();
    return fields;
}

// Call this after the JSON edits. It may be called again in one test for a fresh level. A failed
// ASSERT here returns from Begin() only, not from the test that called it.
void TaskPointTest::Begin() {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    Step(2);
    ASSERT_NE(game::GameManager::Instance, nullptr);
    Gm().StartOk();
    Gm().CharacterControls();
    Step(5);  // walking control is back and the player stands on the floor
    ASSERT_TRUE(ControlsOn());
}

// The result means something only if the controls were on beforehand, since the wait is for them
// to go off. A waypoint that leaves the player walking cannot be detected this way; its test
// drives the axis itself and waits for the point to disappear.
bool TaskPointTest::WalkIn(double maxSeconds) {
    engine::Input& in = world.GetInput();
    in.SetAxis("Vertical", 1.0f);
    const bool fired = StepUntil([&] { return !ControlsOn(); }, maxSeconds);
    in.SetAxis("Vertical", 0.0f);
    return fired;
}

// Valid only once a scene with a GameManager is running, which Begin() asserts before its first
// use.
game::GameManager& TaskPointTest::Gm() {
    return *game::GameManager::Instance;
}

// A wrong or destroyed path throws and names itself in the message, instead of handing back null.
// Use Exists() where absence is a legal answer. Inside the fixture's methods this name hides the
// JSON builder Obj that BuildScene() uses.
engine::SceneObject& TaskPointTest::Obj(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

bool TaskPointTest::Exists(const std::string& path) {
    return world.FindByPath(path) != nullptr;
}

bool TaskPointTest::Active(const std::string& path) {
    return Obj(path).ActiveInHierarchy();
}

bool TaskPointTest::PlayerBool(const std::string& name) {
    return BoolOf("/Players/Wife", name);
}

// The object must carry an AnimationController, as those built with Poses() do.
bool TaskPointTest::BoolOf(const std::string& path, const std::string& name) {
    return Obj(path).GetComponent<engine::AnimationController>()->GetBool(name);
}

// Both components must be on, so switching off either one counts as the point having taken
// control.
bool TaskPointTest::ControlsOn() {
    return EnabledOn<game::PlayerMove>("/Players/Wife") &&
           EnabledOn<engine::CharacterController>("/Players/Wife");
}

bool TaskPointTest::PanelShown() {
    return Active("/UI/TaskPanel");
}

// For example, a DialogNumber of 4 means three starts.
int TaskPointTest::ChatCalls() {
    // The first talk starts at its line 1, and each start moves it on by one line.
    return Obj("/Dialogue").GetComponent<game::ChatBox>()->DialogNumber - 1;
}

// This is a running total, so a test that cares about one event takes the count before it and
// compares, as the checkpoint test does.
int TaskPointTest::Sounds(const std::string& clip) {
    return static_cast<int>(world.Get<engine::Audio>().CountPlayed(clip));
}

// Counts lines, not occurrences, at any log level: a line holding the fragment twice adds one.
int TaskPointTest::CountLog(const std::string& fragment) {
    return static_cast<int>(std::count_if(
        log.Lines().begin(), log.Lines().end(),
        [&](const engine::LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

glm::vec3 TaskPointTest::PositionOf(const std::string& path) {
    return Obj(path).GetTransform().Position();
}

// Each frame is stepped first, then checked for the point firing, and only then are the probes
// read. Times are therefore whole frames after the firing frame, in rising order for each probe.
std::vector<TaskPointTest::Flips> TaskPointTest::WalkInAndRecord(double seconds,
                                                                 const std::vector<Probe>& probes) {
    std::vector<Flips> out;
    std::vector<bool> last;
    for (const Probe& p : probes) {
        out.push_back({p.first, {}});
        last.push_back(p.second());
    }
    engine::Input& in = world.GetInput();
    in.SetAxis("Vertical", 1.0f);
    const double walkStart = world.GetTime().time;
    double fired = -1.0;
    for (;;) {
        Step();
        const double now = world.GetTime().time;
        // This comes before the probes are read, so a change in the firing frame itself is already
        // recorded, at time 0.
        if (fired < 0.0 && !ControlsOn()) {
            fired = now;
            in.SetAxis("Vertical", 0.0f);
        }
        for (size_t i = 0; i < probes.size(); ++i) {
            const bool value = probes[i].second();
            // The last value is updated during the walk too. A probe that flips before the point
            // fires is thus absorbed, and does not show up later as a change.
            if (value != last[i] && fired >= 0.0) out[i].times.push_back(now - fired);
            last[i] = value;
        }
        // The small slack keeps a rounding error in the summed frame times from adding one more
        // frame to the recording.
        if (fired >= 0.0 && now - fired >= seconds - 1e-9) break;
        // Without this limit a point that does not fire would keep the loop running forever. The
        // result then has every probe with an empty list.
        if (fired < 0.0 && now - walkStart > 5.0) {
            in.SetAxis("Vertical", 0.0f);
            ADD_FAILURE() << "the player walked for 5 s and no task point fired";
            break;
        }
    }
    return out;
}

void ExpectFlips(const std::vector<TaskPointTest::Flips>& got, const std::string& name,
                 const std::vector<double>& want) {
    const auto it = std::find_if(got.begin(), got.end(),
                                 [&](const TaskPointTest::Flips& f) { return f.name == name; });
    ASSERT_NE(it, got.end()) << "no probe " << name;
    // One and a half frames at 60 a second is 0.025 s: a change one frame off (0.017 s) passes and
    // one two frames off (0.033 s) does not.
    constexpr double kTolerance = 1.5 / 60.0;
    // Comparing the counts first also keeps the loop from indexing past the shorter list.
    bool same = it->times.size() == want.size();
    for (size_t i = 0; same && i < want.size(); ++i)
        same = std::abs(it->times[i] - want[i]) <= kTolerance;
    if (same) return;
    auto list = [](const std::vector<double>& times) {
        std::ostringstream out;
        for (double t : times)
            out << ' ' << t;
        return times.empty() ? std::string(" (never)") : out.str();
    };
    ADD_FAILURE() << name << " changed at" << list(it->times) << "; expected" << list(want);
}

}  // namespace tasks_test
