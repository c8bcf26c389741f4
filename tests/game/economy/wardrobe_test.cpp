// The wardrobe: opening it, trying items on, unlocking them with coins or a video, coins for a
// video, the tabs and the camera, leaving it, and the dress worn in a level.
#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/ads/ad_load.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/sdk/ad_display.hpp"
#include "wardrobe_fixture.hpp"

namespace wardrobe_test {
namespace {

// The store has to be filled before Open(), because the wardrobe reads prices, worn items and
// coins from it as the scene comes up. The checks then follow what those values should lead to:
// materials, accessories on the character, price labels, the open tab and the buttons.
TEST_F(WardrobeTest, OpeningReadsTheStorePutsOnTheWornItemsAndShowsTheDresses) {
    SetPref("TotalCoins", 500);
    SetPref("Drees2", 1);
    // Texture IDs count from 0 and unlock keys from 1, so ID 1 and "Drees2" mean the same dress,
    // the one priced 100.
    SetPref("DressTextureID", 1);
    SetPref("Headphone2", 1);
    SetPref("HeadphoneTextureID", 1);
    // Owning and wearing are stored apart: "Headphone2" says the item is unlocked, while this flag
    // makes the headphones show on the character.
    SetPref("HeadPhone", 1);
    world.GetTime().timeScale = 0.0f;  // left by a paused level
    Open();

    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(Wardrobe().TotalCoins, 500);
    EXPECT_EQ(Pref("Drees1"), 1) << "the first dress is always free";
    EXPECT_EQ(MainTexture("Dress"), "D1");
    EXPECT_EQ(MainTexture("Headphone"), "H1");
    EXPECT_EQ(EmissionTexture("Headphone"), "H1");
    // The watch material gets its first texture although no watch is worn; whether the watch is
    // seen depends on its object being active, checked two lines below.
    EXPECT_EQ(MainTexture("Watch"), "W0");
    EXPECT_TRUE(Active("/Mum/Headphones"));
    EXPECT_FALSE(Active("/Mum/Watch"));

    // A label reads "Free" for any unlocked item, whatever it cost: dress 1 is priced 100 and
    // headphone 1 is priced 300, yet both read "Free" because their keys are set.
    EXPECT_EQ(TextAt(Item("Dresses", 0) + "/Price"), "Free");
    EXPECT_EQ(TextAt(Item("Dresses", 1) + "/Price"), "Free");
    EXPECT_EQ(TextAt(Item("Dresses", 2) + "/Price"), "250");
    EXPECT_EQ(TextAt(Item("Headphones", 0) + "/Price"), "150");
    EXPECT_EQ(TextAt(Item("Headphones", 1) + "/Price"), "Free");

    EXPECT_EQ(Wardrobe().currentType, Type::Dress);
    // The open category is the one whose tab cannot be clicked, so the interactable flags double
    // as a sign of the current tab.
    EXPECT_FALSE(Clickable("/UI/Tabs/Dress"));
    EXPECT_TRUE(Clickable("/UI/Tabs/Headphone"));
    EXPECT_TRUE(Clickable("/UI/Tabs/Watch"));
    EXPECT_TRUE(Active("/UI/Dresses"));
    EXPECT_FALSE(Active("/UI/Headphones"));
    EXPECT_FALSE(Active("/UI/Watches"));
    EXPECT_FALSE(Active(Item("Dresses", 0) + "/Tick"));
    EXPECT_TRUE(Active(Item("Dresses", 1) + "/Tick"));
    // Play and the Unlock/Video pair exclude each other: the selected dress 1 is unlocked, so Play
    // shows and the other two are hidden.
    EXPECT_TRUE(Active("/UI/Play"));
    EXPECT_FALSE(Active("/UI/Unlock"));
    EXPECT_FALSE(Active("/UI/Video"));
}

// Selecting does two separate things: it changes the material and the tick for any valid item, but
// writes the worn index to the store only if the item is unlocked.
TEST_F(WardrobeTest, ALockedDressIsTriedOnButTheWornOneStaysStored) {
    SetPref("Drees2", 1);
    Open();
    Wardrobe().SelectItem(1);
    EXPECT_EQ(Pref("DressTextureID"), 1) << "an unlocked dress is worn at once";

    Wardrobe().SelectItem(2);
    EXPECT_EQ(MainTexture("Dress"), "D2") << "tried on";
    EXPECT_EQ(Pref("DressTextureID"), 1);
    EXPECT_FALSE(Active("/UI/Play"));
    EXPECT_TRUE(Active("/UI/Unlock"));
    EXPECT_TRUE(Active("/UI/Video"));
    EXPECT_EQ(TextAt("/UI/Unlock/Price"), "250");
    EXPECT_FALSE(Active(Item("Dresses", 1) + "/Tick"));
    EXPECT_TRUE(Active(Item("Dresses", 2) + "/Tick"));
    EXPECT_EQ(world.Get<engine::Audio>().CountPlayed("Click"), 3u)
        << "the opening shows the dresses with a click, then one per item";
    EXPECT_FLOAT_EQ(world.Get<engine::Audio>().Played().back().volume, 0.8f);
}

// One row per category. `item` counts from 0 while the number in `key` counts from 1, so dress
// item 2 goes with "Drees3". `idKey` names the stored index of the worn item, and `price` must
// match the price the fixture's scene gives that item, since it is also used as the starting
// balance.
struct UnlockCase {
    Type type;
    int item;
    int price;
    const char* key;
    const char* idKey;
    const char* wornFlag;  // nullptr: none
    const char* message;
};

// Joins the wardrobe fixture with gtest's parameter interface, so one TEST_P body can run on the
// wardrobe world for every row.
class UnlockWithCoins : public WardrobeTest, public testing::WithParamInterface<UnlockCase> {
  protected:
    // Type::Dress needs no call, because the wardrobe opens on the dresses. Call it again after
    // every Open(), which returns to that tab.
    void OpenCategory(Type type) {
        if (type == Type::Headphone) Wardrobe().HeadPhonePanelOn();
        if (type == Type::Watch) Wardrobe().WristWatch_PanelOn();
    }
};

TEST_P(UnlockWithCoins, ExactlyEnoughCoinsUnlockWearAndShowTheItemAsFreeFromThenOn) {
    const UnlockCase& c = GetParam();
    // The balance equals the price, which is the boundary case: a check that demanded more coins
    // than the price would fail here.
    SetPref("TotalCoins", c.price);
    Open();
    OpenCategory(c.type);
    Wardrobe().SelectItem(c.item);
    Wardrobe().UnlockedWithCoins();

    const std::string label = Item(Panel(c.type), c.item) + "/Price";
    EXPECT_EQ(Pref(c.key), 1);
    EXPECT_EQ(Pref(c.idKey), c.item);
    if (c.wornFlag) {
        EXPECT_EQ(Pref(c.wornFlag), 1);
    }
    EXPECT_EQ(TextAt(label), "Free");
    EXPECT_EQ(TextAt("/UI/Unlocked/Text"), c.message);
    EXPECT_TRUE(Active("/UI/Unlocked"));
    EXPECT_TRUE(Active("/UI/Play"));
    EXPECT_FALSE(Active("/UI/Unlock"));
    EXPECT_FALSE(Active("/UI/Video"));
    EXPECT_FALSE(Active("/UI/NoCoins"));
    // The coins leave the wallet over several frames, so the balance is read only after this wait,
    // whereas the unlock itself is checked before any frame has run.
    StepFor(0.4);
    EXPECT_EQ(game::ScoreManager::instance->TotalCoins(), 0) << "after the coin burst";
    EXPECT_EQ(Coins(), 0);

    // A later visit still shows it free, and wears it.
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainMenu"));
    // Leaving for another scene first means the next Open() has to rebuild the wardrobe from the
    // store, which proves the purchase was saved and not just held by the old component.
    Step();
    Open();
    OpenCategory(c.type);
    EXPECT_EQ(TextAt(label), "Free");
    EXPECT_TRUE(Active("/UI/Play"));
    if (c.type == Type::Headphone) {
        EXPECT_TRUE(Active("/Mum/Headphones"));
    }
    if (c.type == Type::Watch) {
        EXPECT_TRUE(Active("/Mum/Watch"));
    }
}

// The key serves as the test name suffix, for example "Drees3". gtest wants these names unique and
// made of letters, digits or underscores, so a new row needs a key that fits.
INSTANTIATE_TEST_SUITE_P(
    Categories, UnlockWithCoins,
    testing::Values(UnlockCase{Type::Dress, 2, 250, "Drees3", "DressTextureID", nullptr,
                               "You have unlocked new Dress."},
                    UnlockCase{Type::Headphone, 0, 150, "Headphone1", "HeadphoneTextureID",
                               "HeadPhone", "You have unlocked Headphone."},
                    UnlockCase{Type::Watch, 1, 200, "WristWatch2", "WristWatchTextureID",
                               "WristWatch", "You have unlocked Watch."}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(WardrobeTest, TooFewCoinsShowThePopupAndCoinsStillFlyingOutCannotPayTwice) {
    // One coin short of the 100 that dress 1 costs.
    SetPref("TotalCoins", 99);
    Open();
    Wardrobe().SelectItem(1);
    Wardrobe().UnlockedWithCoins();
    EXPECT_TRUE(Active("/UI/NoCoins"));
    EXPECT_EQ(Pref("Drees2"), 0);
    EXPECT_TRUE(Active("/UI/Unlock"));
    // Time passes before the balance is read, so that a deduction spread over later frames would
    // also be caught.
    StepFor(0.5);
    EXPECT_EQ(Coins(), 99) << "nothing is spent";

    // 300 coins pay for the 250-coin dress; the headphone bought before those coins have left
    // the wallet finds only 50.
    Obj("/UI/NoCoins").SetActive(false);
    // 99 + 201 = 300 coins, and the dress takes 250 of them.
    game::ScoreManager::instance->AddPointWithOut(201);
    Wardrobe().SelectItem(2);
    Wardrobe().UnlockedWithCoins();
    EXPECT_EQ(Pref("Drees3"), 1);
    Wardrobe().HeadPhonePanelOn();
    Wardrobe().SelectItem(0);
    // No frame may run between the two purchases. A StepFor() here would let the first payment
    // leave the wallet, and the test would no longer cover coins that are promised but still
    // counted there. The headphone costs 150, more than the remaining 50.
    Wardrobe().UnlockedWithCoins();
    EXPECT_EQ(Pref("Headphone1"), 0);
    EXPECT_TRUE(Active("/UI/NoCoins"));
    StepFor(0.5);
    EXPECT_EQ(Coins(), 50);
}

TEST_F(WardrobeTest, AnItemWithoutAnUnlockKeyTakesNeitherCoinsNorAVideo) {
    // With the ads loaded a video could really play, so its absence below is due to the missing
    // key and not to an empty ad network.
    StartAdManager();
    // The scene is built from this JSON in Open(), so the list must be shortened before that call.
    Fields()["PlayerTexture"]["Dress_UnlockKey"] = {"Drees1", "Drees2"};  // none for the third
    SetPref("TotalCoins", 300);
    Open();
    Wardrobe().SelectItem(2);
    Wardrobe().UnlockedWithCoins();
    Wardrobe().Unlock_WatchVideo();
    Step();
    EXPECT_FALSE(world.Get<engine::AdDisplay>().fullScreen.has_value()) << "no video shows";
    // Six seconds is enough for a video to reach its reward in the video unlock test, so one
    // started by mistake would have shown its effect by now.
    StepFor(6.0);
    EXPECT_EQ(Coins(), 300) << "nothing is spent";
    EXPECT_EQ(Pref("TotalCoins"), 300);
    EXPECT_FALSE(Active("/UI/Unlocked"));
    EXPECT_FALSE(Active("/UI/NoCoins"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "The dress list has no unlock key for item 2; it cannot be unlocked"));

    // An item with a key is bought as before, once.
    Wardrobe().SelectItem(1);
    Wardrobe().UnlockedWithCoins();
    StepFor(0.5);
    EXPECT_EQ(Pref("Drees2"), 1);
    // 300 - 100 = 200: the refused attempt on item 2 left no pending charge behind.
    EXPECT_EQ(Coins(), 200);
}

TEST_F(WardrobeTest, AWatchedVideoUnlocksTheSelectedItemAndAnotherPaysCoins) {
    StartAdManager();
    SetPref("TotalCoins", 20);
    Open();
    Wardrobe().HeadPhonePanelOn();
    Wardrobe().SelectItem(1);
    Wardrobe().Unlock_WatchVideo();
    EXPECT_EQ(Pref("Headphone2"), 0) << "not before the reward";
    // Runs the video through to its reward, which then writes the unlock key, the worn flag and
    // the worn index just as a coin purchase does.
    StepFor(6.0);
    EXPECT_EQ(Pref("Headphone2"), 1);
    EXPECT_EQ(Pref("HeadPhone"), 1);
    EXPECT_EQ(Pref("HeadphoneTextureID"), 1);
    EXPECT_EQ(TextAt("/UI/Unlocked/Text"), "You have unlocked Headphone.");
    EXPECT_TRUE(Active("/UI/Play"));
    EXPECT_EQ(Coins(), 20) << "a video unlock costs no coins";
    bool rewardEvent = false;
    for (const std::string& name : Analytics().EventNames())
        rewardEvent |= name.starts_with("TryDressInapp_Reward");
    EXPECT_TRUE(rewardEvent);

    // The popup is hidden by hand so that finding it active later proves the second reward opened
    // it again. The no-coins popup is opened for the opposite reason: GetCoins must close it.
    Obj("/UI/Unlocked").SetActive(false);
    Obj("/UI/NoCoins").SetActive(true);
    StepFor(1.0);  // the next video loads
    Wardrobe().GetCoins(500);
    EXPECT_FALSE(Active("/UI/NoCoins"));
    StepFor(6.0);
    // 20 + 500: the amount passed to GetCoins is paid once the video has been watched.
    EXPECT_EQ(Coins(), 520);
    EXPECT_EQ(TextAt("/UI/Unlocked/Text"), "You have get 500 coins.");
    EXPECT_TRUE(Active("/UI/Unlocked"));
    bool coinEvent = false;
    for (const std::string& name : Analytics().EventNames())
        coinEvent |= name.starts_with("Coins_Reward");
    EXPECT_TRUE(coinEvent);
}

TEST_F(WardrobeTest, WithoutAVideoBothVideoButtonsShowTheNotAvailablePopupAndChangeNothing) {
    SetPref("TotalCoins", 20);
    Open();  // no ad manager: no video is ever ready
    Wardrobe().SelectItem(2);
    Wardrobe().Unlock_WatchVideo();
    EXPECT_TRUE(Active("/UI/NoVideo"));
    // Closing the popup between the two buttons lets the next check show that GetCoins opens it by
    // itself.
    Wardrobe().HideGameObjedct(&Obj("/UI/NoVideo"));
    EXPECT_FALSE(Active("/UI/NoVideo"));
    Wardrobe().GetCoins(500);
    EXPECT_TRUE(Active("/UI/NoVideo"));
    StepFor(1.0);
    EXPECT_EQ(Pref("Drees3"), 0);
    // Dress 2 was merely tried on, so the stored index still names the first dress.
    EXPECT_EQ(Pref("DressTextureID"), 0);
    EXPECT_EQ(Coins(), 20);
    EXPECT_FALSE(Active("/UI/Unlocked"));
}

TEST_F(WardrobeTest, TabsSwitchPanelsTakeOffATriedAccessoryAndTheCameraGlidesToTheirViewpoint) {
    Open();
    Wardrobe().HeadPhonePanelOn();
    EXPECT_EQ(Wardrobe().currentType, Type::Headphone);
    EXPECT_TRUE(Clickable("/UI/Tabs/Dress"));
    EXPECT_FALSE(Clickable("/UI/Tabs/Headphone"));
    EXPECT_TRUE(Active("/UI/Headphones"));
    EXPECT_FALSE(Active("/UI/Dresses"));
    EXPECT_TRUE(Active("/UI/Unlock")) << "headphone 1 is locked";
    EXPECT_EQ(TextAt("/UI/Unlock/Price"), "150");
    // Items count from 0, so this is the second headphone, priced 300 and locked.
    Wardrobe().SelectItem(1);
    EXPECT_TRUE(Active("/Mum/Headphones")) << "shown while tried on";
    EXPECT_EQ(MainTexture("Headphone"), "H1");

    engine::Transform& camera = Obj("/Camera").GetTransform();
    const engine::Transform& view = Obj("/Views/Watch").GetTransform();
    // Distance and angle are taken before the tab changes and later used as divisors, so the
    // checks compare the fraction left and do not depend on where the viewpoints stand. The
    // assertion on the angle keeps that division from running on a value near zero.
    const float start = glm::distance(camera.Position(), view.Position());
    const float startAngle = glm::angle(glm::inverse(camera.Rotation()) * view.Rotation());
    ASSERT_GT(startAngle, 0.1f);
    Wardrobe().WristWatch_PanelOn();
    EXPECT_FALSE(Active("/Mum/Headphones")) << "a headphone that is not worn comes off";
    EXPECT_TRUE(Active("/UI/Watches"));
    EXPECT_FALSE(Active("/UI/Headphones"));

    // Each frame closes min(1, 3 x frame time) of what is left: one second leaves (1 - 3/60)^60.
    StepFor(1.0);
    // 0.95^60 is about 0.046, so nearly 5% of the way is left after one second at 60 frames per
    // second.
    const float expected = std::pow(1.0f - 3.0f / 60.0f, 60.0f);
    EXPECT_NEAR(glm::distance(camera.Position(), view.Position()) / start, expected, 0.005f);
    const float angle = glm::angle(glm::inverse(camera.Rotation()) * view.Rotation());
    EXPECT_NEAR(angle / startAngle, expected, 0.005f)
        << "the rotation follows by the same fraction";
    // After five seconds in all the fraction left is 0.95^300, about 2e-7, so the camera has
    // practically arrived.
    StepFor(4.0);
    EXPECT_NEAR(glm::distance(camera.Position(), view.Position()), 0.0f, 1e-3f);
}

TEST_F(WardrobeTest, PlayAndBackWaitBehindTheLoadingPanelWithTheLargeBannerThenLoadTheirScene) {
    StartAdManager();
    // Both rounds share the one ad manager started above, so the second also shows that the banner
    // can be displayed again after being hidden.
    for (const auto& [method, target] :
         {std::pair{"PlayLevel", "LevelSelector"}, std::pair{"Back_To_Menu", "MainMenu"}}) {
        SCOPED_TRACE(method);
        Open();
        game::AdManager& ads = *game::AdManager::Instance;
        // The std::string makes this compare the text; two const char pointers would compare
        // addresses.
        if (std::string(method) == "PlayLevel")
            Wardrobe().PlayLevel();
        else
            Wardrobe().Back_To_Menu();
        ASSERT_TRUE(ads.largeBanner);
        EXPECT_TRUE(ads.largeBanner->IsDisplayed());
        EXPECT_TRUE(game::AdLoad::Instance->IsShown());
        // 2.9 s and then 0.2 s more bracket the wait of about three seconds: the old scene must
        // still be active before it and the target active after it.
        StepFor(2.9);
        EXPECT_EQ(world.Scenes().ActiveSceneName(), "InApp");
        StepFor(0.2);
        EXPECT_EQ(world.Scenes().ActiveSceneName(), target);
        EXPECT_FALSE(ads.largeBanner->IsDisplayed());
    }
}

TEST_F(WardrobeTest, StoredIndicesThatNameNoItemReadAsTheFirstInTheWardrobeAndInALevel) {
    // The scene has three dresses (0 to 2) and two headphones (0 to 1), so 7 lies above the range
    // and -2 below it.
    SetPref("DressTextureID", 7);
    SetPref("HeadphoneTextureID", -2);
    Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"DressTextureID\" holds 7"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"HeadphoneTextureID\" holds -2"));
    EXPECT_EQ(Wardrobe().DressTextureID, 0);
    EXPECT_EQ(MainTexture("Dress"), "D0");
    EXPECT_EQ(MainTexture("Headphone"), "H0");
    EXPECT_EQ(Pref("DressTextureID"), 0) << "the first dress is free, so it is worn";

    // One past the last dress: the call is refused with a warning, and the selection and its tick
    // stay on item 0.
    Wardrobe().SelectItem(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SelectItem(3)"));
    EXPECT_EQ(Wardrobe().DressTextureID, 0);
    EXPECT_TRUE(Active(Item("Dresses", 0) + "/Tick"));

    // The opening replaced the earlier bad index with 0, so a new one is stored for the level to
    // read. Clearing the log keeps the wardrobe's warnings out of the next check.
    SetPref("DressTextureID", 9);
    log.Clear();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Inapp_Impletent] \"DressTextureID\""));
    EXPECT_EQ(MainTexture("LevelDress"), "D0");
}

TEST_F(WardrobeTest, TheUnlockedDressIsWornInALevelAndATriedOneIsLeftInTheWardrobe) {
    // Exactly the price of dress 1 (100) plus headphone 1 (300), so both purchases succeed and
    // nothing is left for the items tried on afterwards.
    SetPref("TotalCoins", 400);
    Open();
    Wardrobe().SelectItem(1);
    Wardrobe().UnlockedWithCoins();
    Wardrobe().HeadPhonePanelOn();
    Wardrobe().SelectItem(1);
    Wardrobe().UnlockedWithCoins();
    Wardrobe().DressPanelOn();
    Wardrobe().SelectItem(2);  // tried on, not bought
    Wardrobe().WristWatch_PanelOn();
    Wardrobe().SelectItem(1);  // tried on, not bought
    EXPECT_EQ(MainTexture("Dress"), "D2");
    Wardrobe().PlayLevel();
    StepFor(3.1);
    ASSERT_EQ(world.Scenes().ActiveSceneName(), "LevelSelector");
    // The wardrobe paints materials that other objects share, so a tried texture would outlast the
    // scene unless leaving put the worn one back.
    EXPECT_EQ(MainTexture("Dress"), "D1") << "the shared material is back on the worn dress";
    EXPECT_EQ(MainTexture("Watch"), "W0");

    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    Step();
    // The level's character uses materials of its own, so these textures must have come from the
    // stored indices and not from what the wardrobe last painted.
    auto* body = Obj("/Player").GetComponent<engine::ShapeRenderer>();
    EXPECT_EQ(body->SharedMaterial(0)->mainTexture.Name(), "D1");
    auto* phones = Obj("/Player/Headphones").GetComponent<engine::ShapeRenderer>();
    EXPECT_EQ(phones->SharedMaterial(0)->mainTexture.Name(), "H1");
    EXPECT_EQ(phones->SharedMaterial(0)->emissionMap.Name(), "H1");
    EXPECT_TRUE(Active("/Player/Headphones"));
    // The watch was tried on but not bought, so its worn flag was never stored and the level keeps
    // it hidden.
    EXPECT_FALSE(Active("/Player/Watch"));
}

}  // namespace
}  // namespace wardrobe_test
