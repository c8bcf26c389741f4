/*
 * Builds a small level as JSON, loads it as a scene and gives dialogue tests the means to drive
 * and observe it. The constructor stores the JSON; SetTalks() and Load() edit it, and it is turned
 * into text when the scene loads, so talks must be set before Load() or Begin(). After that, tests
 * act through the game manager and the dialogue's buttons and read back texts, poses and active
 * objects. Record() notes when chosen conditions change, and ExpectFlips() compares those times
 * with the expected ones.
 */
#include "dialogue_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/characters/player_move.hpp"
#include "game/cutscenes/talking_mouth.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"

using nlohmann::json;

namespace dialogue_test {

namespace {

using testing_support::At;
using testing_support::Comp;
using testing_support::Obj;

// Wife, Dad and Walker share the Poses controller, which Poses() refers to by name. BoolOf() reads
// the bools declared here.
const char* const kAssets = R"({"assets": [
  {"kind": "animationController", "name": "Poses",
   "parameters": [{"name": "on", "type": "bool"}, {"name": "Talk", "type": "bool"},
                  {"name": "Nod", "type": "bool"}, {"name": "Wave", "type": "bool"},
                  {"name": "sleep", "type": "bool"}, {"name": "Sleep_2", "type": "bool"},
                  {"name": "walk", "type": "bool"}, {"name": "run", "type": "bool"}],
   "states": [{"name": "Idle", "length": 1, "loop": true}]},
  {"kind": "sprite", "name": "FaceA", "size": [64, 64]},
  {"kind": "sprite", "name": "FaceB", "size": [64, 64]}
]})";

// The manager's mode lists four levels, numbered 0 to 3. They share the one /Level object and its
// start, so a test tells them apart by the talks it gives them.
constexpr int kLevels = 4;

json Poses() {
    return Comp("AnimationController", {{"controller", "Poses"}});
}

// Puts a RectTransform ahead of the given components, so callers name just what is special to the
// element.
json Ui(const std::string& name, json more = json::array(), json children = json::array(),
        bool active = true) {
    json components = {Comp("RectTransform")};
    for (auto& c : more)
        components.push_back(c);
    return Obj(name, components, std::move(children), active);
}

// Binds a button to a ChatBox method through scene data. Next() and Close() press these buttons,
// so the tests cover the click binding as well as the method.
json ChatCall(const std::string& method) {
    return {{"onClick", {{{"object", "/Dialogue"}, {"component", "ChatBox"}, {"method", method}}}}};
}

// A character with a mouth that its TalkingMouth opens.
json Speaker(const std::string& name, json components, std::vector<float> at) {
    // The path is made from the name, "Wife" giving "/Players/Wife/Mouth", so a speaker has to be
    // a direct child of /Players.
    components.push_back(
        Comp("TalkingMouth", {{"mouth", "/Players/" + name + "/Mouth"}, {"flapSeconds", 0.1}}));
    return At(Obj(name, components, {Obj("Mouth")}), at);
}

json BuildScene() {
    json levels = json::array();
    for (int i = 0; i < kLevels; ++i)
        levels.push_back({{"levelsData", "/Level"}, {"PlayerPos", "/Level/Start"}});
    // These paths must match the tree built below; rename or move an object in both places.
    json manager = {
        {"isTesting", true},
        {"gameModes", {{{"modeName", "Career"}, {"levels", levels}}}},
        {"Players", {"/Players/Wife"}},
        {"MainCamera", "/MainCamera"},
        {"Controls", "/UI/Controls"},
        {"Joystick", "/UI/Joystick"},
        {"sprint", "/UI/Sprint"},
        {"PlayModeGUI", {"/UI/Hud"}},
        {"MainCanvas", "/UI"},
        {"Win", "/UI/Win"},
        {"RF", "/Dialogue"},
    };
    // PlayerMove begins disabled, so ControlsOn() is false after loading until CharacterControls()
    // or other game code enables it.
    json wife = Speaker("Wife",
                        {Comp("PlayerMove", json::object(), false),
                         Comp("PlayerInputControllerC", json::object(), false),
                         Comp("PlayerAnimationC", json::object(), false),
                         Comp("CharacterController", {{"center", {0, 1, 0}}}), Poses()},
                        {0, 0, 0});
    wife["tag"] = "Player";
    json dad = Speaker("Dad", {Poses()}, {3, 0, 3});
    // Controller, agent and walker begin disabled, so this character stays put until something in
    // the test switches them on.
    json walker =
        At(Obj("Walker", {Poses(), Comp("CharacterController", {{"center", {0, 1, 0}}}, false),
                          Comp("NavMeshAgent", json::object(), false),
                          Comp("NavMeshTest", json::object(), false)}),
           {-4, 0, 4});
    // The dialog and both its buttons begin inactive. A button counts as active for Active() when
    // the dialog around it is on too.
    json dialog =
        Ui("Dialog", {Comp("Image")},
           {Ui("Photo", {Comp("Image")}), Ui("Name", {Comp("Text")}), Ui("Line", {Comp("Text")}),
            Ui("Next", {Comp("Image"), Comp("Button", ChatCall("LevelStatements"))}, {}, false),
            Ui("Close", {Comp("Image"), Comp("Button", ChatCall("BoxOff"))}, {}, false)},
           false);
    json ui = Obj("UI", {Comp("Canvas")},
                  {Obj("Hud"), Obj("Controls"), Obj("Joystick", json::array(), {}, false),
                   Obj("Sprint"), Obj("Win", json::array(), {}, false), dialog});
    // Lamp and Gift begin off and Vase on, so a test can see objects being switched in either
    // direction.
    json level = Obj(
        "Level",
        {Comp("LevelManager", {{"TypeofControl", "chat"}}), Comp("LevelButtons"),
         Comp("ItemRequirments")},
        {At(Obj("Start"), {0, 0, 0}), Obj("CheckPoint", json::array(), {}, false),
         Obj("Lamp", json::array(), {}, false), Obj("Vase"), Obj("Gift", json::array(), {}, false)},
        false);
    // Holds a single mode, matching the manager's one game mode, with no levels until SetTalks()
    // fills them in.
    json box = {{"DialogBox", "/UI/Dialog"},
                {"NextBtn", "/UI/Dialog/Next"},
                {"D_OffBtn", "/UI/Dialog/Close"},
                {"Dialogtext", "/UI/Dialog/Line"},
                {"DialogPhoto", "/UI/Dialog/Photo"},
                {"DialogName", "/UI/Dialog/Name"},
                {"ModeDialogue", {{{"Levels", json::array()}}}}};

    json objects = json::array();
    // The order matters: Load() reaches the manager as objects[0] and ChatBoxFields() the dialogue
    // as objects[1], with ChatBox as its second component. Add new objects after these two.
    objects.push_back(Obj("Manager", {Comp("GameManager", manager)}));
    objects.push_back(
        Obj("Dialogue", {Comp("Reference", {{"GM", "/Manager"}}), Comp("ChatBox", box)}));
    objects.push_back(
        At(Obj("MainCamera", {Comp("RPGCamera"), Comp("CutsceenCame", json::object(), false)}),
           {0, 2, -6}));
    objects.push_back(
        At(Obj("Floor", {Comp("BoxCollider", {{"size", {40, 1, 40}}})}), {0, -0.5f, 0}));
    objects.push_back(Obj("Players", json::array(), {wife, dad, walker}));
    objects.push_back(ui);
    objects.push_back(level);
    return {{"objects", objects}};
}

}  // namespace

DialogueTest::DialogueTest() : scene(BuildScene()) {
    for (const auto& e : engine::content::LoadAssetText(world, kAssets, "dialogue_assets.json"))
        ADD_FAILURE() << e.message;
    // The text is produced at load time, not at registration, so changes made to the JSON in
    // between take effect. Returning false on a bad scene makes the load itself fail, which Load()
    // asserts.
    world.Scenes().Register("MainScene", [this](engine::World& w) {
        const auto r = engine::content::LoadSceneText(w, scene.dump(), "dialogue_level.json");
        if (!r.Ok()) ADD_FAILURE() << r.Report();
        return r.Ok();
    });
}

// An error in the log fails the test even when its own expectations hold. Lines of other levels
// pass.
void DialogueTest::TearDown() {
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << "logged: " << line.text;
}

// Returns a reference into the stored JSON, so writing to it changes the next load and not a scene
// that is already running.
json& DialogueTest::ChatBoxFields() {
    return scene["objects"][1]["components"][1]["fields"];
}

// Each entry of talks is the list of lines of one talk. A second call for the same level replaces
// its talks.
void DialogueTest::SetTalks(int level, json talks) {
    json& levels = ChatBoxFields()["ModeDialogue"][0]["Levels"];
    // Fills the gap with empty levels: SetTalks(2, ...) on an empty list adds entries 0, 1 and 2,
    // and the last is then overwritten below.
    while (static_cast<int>(levels.size()) <= level)
        levels.push_back(json::object());
    json list = json::array();
    for (json& lines : talks)
        list.push_back({{"chatNum", std::move(lines)}});
    levels[level] = {{"talk", list}};
}

json DialogueTest::Line(const std::string& chat, json fields) {
    json line = std::move(fields);
    // Written after the fields are taken over, so the chat argument wins over a "chat" among them.
    line["chat"] = chat;
    return line;
}

void DialogueTest::Load(int level, bool walking) {
    // The level number is part of the scene data, so it has to be written before the scene is
    // loaded.
    scene["objects"][0]["components"][0]["fields"]["playLevelNo"] = level;
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    Step(2);
    // Gm() dereferences the instance without a check, so a missing manager has to be caught here.
    ASSERT_NE(game::GameManager::Instance, nullptr);
    if (!walking) return;
    Gm().CharacterControls();
    Step(2);
    ASSERT_TRUE(ControlsOn());
}

void DialogueTest::Begin(int level, bool walking) {
    Load(level, walking);
    Gm().StartOk();
}

game::GameManager& DialogueTest::Gm() {
    return *game::GameManager::Instance;
}

game::ChatBox& DialogueTest::Box() {
    return *Obj("/Dialogue").GetComponent<game::ChatBox>();
}

// Throws with the path instead of returning null, so the other helpers can use the result at once
// and a mistyped path is named in the failure. Inside this class the name hides the JSON builder
// Obj used above.
engine::SceneObject& DialogueTest::Obj(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

bool DialogueTest::Active(const std::string& path) {
    return Obj(path).ActiveInHierarchy();
}

bool DialogueTest::BoolOf(const std::string& path, const std::string& name) {
    return Obj(path).GetComponent<engine::AnimationController>()->GetBool(name);
}

bool DialogueTest::ControlsOn() {
    engine::SceneObject& wife = Obj("/Players/Wife");
    return wife.GetComponent<game::PlayerMove>()->Enabled() &&
           wife.GetComponent<engine::CharacterController>()->Enabled();
}

bool DialogueTest::Next() {
    return Obj("/UI/Dialog/Next").GetComponent<engine::Button>()->Press();
}

bool DialogueTest::Close() {
    return Obj("/UI/Dialog/Close").GetComponent<engine::Button>()->Press();
}

// Steps the world for up to 10 s until the line is complete, so game time moves on during the
// call. On a timeout the failure is recorded and the text typed so far is still returned.
std::string DialogueTest::TypedText() {
    EXPECT_TRUE(StepUntil([&] { return Box().Typed(); }, 10.0)) << "the line is never typed out";
    return Obj("/UI/Dialog/Line").GetComponent<engine::Text>()->GetText();
}

std::string DialogueTest::NameText() {
    return Obj("/UI/Dialog/Name").GetComponent<engine::Text>()->GetText();
}

bool DialogueTest::Talking(const std::string& path) {
    return Obj(path).GetComponent<game::TalkingMouth>()->Talking();
}

int DialogueTest::CountLog(const std::string& fragment) {
    return static_cast<int>(std::count_if(
        log.Lines().begin(), log.Lines().end(),
        [&](const engine::LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

// Samples each probe before the action, right after it and after each frame, and stores the time
// of each change counted from the start. A change made by the action itself is noted at 0; one
// that reverts within a frame goes unseen.
std::vector<DialogueTest::Flips> DialogueTest::Record(double seconds,
                                                      const std::vector<Probe>& probes,
                                                      const std::function<void()>& action) {
    std::vector<Flips> out;
    std::vector<bool> last;
    for (const Probe& p : probes) {
        out.push_back({p.first, {}});
        last.push_back(p.second());
    }
    const double start = world.GetTime().time;
    const auto note = [&] {
        const double now = world.GetTime().time - start;
        for (size_t i = 0; i < probes.size(); ++i) {
            const bool value = probes[i].second();
            if (value != last[i]) out[i].times.push_back(now);
            last[i] = value;
        }
    };
    action();
    note();
    // The small margin avoids an extra frame when the summed frame times end a hair below the
    // requested length.
    while (world.GetTime().time - start < seconds - 1e-9) {
        Step();
        note();
    }
    return out;
}

void ExpectFlips(const std::vector<DialogueTest::Flips>& got, const std::string& name,
                 const std::vector<double>& want) {
    const auto it = std::find_if(got.begin(), got.end(),
                                 [&](const DialogueTest::Flips& f) { return f.name == name; });
    ASSERT_NE(it, got.end()) << "no probe " << name;
    // One and a half frames at 60 per second, 0.025 s. A change seen one frame late (0.017 s)
    // passes, two frames late (0.033 s) does not.
    constexpr double kTolerance = 1.5 / 60.0;
    // The number of changes must match too, so an extra flip fails even if the expected ones are
    // on time. An empty list demands that the value never changes.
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

}  // namespace dialogue_test
