/*
 * Builds a small wardrobe scene and a level scene as JSON and gives tests short calls to run and
 * inspect them. The constructor registers the assets and loaders that turn the JSON into text at
 * load time, so a test edits it through Fields() or stores preferences first and calls Open()
 * afterwards. Buttons, lists and manager fields are tied together by path strings alone, so
 * renaming an object means changing each path that names it. Helpers that read an object go
 * through Obj, which throws on a wrong path, while the texture helpers return an empty string.
 */
#include "wardrobe_fixture.hpp"

#include <stdexcept>

#include "game/ads/ad_manager.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/materials.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"

using nlohmann::json;

namespace wardrobe_test {

namespace {

using testing_support::Comp;
using testing_support::Obj;

// Each category's material starts with the texture of its first item. The level has materials of
// its own, so a choice made in the wardrobe shows there only if the level's component applies it.
// The headphone materials also carry an emission map, which has to follow the main texture.
const char* const kAssets = R"({"assets": [
  {"kind": "texture", "name": "D0", "file": "textures/d0.png"},
  {"kind": "texture", "name": "D1", "file": "textures/d1.png"},
  {"kind": "texture", "name": "D2", "file": "textures/d2.png"},
  {"kind": "texture", "name": "H0", "file": "textures/h0.png"},
  {"kind": "texture", "name": "H1", "file": "textures/h1.png"},
  {"kind": "texture", "name": "W0", "file": "textures/w0.png"},
  {"kind": "texture", "name": "W1", "file": "textures/w1.png"},
  {"kind": "material", "name": "Dress", "texture": "D0"},
  {"kind": "material", "name": "Headphone", "texture": "H0", "emissionMap": "H0"},
  {"kind": "material", "name": "Watch", "texture": "W0"},
  {"kind": "material", "name": "LevelDress", "texture": "D0"},
  {"kind": "material", "name": "LevelHeadphone", "texture": "H0", "emissionMap": "H0"},
  {"kind": "material", "name": "LevelWatch", "texture": "W0"},
  {"kind": "material", "name": "Skin"},
  {"kind": "audioClip", "name": "Click", "length": 0.1}
]})";

// A button handler as scene data: on a click the named method of the wardrobe component is called.
// Callers add an "argument" entry where the method takes one.
json Call(const std::string& method) {
    return {{"object", "/Wardrobe"}, {"component", "InAppPurchase"}, {"method", method}};
}
// The extra pair of braces makes the value a list with one slot object. With one pair fewer it
// would be a plain object, not a list.
json Shape(const std::string& material) {
    return Comp("ShapeRenderer", {{"materials", {{{"material", material}}}}});
}

// One category: its panel with an item button, a price label and a tick per item, and the list
// record that names them.
struct Category {
    json panel;
    json list;
};
// The number of prices sets the number of items. Prices {0, 100, 250} with texture "D" and stem
// "Drees" give Item0 to Item2, textures D0 to D2 and keys Drees1 to Drees3. The last three
// parameters exist because each list type has its own names for those fields.
Category MakeCategory(const std::string& panel, const std::string& texture,
                      const std::vector<int>& prices, const std::string& keyStem,
                      const char* texturesField, const char* pricesField, const char* keysField) {
    json items = json::array(), textures = json::array(), labels = json::array(),
         ticks = json::array(), keys = json::array();
    for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
        const std::string name = "Item" + std::to_string(i);
        json select = Call("SelectItem");
        // The index is all the handler receives, and it is the same in all three panels, so the
        // wardrobe has to know by itself which category is open.
        select["argument"] = i;
        items.push_back(Obj(name, {Comp("Image"), Comp("Button", {{"onClick", {select}}})},
                            {Obj("Price", {Comp("Text", {{"text", std::to_string(prices[i])}})}),
                             Obj("Tick", {Comp("Image")}, {}, false)}));
        // Built with the helper that the tests use as well, so labels, ticks and tests agree on
        // one layout. It expects the panel directly below /UI.
        const std::string path = WardrobeTest::Item(panel, i);
        textures.push_back(texture + std::to_string(i));
        labels.push_back(path + "/Price");
        ticks.push_back(path + "/Tick");
        // Keys count from 1 while objects and textures count from 0.
        keys.push_back(keyStem + std::to_string(i + 1));
    }
    return {Obj(panel, {Comp("Image")}, items),
            {{texturesField, textures},
             {pricesField, prices},
             {"Pricetext", labels},
             {"SelectedTick", ticks},
             {keysField, keys}}};
}

json BuildScene() {
    // Only the first dress is free. Both headphones and both watches have a price, so those
    // categories begin with nothing that can be had for zero coins.
    Category dresses = MakeCategory("Dresses", "D", {0, 100, 250}, "Drees", "PlayerDress",
                                    "DreesPrice", "Dress_UnlockKey");
    Category headphones = MakeCategory("Headphones", "H", {150, 300}, "Headphone", "HeadPhoneType",
                                       "HeadphonePrice", "HeadPhone_UnlockKey");
    Category watches = MakeCategory("Watches", "W", {120, 200}, "WristWatch", "WristTexture",
                                    "WatchPrice", "Watch_UnlockKey");
    // The handler for a popup's Ok button: the path of the popup to close travels as the argument,
    // so one method serves several popups.
    auto hide = [](const std::string& target) {
        json c = Call("HideGameObjedct");
        c["argument"] = target;
        return json{{"onClick", {c}}};
    };
    // The panels stand directly under UI because Item() builds its paths that way. The popups
    // start switched off, as do the ticks inside the panels.
    json ui = Obj(
        "UI", {Comp("Canvas")},
        {Obj("Tabs", json::array(),
             {Obj("Dress", {Comp("Button", {{"onClick", {Call("DressPanelOn")}}})}),
              Obj("Headphone", {Comp("Button", {{"onClick", {Call("HeadPhonePanelOn")}}})}),
              Obj("Watch", {Comp("Button", {{"onClick", {Call("WristWatch_PanelOn")}}})})}),
         dresses.panel, headphones.panel, watches.panel,
         Obj("Play", {Comp("Button", {{"onClick", {Call("PlayLevel")}}})}),
         Obj("Back", {Comp("Button", {{"onClick", {Call("Back_To_Menu")}}})}),
         Obj("Unlock", {Comp("Button", {{"onClick", {Call("UnlockedWithCoins")}}})},
             {Obj("Price", {Comp("Text")})}),
         Obj("Video", {Comp("Button", {{"onClick", {Call("Unlock_WatchVideo")}}})}),
         Obj("Unlocked", {Comp("Image")},
             {Obj("Text", {Comp("Text")}), Obj("Ok", {Comp("Button", hide("/UI/Unlocked"))})},
             false),
         Obj("NoVideo", {Comp("Image")}, {Obj("Ok", {Comp("Button", hide("/UI/NoVideo"))})}, false),
         Obj("NoCoins", {Comp("Image")}, {Obj("Offer", {Comp("Image")})}, false),
         Obj("Coins", {Comp("Text")})});

    // The names on the left are fields of InAppPurchase, the values are asset names, object paths
    // or the list records built above. A test that needs something missing or different changes an
    // entry here through Fields().
    json fields = {
        {"MainMaterial", "Dress"},
        {"Headphone_Material", "Headphone"},
        {"WristWatch_Material", "Watch"},
        {"UnlockButtonPrice", "/UI/Unlock/Price"},
        {"PlayerTexture", dresses.list},
        {"HeadphoneSelection", headphones.list},
        {"WristSelection", watches.list},
        {"CameraPos", {"/Views/Dress", "/Views/Headphone", "/Views/Watch"}},
        {"MainCamera", "/Camera"},
        {"HeadPhone", "/Mum/Headphones"},
        {"Wrist_Watch", "/Mum/Watch"},
        {"AllThings", "/Mum"},
        {"PlayBtn", "/UI/Play"},
        {"UnlockTexte_Btn", "/UI/Unlock"},
        {"UnlockTexte_OnVideo", "/UI/Video"},
        {"WristWatchPanel_btn", "/UI/Tabs/Watch"},
        {"DressPanel_btn", "/UI/Tabs/Dress"},
        {"HeadPhonePanel_btn", "/UI/Tabs/Headphone"},
        {"UnlockedPlayer", "/UI/Unlocked"},
        {"UnlockedText", "/UI/Unlocked/Text"},
        {"Video_Not_Availble", "/UI/NoVideo"},
        {"Not_enough_Coins", "/UI/NoCoins"},
        {"RewardPopup", "/UI/NoCoins/Offer"},
        {"Wrist_Watch_Panel", "/UI/Watches"},
        {"Dress_Panel", "/UI/Dresses"},
        {"HeadPhone_Panel", "/UI/Headphones"},
        {"ClickButton", "Click"},
    };
    // Writes the transform by hand and adds no components, which suits the plain marker objects.
    // The camera gets its component separately.
    auto at = [](const std::string& name, std::vector<float> p, std::vector<float> r) {
        return json{{"name", name}, {"transform", {{"position", p}, {"rotation", r}}}};
    };
    json objects = json::array();
    // This object has to stay first, with InAppPurchase as its first component, because Fields()
    // reaches it by position.
    objects.push_back(Obj("Wardrobe", {Comp("InAppPurchase", fields),
                                       Comp("AudioSource", {{"playOnAwake", false}})}));
    // The loading screen names itself as its canvas, and its sort order of 10 places it over the
    // wardrobe's own canvas.
    objects.push_back(
        Obj("AdLoad",
            {Comp("AdLoad", {{"loadingCanvas", "/AdLoad"}, {"loadingFiller", "/AdLoad/Filler"}}),
             Comp("Canvas", {{"sortOrder", 10}})},
            {Obj("Filler", {Comp("Image", {{"type", "Filled"}})})}));
    objects.push_back(Obj("Wallet", {Comp("ScoreManager", {{"coinText", "/UI/Coins"}})}));
    // The same position and rotation as the dress view, so the camera visibly moves only when a
    // different view is chosen. The other two views differ from it in both.
    json camera = at("Camera", {0, 1.2f, -4}, {0, 0, 0});
    camera["components"] = {Comp("Camera")};
    objects.push_back(camera);
    objects.push_back(Obj(
        "Views", json::array(),
        {at("Dress", {0, 1.2f, -4}, {0, 0, 0}), at("Headphone", {0.5f, 1.7f, -1.5f}, {10, -15, 0}),
         at("Watch", {-1, 1, -1.5f}, {20, 30, 0})}));
    // Headphones and watch begin hidden and appear when one is tried on. All three parts draw the
    // materials that the manager is given, so a texture swap there is what the character shows.
    objects.push_back(Obj("Mum", {Shape("Dress")},
                          {Obj("Headphones", {Shape("Headphone")}, {}, false),
                           Obj("Watch", {Shape("Watch")}, {}, false)}));
    objects.push_back(ui);
    return {{"objects", objects}};
}

// The texture lists follow the order of the wardrobe's items, so a saved index means the same item
// in both scenes: 1 is D1 here and Item1 there.
json BuildLevel() {
    json dresser = {{"HeadPhone", "/Player/Headphones"},     {"Wrist_Watch", "/Player/Watch"},
                    {"PlayerText", {"D0", "D1", "D2"}},      {"HeadPhoneTexture", {"H0", "H1"}},
                    {"WatchesTexture", {"W0", "W1"}},        {"MainMeterial", "LevelDress"},
                    {"HeadPhoneMaterial", "LevelHeadphone"}, {"WatchesMaterials", "LevelWatch"}};
    // The body has two slots, the dress first and the skin second, so a change that hits the wrong
    // slot can be noticed.
    json player =
        Obj("Player",
            {Comp("ShapeRenderer",
                  {{"shape", "Capsule"},
                   {"materials", {{{"material", "LevelDress"}}, {{"material", "Skin"}}}}}),
             Comp("Inapp_Impletent", dresser)},
            {Obj("Headphones", {Shape("LevelHeadphone")}, {}, false),
             Obj("Watch", {Shape("LevelWatch")}, {}, false)});
    return {{"objects", {player}}};
}

}  // namespace

// Both scenes are complete before the body runs, and the assets are registered before any loader
// can ask for them by name.
WardrobeTest::WardrobeTest() : scene(BuildScene()), level(BuildLevel()) {
    for (const auto& e : engine::content::LoadAssetText(world, kAssets, "wardrobe_assets.json"))
        ADD_FAILURE() << e.message;
    // Captures the fixture and dumps the JSON on each load, so edits made after construction take
    // effect. Text prepared here would freeze the scene before a test could change it.
    world.Scenes().Register("InApp", [this](engine::World& w) {
        const auto r = engine::content::LoadSceneText(w, scene.dump(), "in_app.json");
        if (!r.Ok()) ADD_FAILURE() << r.Report();
        return r.Ok();
    });
    // Shares the world with the wardrobe, so a test can buy an item, load this scene and see
    // whether the saved choice arrives.
    world.Scenes().Register("MainScene", [this](engine::World& w) {
        const auto r = engine::content::LoadSceneText(w, level.dump(), "main_scene.json");
        if (!r.Ok()) ADD_FAILURE() << r.Report();
        return r.Ok();
    });
    // Places the wardrobe can leave to. They load nothing, so a test can check the active scene's
    // name without any other content.
    world.Scenes().Register("LevelSelector", [](engine::World&) { return true; });
    world.Scenes().Register("MainMenu", [](engine::World&) { return true; });
}

// A reference into the stored scene, found by position. Changes count from the next load and do
// not touch a wardrobe that is already open.
json& WardrobeTest::Fields() {
    return scene["objects"][0]["components"][0]["fields"];
}

// The step runs the start-up code, so a test sees the wardrobe in its opening state.
void WardrobeTest::Open() {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("InApp"));
    Step();
    ASSERT_NE(world.FindByPath("/Wardrobe"), nullptr);
}

// Looked up afresh on each call, so it stays correct after the scene has been loaded again. It
// throws if the wardrobe's scene is not loaded.
game::InAppPurchase& WardrobeTest::Wardrobe() {
    return *Obj("/Wardrobe").GetComponent<game::InAppPurchase>();
}

// Neither the constructor nor Open calls this, so a test can also run the wardrobe with no ad
// manager started.
void WardrobeTest::StartAdManager() {
    StartAds();
}

engine::SceneObject& WardrobeTest::Obj(const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    // A reference cannot stand for "not found", so a wrong path throws. The test framework reports
    // that as a failure of the running test, with the path in the message. Inside this class the
    // name Obj means this lookup and not the JSON builder used above.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

bool WardrobeTest::Active(const std::string& path) {
    // True only if the parents are active too, so an item in a closed panel counts as inactive.
    return Obj(path).ActiveInHierarchy();
}

bool WardrobeTest::Clickable(const std::string& path) {
    // The path must name the object that carries the button itself, not a parent of it.
    return Obj(path).GetComponent<engine::Button>()->IsInteractable();
}

std::string WardrobeTest::TextAt(const std::string& path) {
    return Obj(path).GetComponent<engine::Text>()->GetText();
}

std::string WardrobeTest::MainTexture(const std::string& material) {
    // Asks the shared material and not a renderer, so it works even while the part that wears it
    // is hidden. An unknown material and one without a texture both give an empty string.
    const auto m = world.Get<engine::Materials>().Shared(material);
    return m && m->mainTexture ? m->mainTexture.Name() : std::string();
}

std::string WardrobeTest::EmissionTexture(const std::string& material) {
    // A separate check from the main texture, because swapping the headphones has to change both
    // maps.
    const auto m = world.Get<engine::Materials>().Shared(material);
    return m && m->emissionMap ? m->emissionMap.Name() : std::string();
}

int WardrobeTest::Coins() {
    // The saved balance. A payment that is still in its burst is not in it yet, so step past the
    // burst before comparing.
    return world.Prefs().GetInt("TotalCoins", 0);
}

int WardrobeTest::Pref(const std::string& key) {
    // A missing key also reads as 0, so this cannot tell "never written" from a stored zero.
    return world.Prefs().GetInt(key, 0);
}

void WardrobeTest::SetPref(const std::string& key, int value) {
    // For values that are read at start-up, call this before Open.
    world.Prefs().SetInt(key, value);
}

// The index counts from 0: Item("Watches", 1) is "/UI/Watches/Item1", whose unlock key is
// WristWatch2.
std::string WardrobeTest::Item(const std::string& panel, int i) {
    return "/UI/" + panel + "/Item" + std::to_string(i);
}

// The names must equal those given to MakeCategory. Dress leaves the switch, so the last return
// serves it and also gives the function a result for a value outside the enum.
const char* WardrobeTest::Panel(Type type) {
    switch (type) {
        case Type::Headphone:
            return "Headphones";
        case Type::Watch:
            return "Watches";
        case Type::Dress:
            break;
    }
    return "Dresses";
}

}  // namespace wardrobe_test
