// The shipped wardrobe scene as a player meets it: everything its manager names is there, every
// button says what it does, the item lists hold the unlock keys the rest of the game writes, and
// a player taps through trying, buying, a video unlock and play.
#include <filesystem>
#include <string>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "game/economy/in_app_purchase.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/materials.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/text.hpp"
#include "support/world_fixture.hpp"

namespace {

// Picks out engine::Ref fields of any target type at compile time, so that the walk over the
// manager's members can test just the fields that may be unset.
template <class T>
struct IsRefField : std::false_type {};
template <class T>
struct IsRefField<engine::Ref<T>> : std::true_type {};
// The same test for engine::Asset fields.
template <class T>
struct IsAssetField : std::false_type {};
template <class T>
struct IsAssetField<engine::Asset<T>> : std::true_type {};

// Numbers start at 1, so Keys("Drees", 6) gives Drees1 to Drees6 and the item at index i has the
// key numbered i + 1.
std::vector<std::string> Keys(const char* stem, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(stem + std::to_string(i));
    return out;
}

// Runs on the content directory itself instead of scene text written for the test, so an edit to
// the wardrobe scene can break these tests without any change in code. The constructor registers
// the scenes, and a test then calls Open before it uses the wardrobe pointer.
class ShippedWardrobe : public testing_support::WorldTest {
  protected:
    ShippedWardrobe() {
        const auto content = std::filesystem::path(HW_SOURCE_DIR) / "content";
        const auto errors = engine::content::RegisterContentScenes(world, content);
        for (const auto& e : errors)
            ADD_FAILURE() << e.message;
        // Where the wardrobe leaves to: empty scenes, so that the test stays with the wardrobe.
        for (const char* next : {"LevelSelector", "MainMenu"})
            world.Scenes().Register(next, [](engine::World&) { return true; });
        // The long-lived objects (the ad manager above all) that the first scene brings.
        const auto longLived =
            engine::content::LoadSceneFile(world, content / "scenes" / "shared" / "LongLived.json");
        EXPECT_TRUE(longLived.Ok()) << longLived.Report();
    }
    // The step lets the components start before they are looked at. A fatal assertion here leaves
    // Open but not the test that called it.
    void Open() {
        ASSERT_TRUE(world.Scenes().LoadSceneNow("InApp"));
        Step();
        wardrobe = world.FindByPath("/InApp")->GetComponent<game::InAppPurchase>();
        ASSERT_NE(wardrobe, nullptr);
    }
    // Clicks by path so that a button the player could not reach is reported with the reason, then
    // runs one frame so that the result can be checked straight away.
    void Tap(const std::string& path) {
        const auto r = engine::ui::ClickByPath(world, path);
        EXPECT_TRUE(r) << path << ": " << r.reason;
        Step();
    }
    // False for an object that does not exist as well as for one hidden by itself or by a parent.
    bool Shown(const std::string& path) {
        engine::SceneObject* o = world.FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    // The main texture that a part of the mother draws now.
    std::string Drawn(const std::string& part) {
        // Reads slot 0 of the shared material, so a texture swapped on that material shows up on
        // each part that uses it. A material without a texture gives an empty string.
        auto* shape = world.FindByPath(kMother + part)->GetComponent<engine::ShapeRenderer>();
        const auto m = shape->SharedMaterial(0);
        return m->mainTexture ? m->mainTexture.Name() : "";
    }

    static constexpr const char* kMother = "/Family/Mother/Rig/Hips";

    // Null until Open has run, and it belongs to the InApp scene, so it must not be used once the
    // test has moved on to another scene.
    game::InAppPurchase* wardrobe = nullptr;
};

TEST_F(ShippedWardrobe, EveryPartItsManagerNamesIsThereAndEveryButtonIsLabelled) {
    Open();
    // A full second of frames, so that complaints logged after the first frame are counted too.
    StepFor(1.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
        << "the wardrobe opens without a complaint";
    using Fields =
        boost::describe::describe_members<game::InAppPurchase, boost::describe::mod_public>;
    // Walks the described public members, so a reference or asset field added to that description
    // later is checked here without a change to this test.
    boost::mp11::mp_for_each<Fields>([&](auto d) {
        using V = std::remove_cvref_t<decltype(wardrobe->*d.pointer)>;
        // Members of other types, such as the item lists, drop out at compile time and need no
        // conversion to bool.
        if constexpr (IsRefField<V>::value || IsAssetField<V>::value) {
            EXPECT_TRUE(static_cast<bool>(wardrobe->*d.pointer)) << d.name << " is not set";
        }
    });
    ASSERT_EQ(wardrobe->CameraPos.size(), 3u);
    for (const auto& view : wardrobe->CameraPos)
        EXPECT_TRUE(view);

    // Items() gives the three differently built lists one common form, so a single loop can
    // compare them all with their expected keys.
    const struct {
        game::WardrobeItems items;
        std::vector<std::string> keys;
    } lists[] = {{wardrobe->PlayerTexture.Items(), Keys("Drees", 6)},
                 {wardrobe->HeadphoneSelection.Items(), Keys("Headphone", 4)},
                 {wardrobe->WristSelection.Items(), Keys("WristWatch", 4)}};
    for (const auto& list : lists) {
        EXPECT_EQ(list.items.keys, list.keys);
        EXPECT_FALSE(list.items.Ragged());
        for (int i = 0; i < static_cast<int>(list.items.Count()); ++i) {
            EXPECT_TRUE(list.items.Texture(i)) << list.keys[i];
            EXPECT_NE(list.items.PriceText(i), nullptr) << list.keys[i];
            EXPECT_NE(list.items.Tick(i), nullptr) << list.keys[i];
        }
    }
    EXPECT_EQ(wardrobe->PlayerTexture.DreesPrice[0], 0) << "the first dress is free";

    // Every button shows a caption or, for an item, its price.
    std::vector<engine::SceneObject*> pending{world.FindByPath("/Canvas"),
                                              world.FindByPath("/Popups")};
    int buttons = 0;
    // A walk with an explicit stack that does not ask whether an object is active, so the buttons
    // of closed popups and hidden panels are covered too.
    while (!pending.empty()) {
        engine::SceneObject* o = pending.back();
        pending.pop_back();
        for (auto& child : o->Children())
            pending.push_back(child.get());
        // The children are already on the stack at this point, so skipping an object that is no
        // button still visits what lies below it.
        if (!o->GetComponent<engine::Button>()) continue;
        ++buttons;
        auto* caption = o->GetComponentInChildren<engine::Text>(true);
        EXPECT_TRUE(caption && !caption->GetText().empty()) << o->Path() << " has no caption";
    }
    // Without this the walk would also pass if it found no button at all.
    EXPECT_GT(buttons, 0);
}

TEST_F(ShippedWardrobe, APlayerTriesBuysUnlocksByVideoAndGoesOnToTheLevels) {
    // Set before the scene opens, because the counter is filled at start-up. The sum is chosen to
    // pay for the second dress, which costs 300, and to leave 50, too little for the third.
    world.Prefs().SetInt("TotalCoins", 350);
    Open();
    StepFor(2.0);  // the ad manager starts and loads its first video
    const std::string side = "/Canvas/Side";
    EXPECT_EQ(world.FindByPath("/Canvas/Coins/CoinText")->GetComponent<engine::Text>()->GetText(),
              "350");

    EXPECT_EQ(Drawn("/Skirt"), "Dress1");
    Tap(side + "/DressPanel/Item2");
    EXPECT_EQ(Drawn("/Skirt"), "Dress2") << "her dress draws the shared dress material";
    EXPECT_EQ(Drawn("/Spine/ArmL"), "Dress2");
    // Play is hidden while a locked item is being tried on, and comes back into use once the item
    // is owned.
    EXPECT_FALSE(Shown("/Canvas/PlayBtn"));
    Tap(side + "/Actions/UnlockButton");
    EXPECT_TRUE(Shown("/Popups/UnlockedPopup"));
    EXPECT_FALSE(engine::ui::CanClickByPath(world, "/Canvas/PlayBtn"))
        << "the popup covers the screen";
    Tap("/Popups/UnlockedPopup/Card/OkButton");
    EXPECT_EQ(world.Prefs().GetInt("Drees2", 0), 1);
    // Both values are 1 for different reasons: Drees2 is an unlock flag, while DressTextureID is
    // the zero-based index of the second dress.
    EXPECT_EQ(world.Prefs().GetInt("DressTextureID", 0), 1);

    // Just 50 coins remain, so this purchase is refused and must take nothing.
    Tap(side + "/DressPanel/Item3");
    Tap(side + "/Actions/UnlockButton");
    EXPECT_TRUE(Shown("/Popups/NotEnoughCoins"));
    Tap("/Popups/NotEnoughCoins/Card/OkButton");

    Tap(side + "/Tabs/HeadphoneTab");
    Tap(side + "/HeadphonePanel/Item3");
    EXPECT_TRUE(Shown(std::string(kMother) + "/Spine/Head/HeadPhone")) << "tried on";
    EXPECT_EQ(Drawn("/Spine/Head/HeadPhone/CupL"), "Headphone3");
    Tap(side + "/Actions/VideoButton");
    // Long enough for the video to play to its end and for the reward to arrive.
    StepFor(7.0);
    EXPECT_EQ(world.Prefs().GetInt("Headphone3", 0), 1);
    // This is 1 although the third headphones were taken, so unlike DressTextureID it does not
    // hold the item's index.
    EXPECT_EQ(world.Prefs().GetInt("HeadPhone", 0), 1);
    Tap("/Popups/UnlockedPopup/Card/OkButton");

    Tap("/Canvas/PlayBtn");
    // Play does not switch scenes at once, so the frames of its delay have to run before the
    // active scene is checked.
    StepFor(3.2);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "LevelSelector");
    // 350 - 300 = 50: neither the refused dress nor the video unlock cost any coins.
    EXPECT_EQ(world.Prefs().GetInt("TotalCoins", 0), 50);
}

}  // namespace
