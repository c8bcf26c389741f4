/*
 * Builds a small gameplay scene as JSON, registers it under the name MainScene and gives the task
 * tests the means to drive and watch it. The constructor fills the scene member, a test edits it
 * through the accessors, and Begin loads whatever it then holds and starts play. The accessors
 * reach into the JSON by fixed index, so the order of objects and components in BuildScene is part
 * of the contract. After Begin the helpers work on live objects found by path. Record steps the
 * world while sampling yes/no probes, and ExpectFlips compares the times it noted with the
 * expected ones.
 */
#include "button_level_fixture.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_controller.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"

using nlohmann::json;

namespace tasks_test {

namespace {

using testing_support::At;
using testing_support::Comp;
using testing_support::Obj;

// The scene refers to these assets by name. The controller has a single looping state, so its
// bools move no state machine and serve as flags that the tests read back. The timeline lasts 5 s,
// far longer than the times at which the tests expect a timeline task to finish, so those finishes
// cannot come from the timeline running out.
const char* const kAssets = R"({"assets": [
  {"kind": "animationController", "name": "Poses",
   "parameters": [{"name": "on", "type": "bool"}, {"name": "Hold", "type": "bool"},
                  {"name": "Anim1", "type": "bool"}, {"name": "Anim2", "type": "bool"},
                  {"name": "Repeat", "type": "bool"}, {"name": "Wave", "type": "bool"},
                  {"name": "Walk", "type": "bool"}],
   "states": [{"name": "Idle", "length": 1, "loop": true}]},
  {"kind": "sprite", "name": "PickIcon", "size": [64, 64]},
  {"kind": "timeline", "name": "Show", "duration": 5, "wrap": "none"}
]})";

json Poses() {
    return Comp("AnimationController", {{"controller", "Poses"}});
}

// Object order matters: MainCamera must stay at index 1, Players at 3 and Level at 5, because the
// accessors and some tests index the array directly. Add new top-level objects at the end.
json BuildScene() {
    // References are written as scene paths, so renaming or moving an object below means changing
    // its path here too.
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
        {"Win", "/UI/Win"},
        {"TaskPerfrome", "/UI/TaskPanel/TaskButton"},
        {"TasProPar", "/UI/TaskPanel"},
        {"Textshow", "/UI/TaskPanel/Caption"},
    };
    // Tests remove components from this list by position: PlayersCameCangfigratons has to stay
    // first and the AnimationController last.
    json wife = Obj("Wife",
                    {Comp("PlayersCameCangfigratons",
                          {{"leftMove", "/Level/LeftSpot"}, {"rightMove", "/Level/RightSpot"}}),
                     Comp("PlayerMove"), Comp("PlayerInputControllerC"), Comp("PlayerAnimationC"),
                     Comp("CharacterController"), Poses()},
                    json::array(), false);
    // The task panel, the instruction panel, the joystick and the win screen start inactive, so a
    // test that finds one of them active knows the game switched it on.
    json ui =
        Obj("UI", {Comp("Canvas")},
            {Obj("Hud"), Obj("Joystick", json::array(), {}, false), Obj("Sprint"), Obj("Controls"),
             Obj("Fade", {Comp("RectTransform"), Comp("Image"), Comp("CanvasGroup")}, {}, false),
             Obj("TaskPanel", json::array(),
                 {Obj("TaskButton", {Comp("RectTransform"), Comp("Image"), Comp("Button")}),
                  Obj("Caption", {Comp("RectTransform"), Comp("Text")})},
                 false),
             Obj("Instruction", json::array(),
                 {Obj("Statement", {Comp("RectTransform"), Comp("Text")}),
                  Obj("Ok", {Comp("Button")}, {}, false)},
                 false),
             Obj("Win", json::array(), {}, false)});
    // LevelButtons must stay the second component, where LevelButtonsFields looks for it, and its
    // task list starts empty for the test to fill. The table is turned by 90 degrees so that an
    // item which moves there without taking over the rotation is noticed. Lamps come both lit and
    // unlit, which lets a test see switching in either direction.
    json level =
        Obj("Level",
            {Comp("LevelManager", {{"TypeofControl", "button"}, {"LevelCar", "/Level/Car"}}),
             Comp("LevelButtons", {{"buttons", json::array()}}), Comp("ItemRequirments")},
            {At(Obj("Start"), {0, 0, -2}),
             At(Obj("Shelf", json::array(), {At(Obj("Cup"), {0.5f, 0, 0})}), {0, 1, 0}),
             At(Obj("Table"), {2, 0.8f, 3}, {0, 90, 0}),
             At(Obj("Basket", json::array(), {At(Obj("Apple"), {0, 0.2f, 0})}), {-1, 0.5f, 0}),
             At(Obj("Bowl"), {-2, 0.9f, 1}, {0, 0, 30}),
             Obj("Lamp", json::array(), {}, false),
             Obj("LampB"),
             Obj("LampC", json::array(), {}, false),
             Obj("LampD"),
             Obj("LampE", json::array(), {}, false),
             Obj("LampF", json::array(), {}, false),
             Obj("Car"),
             Obj("Timeline", {Comp("TimelinePlayer", {{"timeline", "Show"}})}, {}, false),
             Obj("PrevTimeline"),
             At(Obj("CamSpot"), {5, 2, 5}, {10, 180, 0}),
             At(Obj("OldSpot"), {-5, 2, 0}),
             At(Obj("LeftSpot"), {-1, 1.5f, -3}),
             At(Obj("RightSpot"), {1, 1.5f, -3}),
             Obj("NextPoint", json::array(), {}, false),
             Obj("Dad", {Poses()}),
             Obj("Walker", {Poses(), Comp("CharacterController", json::object(), false),
                            Comp("NavMeshTest", json::object(), false)}),
             Obj("Sitter", {Poses(), Comp("NavMeshTest", json::object(), false)}),
             At(Obj("Goal"), {4, 0, 4})},
            false);

    json objects = json::array();
    objects.push_back(Obj(
        "Manager", {Comp("GameManager", manager), Comp("AudioSource", {{"playOnAwake", false}})}));
    objects.push_back(
        Obj("MainCamera", {Comp("RPGCamera", {{"modeRotations", {{{"levelRotations", {0}}}}}}),
                           Comp("CutsceenCame", json::object(), false)}));
    objects.push_back(Obj("DrivingCamera", json::array(), {}, false));
    objects.push_back(Obj("Players", json::array(), {wife}));
    objects.push_back(ui);
    objects.push_back(level);
    return {{"objects", objects}};
}

}  // namespace

// The kind is written after the fields are taken over, so it wins over a "task" entry that the
// fields may contain.
json TaskOf(const std::string& kind, json fields) {
    json task = std::move(fields);
    task["task"] = kind;
    return task;
}

// The assets are loaded before any scene, since the scene names them. The loader captures this and
// dumps the scene member when it runs, not when it is registered, which is why edits made before
// Begin take effect and why a second Begin loads the newly edited scene.
ButtonLevelTest::ButtonLevelTest() : scene(BuildScene()) {
    for (const auto& e : engine::content::LoadAssetText(world, kAssets, "task_assets.json"))
        ADD_FAILURE() << e.message;
    world.Scenes().Register("MainScene", [this](engine::World& w) {
        const auto r = engine::content::LoadSceneText(w, scene.dump(), "button_level.json");
        if (!r.Ok()) ADD_FAILURE() << r.Report();
        return r.Ok();
    });
}

// Looks only at the lines still in the log, so a test that calls log.Clear limits this check to
// what was logged after its last clear.
void ButtonLevelTest::TearDown() {
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "logged: " << line.text;
}

// The index is the position of Level in BuildScene. A non-const json array grows with nulls when
// indexed past its end, so a wrong index here would not fail at this line.
json& ButtonLevelTest::LevelObject() {
    return scene["objects"][5];
}

json& ButtonLevelTest::MainCameraObject() {
    return scene["objects"][1];
}

json& ButtonLevelTest::LevelButtonsFields() {
    // Index 1 is LevelButtons, after LevelManager.
    return LevelObject()["components"][1]["fields"];
}

json& ButtonLevelTest::Buttons() {
    return LevelButtonsFields()["buttons"];
}

// The two frames let the manager set up its instance and its LevelButtons reference before StartOk
// uses them. A test may call this repeatedly, once per case, to load the scene anew. A failed
// ASSERT leaves Begin only, and the calling test continues.
void ButtonLevelTest::Begin() {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    Step(2);
    ASSERT_NE(game::GameManager::Instance, nullptr);
    ASSERT_NE(Gm().LB.Get(), nullptr);
    Gm().StartOk();
}

game::GameManager& ButtonLevelTest::Gm() {
    return *game::GameManager::Instance;
}

// Fetched again on each call, so it gives the current component after a repeated Begin, where a
// reference kept by the test would belong to the former scene.
game::LevelButtons& ButtonLevelTest::Lb() {
    return *Obj("/Level").GetComponent<game::LevelButtons>();
}

// Throws on a missing object because a function returning a reference cannot use ASSERT, and
// googletest reports the exception as a failure. Inside the fixture this name hides the JSON
// builder Obj used by BuildScene.
engine::SceneObject& ButtonLevelTest::Obj(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

// Asks about the hierarchy, so an object that is switched on under an inactive parent counts as
// inactive.
bool ButtonLevelTest::Active(const std::string& path) {
    return Obj(path).ActiveInHierarchy();
}

bool ButtonLevelTest::PanelShown() {
    return Active("/UI/TaskPanel");
}

std::string ButtonLevelTest::Caption() {
    return Obj("/UI/TaskPanel/Caption").GetComponent<engine::Text>()->GetText();
}

// Gives false when the button takes no press, for example while its panel is hidden. Tests rely on
// this to prove that a second tap does nothing.
bool ButtonLevelTest::Tap() {
    auto* button = Obj("/UI/TaskPanel/TaskButton").GetComponent<engine::Button>();
    return button && button->Press();
}

// Showing a task adds a click handler, so a count above one would mean that a single tap starts
// the task more than once.
int ButtonLevelTest::ClickHandlers() {
    auto* button = Obj("/UI/TaskPanel/TaskButton").GetComponent<engine::Button>();
    return static_cast<int>(button->onClick.ListenerCount());
}

bool ButtonLevelTest::PlayerBool(const std::string& name) {
    return BoolOf("/Players/Wife", name);
}

bool ButtonLevelTest::BoolOf(const std::string& path, const std::string& name) {
    return Obj(path).GetComponent<engine::AnimationController>()->GetBool(name);
}

// Counts lines of any level that contain the fragment, as far as they are still in the log.
int ButtonLevelTest::CountLog(const std::string& fragment) {
    return static_cast<int>(std::count_if(
        log.Lines().begin(), log.Lines().end(),
        [&](const engine::LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

// The probes are read once before atStart, which is what lets a change made by the tap itself
// appear at time 0. Only the moments of change are stored, not the direction: a bool that starts
// false, goes on at the tap and off after 0.3 s gives {0, 0.3}. The loop ends by world time, so
// the clock has to be running.
std::vector<ButtonLevelTest::Flips> ButtonLevelTest::Record(double seconds,
                                                            const std::vector<Probe>& probes,
                                                            const std::function<void()>& atStart) {
    std::vector<Flips> out;
    std::vector<bool> last;
    for (const Probe& p : probes) {
        out.push_back({p.first, {}});
        last.push_back(p.second());
    }
    const double start = world.GetTime().time;
    // Compares each probe with its previous sample. A value that changes and returns within one
    // frame leaves no entry.
    const auto sample = [&] {
        for (size_t i = 0; i < probes.size(); ++i) {
            const bool now = probes[i].second();
            if (now != last[i]) out[i].times.push_back(world.GetTime().time - start);
            last[i] = now;
        }
    };
    if (atStart) {
        atStart();
        sample();
    }
    // The small margin absorbs rounding in the summed frame times. Without it, 30 frames of 1/60 s
    // could add up to slightly less than 0.5 and a 31st frame would run.
    while (world.GetTime().time - start < seconds - 1e-9) {
        Step();
        sample();
    }
    return out;
}

void ExpectFlips(const std::vector<ButtonLevelTest::Flips>& got, const std::string& name,
                 const std::vector<double>& want) {
    const auto it = std::find_if(got.begin(), got.end(),
                                 [&](const ButtonLevelTest::Flips& f) { return f.name == name; });
    ASSERT_NE(it, got.end()) << "no probe " << name;
    // 1.5 frames at 60 per second is 0.025 s, so an expected 0.3 accepts a change from 0.275 to
    // 0.325. Delays end on whole frames, hence the allowance.
    constexpr double kTolerance = 1.5 / 60.0;
    // The counts are compared first, which keeps the loop within both lists. An empty expected
    // list therefore demands that the probe did not change at all.
    bool same = it->times.size() == want.size();
    for (size_t i = 0; same && i < want.size(); ++i)
        same = std::abs(it->times[i] - want[i]) <= kTolerance;
    if (same) return;
    std::string g, w;
    // Appended piece by piece: g++ 12 warns (-Wrestrict, wrongly) about " " + std::string&&.
    for (double t : it->times)
        g.append(" ").append(std::to_string(t));
    for (double t : want)
        w.append(" ").append(std::to_string(t));
    // Both full lists are printed, so that a missing or an additional change can be told from a
    // late one.
    ADD_FAILURE() << name << " changed at" << (g.empty() ? " (never)" : g) << "; expected"
                  << (w.empty() ? " (never)" : w);
}

}  // namespace tasks_test
