// The rewarded-video unlocks: the store's counters and their unlocks (the shipped menu), the bonus
// mode's counter, and the level's coins doubled once and only once.
#include <string>

#include <nlohmann/json.hpp>

#include "../flow/chain_fixture.hpp"
#include "game/economy/job_don.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/day_stamp.hpp"
#include "game/flow/player_data.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/click_by_path.hpp"
#include "support/scene_json.hpp"

namespace {

using nlohmann::json;
using testing_support::Comp;
using testing_support::Obj;

// Videos that load and pay quickly.
engine::AdNetworkSettings QuickVideos() {
    // The reward is due at 0.2 s and the video ends at 0.3 s, so a video watched to its end has
    // paid. The 0.1 s of loading fits into the pause at the end of Watch.
    engine::AdNetworkSettings s = ads_test::TestNetwork();
    s.loadLatency = 0.1;
    s.watchTime = 0.3;
    s.timeToReward = 0.2;
    return s;
}

const std::string kStore = "/Canvas/StorePanel/";

class StoreTest : public chain_test::ChainTest {
  protected:
    // The quick network and the day stamp have to be in place before the menu opens. The tap at
    // the end leaves each test in the open store.
    StoreTest() {
        Network().Configure(QuickVideos());
        // The day's reward is taken, so its calendar stays shut over the menu.
        const game::DayStamp::Date today = game::DayStamp::TodayDate(world);
        game::DayStamp::Write(world.Prefs(), "NextDay", today.dayOfYear + 1, today);
        Open("MainMenu");
        Tap("/Canvas/MainMenuPanel/StoreButton");
    }
    // Taps the row's watch button and waits for the video's reward to reach the counter.
    void Watch(const std::string& row) {
        // Waiting for a different text rather than a given one serves both spellings, "1/3" and "1
        // / 3", and also the step from "2/3" back to "0/3". A failed ASSERT leaves only this
        // helper; the calling test goes on.
        const std::string counter = TextAt(kStore + row + "/Counter");
        Tap(kStore + row + "/WatchButton");
        ASSERT_TRUE(StepUntil([&] { return TextAt(kStore + row + "/Counter") != counter; }, 5.0))
            << row << " stayed at " << counter;
        StepFor(0.3);  // the next video loads
    }
    void ClosePopups() {
        // Obj is the fixture's lookup of a live object here: inside the class the member hides the
        // scene builder of the same name.
        for (const char* popup : {"/Canvas/StoreResult", "/Canvas/BonusResult"})
            Obj(popup).SetActive(false);
    }
    int Key(const char* key) { return world.Prefs().GetInt(key, 0); }
};

TEST_F(StoreTest, EachWatchedVideoCountsAndTheTargetGrantsItsReward) {
    world.Prefs().SetInt("CareerModeLevels", 20);  // further than the reward's 16
    // One video is watched for each entry in counters. The target is the number of the video,
    // counted from 1, from which the reward is expected. A null message skips the check of the
    // shared popup, since the bonus mode has a popup of its own.
    struct Case {
        const char* row;
        std::vector<std::string> counters;  // after each video
        bool clicks;
        const char* message;  // the popup from the target on
        size_t target;
    };
    // The counters go on differently once the target is reached: Coins falls back to 0, while
    // Levels and BonusMode count past it to 6/5 and 4 / 3.
    const Case cases[] = {
        {"Coins", {"1/3", "2/3", "0/3"}, true, "💰 You got 500 coins!", 3},
        {"Levels",
         {"1/5", "2/5", "3/5", "4/5", "5/5", "6/5"},
         true,
         "You unlocked all levels!\nGet ready to play them all!",
         5},
        {"Modes", {"1/3", "2/3", "3/3"}, false, "All modes unlocked!\nChoose your adventure!", 3},
        {"Dresses",
         {"1/5", "2/5", "3/5", "4/5", "5/5"},
         true,
         "All players unlocked! \nCustomization for Player is now available.",
         5},
        {"BonusMode", {"1 / 3", "2 / 3", "3 / 3", "4 / 3"}, true, nullptr, 3},
    };
    EXPECT_EQ(TextAt(kStore + "Coins/Counter"), "0/3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        for (size_t i = 0; i < c.counters.size(); ++i) {
            // Clicks and coins add up over the whole test, so each video is judged by the
            // difference to these two values.
            const int clicks = Clicks();
            const int coins = Key("TotalCoins");
            Watch(c.row);
            EXPECT_EQ(TextAt(kStore + std::string(c.row) + "/Counter"), c.counters[i]);
            EXPECT_EQ(Clicks() - clicks, c.clicks ? 1 : 0);
            // The index starts at 0: with a target of 5, the fifth video has i = 4 and is the
            // first to count as reached. The sixth counts too, so the popup is expected again.
            const bool reached = i + 1 >= c.target;
            if (c.message) {
                EXPECT_EQ(Shown("/Canvas/StoreResult"), reached) << c.counters[i];
                if (reached) {
                    EXPECT_EQ(TextAt("/Canvas/StoreResult/Heading"), "Congratulations!");
                    EXPECT_EQ(TextAt("/Canvas/StoreResult/Text"), c.message);
                }
            }
            // Together with the 0.3 s at the end of Watch this makes 0.4 s since the reward,
            // enough for a wallet burst, which changes the balance after about 0.3 s.
            StepFor(0.1);
            // The conditional applies to the whole comparison: 500 for the Coins row at its target
            // and 0 otherwise, which also checks that the other rows leave the balance alone.
            EXPECT_EQ(Key("TotalCoins") - coins,
                      std::string(c.row) == "Coins" && reached ? 500 : 0);
            // A popup left open would still be showing after the next row's first video, where it
            // is expected to be closed.
            ClosePopups();
        }
    }
    for (const char* key : {"SurvivalMode", "UnlockAllMode", "UnlockAllLevels", "Drees2", "Drees6",
                            "WristWatch1", "WristWatch4", "Headphone1", "Headphone4", "WristWatch",
                            "HeadPhone", "UnlockAlldreeses", "HuntingMode"})
        EXPECT_EQ(Key(key), 1) << key;
    EXPECT_EQ(Key("SurvivalModeLevels"), 16);
    // The modes are open on the selection screen too, and the mode last chosen stays chosen.
    EXPECT_TRUE(game::PlayerData::IsModeUnlocked(1));
    EXPECT_TRUE(game::PlayerData::IsModeUnlocked(2));
    EXPECT_FALSE(world.Prefs().HasKey("SelectedMode"));
    EXPECT_EQ(Key("CareerModeLevels"), 20) << "the unlock never takes progress back";
    // The stored counts match the last texts of their rows: 0 for "0/3", 6 for "6/5" and 4 for "4
    // / 3".
    EXPECT_EQ(Key("Get500Coin"), 0);
    EXPECT_EQ(Key("TotalLevelsVideo"), 6);
    EXPECT_EQ(Key("TotalVideoHuntingMode"), 4);
}

TEST_F(StoreTest, UnlockingAllLevelsOnAFreshStoreWritesSixteen) {
    // Five videos are the target of this row. No progress is stored beforehand, so the result is
    // the reward's own 16 and not a higher value that was kept.
    for (int i = 0; i < 5; ++i)
        Watch("Levels");
    EXPECT_EQ(Key("CareerModeLevels"), 16);
}

TEST_F(StoreTest, WithoutAVideoThePopupSaysSoAndNoCounterMoves) {
    game::AdManager::Instance->rewardedAd.Set(nullptr);
    Network().Configure(engine::AdNetworkSettings::NoFill());
    world.Prefs().SetInt("sound", 1);  // the bonus mode's own sounds are off
    world.Get<engine::Audio>().ClearPlayed();
    for (const char* row : {"Coins", "Levels", "Modes", "Dresses"}) {
        SCOPED_TRACE(row);
        Tap(kStore + row + "/WatchButton");
        EXPECT_TRUE(Shown("/Canvas/StoreResult"));
        EXPECT_EQ(TextAt("/Canvas/StoreResult/Heading"), "Video Not Available");
        EXPECT_EQ(TextAt("/Canvas/StoreResult/Text"), "Please try again later.");
        // The four rows share one popup, so it has to be closed for the next row to prove that it
        // opens it itself.
        ClosePopups();
    }
    EXPECT_EQ(world.Get<engine::Audio>().CountPlayed("Fail"), 4u);
    Tap(kStore + "BonusMode/WatchButton");
    EXPECT_TRUE(Shown("/Canvas/BonusResult"));
    EXPECT_EQ(Obj("/Canvas/BonusResult/Heading").GetComponent<engine::Image>()->sprite.Name(),
              "Video");
    EXPECT_EQ(TextAt("/Canvas/BonusResult/Text"), "Please try again later.");
    EXPECT_EQ(world.Get<engine::Audio>().CountPlayed("Fail"), 4u) << "its sounds are off";
    // Only the first character is compared, because the targets differ: some rows read "0/3" and
    // others "0/5".
    for (const char* row : {"Coins", "Levels", "Modes", "Dresses"})
        EXPECT_EQ(TextAt(kStore + row + "/Counter").front(), '0') << row;
    EXPECT_EQ(TextAt(kStore + "BonusMode/Counter"), "0 / 3");
}

// --- the doubled coins of a level ---------------------------------------------------------------

// A success panel: its well-done offer (JobDon) over the level-complete panel, and a wallet that
// holds the level's 200 coins.
json SuccessScene() {
    // Builds an object with a RectTransform in front of the given components. The insert needs
    // comps to be a json array, which a braced list of components becomes; it is taken by value,
    // so the caller's json stays as it was.
    auto ui = [](const std::string& name, json comps, json children = json::array(),
                 bool active = true) {
        comps.insert(comps.begin(), Comp("RectTransform"));
        return Obj(name, comps, children, active);
    };
    // Gives the buttons their own places in one row, Watch at -300, Ok at 0 and NoThanks at 300,
    // so that none lies on another.
    auto at = [](float x) { return Comp("RectTransform", {{"anchoredPosition", {x, -300}}}); };
    const std::string w = "/Canvas/Win/WellDone";
    // The depth of the braces matters: nlohmann json reads a list of pairs that begin with strings
    // as an object and the list around it as an array, so onClick becomes an array holding one
    // call.
    json offer =
        ui("Offer", {Comp("Image")},
           {ui("Amount", {Comp("Text")}),
            Obj("Watch",
                {at(-300), Comp("Image"),
                 Comp("Button",
                      {{"onClick",
                        {{{"object", w}, {"component", "JobDon"}, {"method", "DoubleCOins"}}}}})}),
            Obj("NoThanks",
                {at(300), Comp("Image"),
                 Comp("Button",
                      {{"onClick",
                        {{{"object", w}, {"component", "JobDon"}, {"method", "Nothanks"}}}}})})});
    json result = ui(
        "Result", {Comp("Image")},
        {ui("Heading", {Comp("Image")}), ui("Text", {Comp("Text")}),
         Obj("Ok", {at(0), Comp("Image"),
                    Comp("Button",
                         {{"onClick",
                           {{{"object", w}, {"component", "JobDon"}, {"method", "OkayDon"}}}}})})},
        false);
    // JobDon sits on the parent of Offer and Result, so it stays active while those two are shown
    // and hidden.
    json wellDone = ui("WellDone",
                       {Comp("JobDon", {{"GoodDon_Popup", w + "/Offer"},
                                        {"LevelComplete_Popup", "/Canvas/Win/Complete"},
                                        {"WatchVideoPanel", w + "/Result"},
                                        {"Heading", w + "/Result/Heading"},
                                        {"WatchVideotext", w + "/Result/Text"},
                                        {"VideoNotAvailable", "Sad"},
                                        {"Congratulations", "Happy"},
                                        {"LevelScoreTxt", "/Canvas/Win/Complete/Amount"},
                                        {"LevelScoreTxt_1", w + "/Offer/Amount"}})},
                       {offer, result});
    json win =
        ui("Win", {Comp("Image")},
           {ui("Complete", {Comp("Image")}, {ui("Amount", {Comp("Text")})}), wellDone}, false);
    json canvas = Obj("Canvas", {Comp("RectTransform"), Comp("Canvas")}, {win});
    return {{"objects", {canvas, Obj("Wallet", {Comp("ScoreManager")})}}};
}

class DoubleCoinsTest : public ads_test::AdsTest {
  protected:
    // The balance is stored before the scene loads, so the wallet and the panel find 200 when they
    // start. The panel is shown last, with the sprites and the ads ready.
    DoubleCoinsTest() {
        const char* sprites = R"({"assets": [{"kind": "sprite", "name": "Sad", "size": [8, 8]},
                                             {"kind": "sprite", "name": "Happy", "size": [8, 8]}]})";
        for (const auto& e : engine::content::LoadAssetText(world, sprites, "sprites.json"))
            ADD_FAILURE() << e.message;
        Network().Configure(QuickVideos());
        world.Scenes().Register("Level", [](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, SuccessScene().dump(), "level.json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
        world.Prefs().SetInt("TotalCoins", 200);  // the level has paid its coins
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Level"));
        StartAds();
        ShowPanel();
    }
    // Switching off first makes the call count as a new showing even when the panel is already
    // open, which the tests use to show it a second time.
    void ShowPanel() {
        world.FindByPath("/Canvas/Win")->SetActive(false);
        world.FindByPath("/Canvas/Win")->SetActive(true);
        Step();
    }
    // Takes the full path, unlike Tap and TextOf, which put "/Canvas/Win/" in front themselves.
    bool Shown(const std::string& path) { return world.FindByPath(path)->ActiveInHierarchy(); }
    bool Tap(const std::string& path) {
        return bool(engine::ui::ClickByPath(world, "/Canvas/Win/" + path));
    }
    std::string TextOf(const std::string& path) {
        return world.FindByPath("/Canvas/Win/" + path)->GetComponent<engine::Text>()->GetText();
    }
    std::string HeadingSprite() {
        return world.FindByPath("/Canvas/Win/WellDone/Result/Heading")
            ->GetComponent<engine::Image>()
            ->sprite.Name();
    }
    int Coins() { return world.Prefs().GetInt("TotalCoins"); }
    // Counts the analytics event under exactly this spelling; the test of the doubled coins
    // expects one for the single video it asks for.
    int Requests() { return Analytics().Count("DoubleCoin_Rewrad_M1_L1"); }
    game::JobDon& Don() {
        return *world.FindByPath("/Canvas/Win/WellDone")->GetComponent<game::JobDon>();
    }
};

TEST_F(DoubleCoinsTest, AWatchedVideoDoublesTheLevelsCoinsOnceAndOnlyOnce) {
    EXPECT_TRUE(Shown("/Canvas/Win/WellDone/Offer"));
    EXPECT_FALSE(Shown("/Canvas/Win/Complete"));
    EXPECT_EQ(TextOf("WellDone/Offer/Amount"), "200");
    EXPECT_EQ(TextOf("Complete/Amount"), "200");
    ASSERT_TRUE(Tap("WellDone/Offer/Watch"));
    EXPECT_FALSE(Shown("/Canvas/Win/WellDone/Offer"));
    // Called directly, because the first tap has already hidden the offer together with its
    // button.
    Don().DoubleCOins();  // a second tap on its way: nothing more is asked for
    ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/Win/WellDone/Result"); }, 5.0));
    EXPECT_EQ(TextOf("WellDone/Result/Text"), "Your level rewards has been doubled.");
    EXPECT_EQ(HeadingSprite(), "Happy");
    EXPECT_EQ(TextOf("Complete/Amount"), "400");
    EXPECT_EQ(TextOf("WellDone/Offer/Amount"), "400");
    // The same answer once more (a reward reported twice) pays nothing more.
    game::WatchVideo::VideoWatched();
    // Gives a second payment the time to reach the store; read at once, the balance could still be
    // 400 with another 200 on the way.
    StepFor(1.0);
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(Requests(), 1);

    ASSERT_TRUE(Tap("WellDone/Result/Ok"));
    EXPECT_TRUE(Shown("/Canvas/Win/Complete"));
    // Shown again: no second offer, the doubled coins stand.
    ShowPanel();
    EXPECT_FALSE(Shown("/Canvas/Win/WellDone/Offer"));
    EXPECT_TRUE(Shown("/Canvas/Win/Complete"));
    EXPECT_EQ(TextOf("Complete/Amount"), "400");
    Don().DoubleCOins();
    StepFor(1.0);
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(Requests(), 1);
}

TEST_F(DoubleCoinsTest, AVideoClosedBeforeItsRewardBringsTheOfferBack) {
    engine::AdNetworkSettings early = QuickVideos();
    // With a rate of 1.0 each video is closed, and at 0.1 s that happens before the reward due at
    // 0.2 s.
    early.earlyCloseRate = 1.0;
    early.earlyCloseAfter = 0.1;
    Network().Configure(early);
    ASSERT_TRUE(Tap("WellDone/Offer/Watch"));
    // The tap hides the offer, so seeing it again means that it was brought back and not that it
    // never went away.
    ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/Win/WellDone/Offer"); }, 5.0))
        << "the player was left without a way on";
    EXPECT_FALSE(Shown("/Canvas/Win/WellDone/Result"));
    EXPECT_EQ(Coins(), 200);

    // The next video pays, once.
    Network().Configure(QuickVideos());
    // Lets a video load under the new settings; without one ready, the tap would lead to the "try
    // again later" answer instead.
    StepFor(0.5);
    ASSERT_TRUE(Tap("WellDone/Offer/Watch"));
    ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/Win/WellDone/Result"); }, 5.0));
    StepFor(1.0);
    EXPECT_EQ(Coins(), 400);
    EXPECT_FALSE(Shown("/Canvas/Win/WellDone/Offer"));
}

TEST_F(DoubleCoinsTest, NoVideoOrNoThanksGoOnToTheLevelCompletePanelWithTheLevelsCoins) {
    game::AdManager::Instance->rewardedAd.Set(nullptr);
    Network().Configure(engine::AdNetworkSettings::NoFill());
    ASSERT_TRUE(Tap("WellDone/Offer/Watch"));
    EXPECT_TRUE(Shown("/Canvas/Win/WellDone/Result"));
    EXPECT_EQ(TextOf("WellDone/Result/Text"), "Please try again later.");
    EXPECT_EQ(HeadingSprite(), "Sad");
    ASSERT_TRUE(Tap("WellDone/Result/Ok"));
    EXPECT_TRUE(Shown("/Canvas/Win/Complete"));
    EXPECT_EQ(TextOf("Complete/Amount"), "200");

    // Nothing has been doubled so far, so the offer appears again on this second showing, unlike
    // after a paid video.
    ShowPanel();
    ASSERT_TRUE(Tap("WellDone/Offer/NoThanks"));
    EXPECT_FALSE(Shown("/Canvas/Win/WellDone/Offer"));
    EXPECT_TRUE(Shown("/Canvas/Win/Complete"));
    StepFor(1.0);
    EXPECT_EQ(Coins(), 200);
}

}  // namespace
