/*
 * Builds a small gameplay scene as a JSON value, loads it into a test world and gives tests short
 * ways to drive and read the result. The constructor loads the assets and registers the scenes,
 * but "MainScene" is turned into text only when it is loaded, so edits through the JSON accessors
 * must come before StartLevel or LoadMain. LoadMain brings up the ad manager if there is none,
 * then loads the scene and runs one frame. From then on the path helpers look at live objects, not
 * at the JSON.
 */
#include "flow_fixture.hpp"

#include "game/ads/ad_manager.hpp"
#include "game/ads/consent_controller.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/ui/button.hpp"
#include "support/scene_json.hpp"

using nlohmann::json;

namespace flow_test {

namespace {

using testing_support::Comp;
using testing_support::Obj;

// The level counts 3, 2 and 1 repeat kLevelsPerMode and have to change together with it. "Poses"
// is shared by the characters and the map, so its parameters serve both.
const char* const kAssets = R"({"assets": [
  {"kind": "gameData", "name": "Catalogue", "gameModes": [
    {"modeName": "Career", "levels": {"count": 3}},
    {"modeName": "Prank", "levels": {"count": 2}},
    {"modeName": "Family", "levels": {"count": 1}}]},
  {"kind": "audioClip", "name": "Click", "length": 0.1},
  {"kind": "animationController", "name": "Poses",
   "parameters": [{"name": "on", "type": "bool"}, {"name": "open", "type": "bool"},
                  {"name": "Sit", "type": "bool"}, {"name": "Read", "type": "bool"},
                  {"name": "Sitting", "type": "bool"}, {"name": "Wave", "type": "bool"},
                  {"name": "walk", "type": "bool"}, {"name": "run", "type": "bool"},
                  {"name": "idle", "type": "bool"}, {"name": "show", "type": "bool"}],
   "states": [{"name": "Idle", "length": 1, "loop": true}]}
]})";

constexpr int kLevelsPerMode[] = {3, 2, 1};

// Both indices count from zero, so mode 1 level 0 gives "M1L0". BuildScene names the level objects
// with it and LevelObject searches by it, so the two stay in step.
std::string LevelName(int m, int l) {
    // Appended piece by piece: g++ 12 warns (-Wrestrict, wrongly) about "M" + std::string&&.
    std::string name = "M";
    name += std::to_string(m);
    name += 'L';
    name += std::to_string(l);
    return name;
}

// A walking character standing on the floor; its camera settings differ per character so the
// tests can see whose settings the orbit camera took.
json Player(const std::string& name, float distance) {
    return Obj(name,
               {Comp("PlayersCameCangfigratons",
                     {{"Heigth", 1.5f}, {"Distance", distance}, {"Target", "/Players/" + name}}),
                Comp("PlayerMove"), Comp("PlayerInputControllerC"),
                Comp("PlayerAnimationC", {{"b_Animator", true}}),
                Comp("CharacterController", {{"center", {0, 1, 0}}}), Comp("changeTexture"),
                Comp("AnimationController", {{"controller", "Poses"}})},
               json::array(), false);
}

json BuildScene() {
    json levels = json::array();
    json gameModes = json::array();
    for (int m = 0; m < 3; ++m) {
        json list = json::array();
        for (int l = 0; l < kLevelsPerMode[m]; ++l) {
            const std::string name = LevelName(m, l);
            // The start point encodes its level: x is the mode and z the level, so M1L1 starts at
            // (1, 0, 1) and a position tells which level was used.
            json start = {{"name", "Start"},
                          {"transform", {{"position", {m, 0, l}}, {"rotation", {0, 90, 0}}}}};
            // Component order matters here: LevelManagerFields takes entry 0 and
            // ItemRequirmentsFields entry 2.
            levels.push_back(Obj(name,
                                 {Comp("LevelManager", {{"Model", true}}), Comp("LevelButtons"),
                                  Comp("ItemRequirments")},
                                 {start}, false));
            // The record points at the level object and at its Start child by path; "Go!" is the
            // text the pause test reads back from the pause panel.
            list.push_back({{"levelsData", "/Levels/" + name},
                            {"LevelsIns", "Go!"},
                            {"PlayerPos", "/Levels/" + name + "/Start"}});
        }
        gameModes.push_back({{"modeName", "Mode" + std::to_string(m)}, {"levels", list}});
    }

    // "MainCanvas" is the whole "/UI" root, so switching it off hides the panels under it, while
    // the settings, the map and the driving canvas are roots of their own and can stay visible.
    json manager = {
        {"gameData", "Catalogue"},
        {"gameModes", gameModes},
        {"Players",
         {"/Players/Wife", "/Players/Other", "/Players/Car", "/Players/Dad", "/Players/Boy"}},
        {"Tutorial", {"/UI/Hint0", "/UI/Hint1"}},
        {"Controls", "/UI/Controls"},
        {"MainCamera", "/MainCamera"},
        {"DrivingCamera", "/DrivingCamera"},
        {"Click", "Click"},
        {"Joystick", "/UI/Joystick"},
        {"PlayModeGUI", {"/UI/HudA", "/UI/HudB"}},
        {"CharacterGUI", {"/UI/CharGui"}},
        {"f_Image", "/UI/Fade"},
        {"StartView", "/UI/StartView"},
        {"StatementText", "/UI/Instruction/Statement"},
        {"OkButton", "/UI/Instruction/Ok"},
        {"DrivingCanvas", "/DrivingCanvas"},
        {"Map", "/Map"},
        {"EyeCutScene", "/EyeCut"},
        {"sprint", "/UI/Sprint"},
        {"RateUs", "/RateUs"},
        {"MainCanvas", "/UI"},
        {"Instruction", "/UI/Instruction"},
        {"Win", "/UI/Win"},
        {"Loose", "/UI/Loose"},
        {"Pause", "/UI/Pause"},
        {"PauseText", "/UI/Pause/Text"},
        {"settingCan", "/Settings"},
        {"SuccessBanner", "/UI/Banner"},
        {"RF", "/Dialog"},
        {"Video_Not_Available", "/UI/VideoNotAvailable"},
        {"SkipLevelBtn", "/UI/SkipLevel"},
        {"ItemRequirmentPop", "/UI/ItemPop"},
        {"SP_NextLevelButton", "/UI/Win/Next"},
        {"SP_NextModeButton", "/UI/UnlockMode/NextMode"},
        {"UnlockNewModeBox", "/UI/UnlockMode"},
        {"CompleteGame", "/UI/CompleteGame"},
        {"Notification", "/UI/Notification"},
        {"SKipBox", "/UI/SkipBox"},
        {"CenterWatchVideoPopop", "/UI/Popup"},
        {"CenterWatchVideoText", "/UI/Popup/Text"},
        {"CenterHeadingText", "/UI/Popup/Heading"},
        {"onBoarding", "/OnBoarding"},
        {"TrackPad", "/UI/TrackPad"},
        {"TaskPerfrome", "/UI/TaskPanel/TaskButton"},
        {"TasProPar", "/UI/TaskPanel"},
        {"Textshow", "/UI/TaskPanel/Caption"},
        {"ModeLevelText", "/UI/HudA/ModeLevel"},
    };
    // Wires the Ok button through the scene's own event data, so a press reaches the manager
    // method by name; the path must match the "Manager" object pushed below.
    const json okClick = {{"onClick",
                           {{{"object", "/Manager"},
                             {"component", "GameManager"},
                             {"method", "ShowLevelRequirment"}}}}};
    json ui = Obj(
        "UI", {Comp("Canvas")},
        {Obj("HudA", json::array(), {Obj("ModeLevel", {Comp("Text")})}),
         Obj("HudB"),
         Obj("Hint0"),
         Obj("Hint1"),
         Obj("CharGui"),
         Obj("Controls"),
         Obj("Joystick"),
         Obj("Sprint"),
         Obj("TrackPad"),
         Obj("Instruction", json::array(),
             {Obj("Statement", {Comp("Text")}), Obj("Ok", {Comp("Button", okClick)}, {}, false)},
             false),
         Obj("Win", json::array(), {Obj("Next", {Comp("Button")})}, false),
         Obj("Loose", json::array(), {}, false),
         Obj("Pause", json::array(), {Obj("Text", {Comp("Text")})}, false),
         Obj("Popup", {Comp("Image")},
             {Obj("Text", {Comp("Text")}), Obj("Heading", {Comp("Text")})}, false),
         Obj("Notification", {Comp("Image")}, {}, false),
         Obj("StartView", {Comp("Image"), Comp("CanvasGroup")}, {}, false),
         Obj("UnlockMode", {Comp("Image")}, {Obj("NextMode", {Comp("Button")})}, false),
         Obj("CompleteGame", {Comp("Image")}, {}, false),
         Obj("Banner", {Comp("Image")}, {}, false),
         Obj("SkipLevel", {Comp("Button")}),
         Obj("VideoNotAvailable", json::array(), {}, false),
         Obj("ItemPop", {Comp("Image")}, {}, false),
         Obj("DialogBox", json::array(), {}, false),
         Obj("Fade", {Comp("Image"), Comp("CanvasGroup")}, {}, false),
         Obj("SkipBox", {Comp("Image")}),
         Obj("TaskPanel", json::array(),
             {Obj("TaskButton", {Comp("Image"), Comp("Button")}), Obj("Caption", {Comp("Text")})},
             false),
         Obj("Coins", {Comp("Text")}),
         Obj("Wallet", {Comp("ScoreManager", {{"coinText", "/UI/Coins"}})})});

    json objects = json::array();
    objects.push_back(Obj("Ads", {Comp("AdManager")}));
    // This object must stay second in the list, with GameManager as its first component, because
    // FlowTest::Manager() reaches the fields by those positions.
    objects.push_back(Obj(
        "Manager", {Comp("GameManager", manager), Comp("AudioSource", {{"playOnAwake", false}})}));
    objects.push_back(
        Obj("AdLoad",
            {Comp("AdLoad", {{"loadingCanvas", "/AdLoad"}, {"loadingFiller", "/AdLoad/Filler"}}),
             Comp("Canvas", {{"sortOrder", 10}})},
            {Obj("Filler", {Comp("Image", {{"type", "Filled"}})})}));
    // Starting yaws by mode and level: 10 × (mode + 1) + level.
    const json rotations = {{{"levelRotations", {10, 11, 12}}},
                            {{"levelRotations", {20, 21}}},
                            {{"levelRotations", {30}}}};
    // SuccessCamera is written out as raw JSON to set "enabled" beside "type", so it starts
    // switched off.
    objects.push_back(Obj("MainCamera",
                          {Comp("RPGCamera", {{"modeRotations", rotations}}), Comp("CutsceenCame"),
                           Comp("Cutscene2"), json{{"type", "SuccessCamera"}, {"enabled", false}}},
                          {}, false));
    objects.push_back(Obj("DrivingCamera", json::array(), {}, false));
    objects.push_back(Obj("Players", json::array(),
                          {Player("Wife", 4), Player("Other", 5), Player("Car", 6),
                           Player("Dad", 7), Player("Boy", 8)}));
    objects.push_back(Obj("Map", {Comp("MapCanvasController"),
                                  Comp("AnimationController", {{"controller", "Poses"}})}));
    objects.push_back(Obj(
        "OnBoarding",
        {Comp("OnBoarding", {{"OnboardingPanel", "/OnBoarding/Panel"},
                             {"JoytstickOnBoarding", "/OnBoarding/JoystickHint"}})},
        {Obj("Panel", {Comp("Image")}, {}, false), Obj("JoystickHint", {Comp("Image")}, {}, false)},
        false));
    objects.push_back(Obj("DrivingCanvas", {Comp("Canvas")}, {}, false));
    objects.push_back(Obj("Settings", {Comp("Canvas")}, {}, false));
    objects.push_back(Obj("EyeCut", json::array(), {}, false));
    // The dialogue box, with a first talk for mode 0 level 1.
    const json talk = {{"chatNum", {{{"chat", "unseen"}}, {{"chat", "Hello"}}, {{"chat", "Bye"}}}}};
    // The empty object holds index 0 of "Levels", which puts the talk at index 1.
    const json dialogues = {{{"Levels", {json::object(), {{"talk", {talk}}}}}}};
    objects.push_back(Obj("Dialog", {Comp("Reference", {{"GM", "/Manager"}}),
                                     Comp("ChatBox", {{"DialogBox", "/UI/DialogBox"},
                                                      {"ModeDialogue", dialogues}})}));
    objects.push_back(Obj("RateUs", {Comp("Canvas")}, {}, false));
    objects.push_back(ui);
    objects.push_back(Obj("Levels", json::array(), levels));
    return {{"objects", objects}};
}

}  // namespace

// Asset errors are added as failures without stopping, since the ASSERT macros return from the
// function and cannot be used in a constructor.
FlowTest::FlowTest() : scene(BuildScene()) {
    const auto errors = engine::content::LoadAssetText(world, kAssets, "flow_assets.json");
    for (const auto& e : errors)
        ADD_FAILURE() << e.message;
    world.Scenes().Register("SplashScene", [](engine::World&) { return true; });
    world.Scenes().Register("Loading", [](engine::World&) { return true; });
    world.Scenes().Register("InApp", [](engine::World&) { return true; });
    // The lambda reads the scene JSON through the fixture at each load instead of copying it now,
    // which lets a test edit it after construction.
    world.Scenes().Register("MainScene", [this](engine::World& w) {
        const auto r = engine::content::LoadSceneText(w, scene.dump(), "main_scene.json");
        if (!r.Ok()) ADD_FAILURE() << r.Report();
        return r.Ok();
    });
}

json& FlowTest::Manager() {
    return scene["objects"][1]["components"][0]["fields"];
}

// Keep to modes 0 to 2 and levels that exist: the non-const index operator of nlohmann::json fills
// an array with nulls past its end instead of failing.
json& FlowTest::LevelRecord(int mode, int level) {
    return Manager()["gameModes"][mode]["levels"][level];
}

// Returns a reference into the scene JSON, so the next load sees changes made through it. A level
// that was not built, such as mode 2 level 1, throws.
json& FlowTest::LevelObject(int mode, int level) {
    for (json& o : scene["objects"])
        if (o["name"] == "Levels")
            for (json& l : o["children"])
                if (l["name"] == LevelName(mode, level)) return l;
    throw std::runtime_error("no such level in the fixture");
}

json& FlowTest::LevelManagerFields(int mode, int level) {
    return LevelObject(mode, level)["components"][0]["fields"];
}

json& FlowTest::ItemRequirmentsFields(int mode, int level) {
    json& c = LevelObject(mode, level)["components"][2];
    // ItemRequirments is built without fields, so the key may be missing; an empty object is put
    // in its place so that the caller can assign fields at once.
    if (!c.contains("fields")) c["fields"] = json::object();
    return c["fields"];
}

// The keys are written first so that they are in place when the scene's components start.
void FlowTest::StartLevel(int mode, int level) {
    world.Prefs().SetInt("SelectedMode", mode);
    world.Prefs().SetInt("SelectedLevels", level);
    LoadMain();
}

void FlowTest::StartAds() {
    engine::SceneObject& ads = world.CreateObject("GameAds");
    // The object stays inactive while it is put together, so the manager does not start before its
    // consent controller is set.
    ads.SetActive(false);
    auto* manager = ads.AddComponent<game::AdManager>();
    manager->_consentController = ads.AddComponent<game::ConsentController>();
    ads.SetActive(true);
    // Start-up takes several frames, hence the wait of up to 5 s. A failed assert leaves only this
    // function; LoadMain still goes on with its load.
    ASSERT_TRUE(StepUntil([] { return game::AdManager::_isInitialized() == true; }, 5.0));
    StepFor(0.6);  // the first loads come in
}

void FlowTest::LoadMain() {
    // The game's manager has to exist before the scene loads, as the scene brings an AdManager of
    // its own. A second load in the same test keeps the first manager.
    if (!game::AdManager::Instance) StartAds();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    Step();
    ASSERT_NE(game::GameManager::Instance, nullptr);
}

// There is no null check, so call it only after a successful load, and ask again after a reload
// instead of keeping the reference.
game::GameManager& FlowTest::Gm() {
    return *game::GameManager::Instance;
}

// An unknown path throws, so a mistyped one cannot pass as "not active". Inactive objects are
// found as well, which Active needs.
engine::SceneObject& FlowTest::Obj(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

// Parents count too: with "/UI" switched off, "/UI/HudA" is not active even when its own flag is
// on. Tests that want the own flag ask ActiveSelf.
bool FlowTest::Active(const std::string& path) {
    return Obj(path).ActiveInHierarchy();
}

// Gives false both when the object has no button and when the button refuses the press.
bool FlowTest::Press(const std::string& path) {
    auto* button = Obj(path).GetComponent<engine::Button>();
    return button && button->Press();
}

int FlowTest::Clicks() {
    return static_cast<int>(world.Get<engine::Audio>().CountPlayed("Click"));
}

std::vector<std::string> FlowTest::Events() {
    std::vector<std::string> out;
    // Names ending in "_ad", such as "interstitial_ad", are left out, so ads do not disturb checks
    // on the level's own events.
    for (std::string& name : world.Get<engine::Analytics>().EventNames())
        if (!name.ends_with("_ad")) out.push_back(std::move(name));
    return out;
}

int FlowTest::Interstitials(const std::string& placement) {
    int n = 0;
    // The comparison adds 1 or 0 per event. The placement is read from the first parameter, and
    // the empty check has to come before it to keep the index in range.
    for (const auto& e : world.Get<engine::Analytics>().Events())
        n += e.name == "interstitial_ad" && !e.params.empty() && e.params[0].second == placement;
    return n;
}

// With no manager, or before it has a large banner, the answer is false.
bool FlowTest::LargeBannerUp() {
    auto* ads = game::AdManager::Instance.Get();
    return ads && ads->largeBanner && ads->largeBanner->IsDisplayed();
}

}  // namespace flow_test
