// The main menu as shipped: the daily free spin and its stamps (the turn of the year included),
// the video spin, sharing, rating and play.
#include <gtest/gtest.h>
#include <ctime>

#include "chain_fixture.hpp"
#include "game/economy/in_app_purchase.hpp"
#include "game/economy/spin_wheel.hpp"
#include "game/economy/spining_manager.hpp"
#include "game/flow/day_stamp.hpp"
#include "game/flow/main_menu.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/device_clock.hpp"
#include "platform/sdk/open_link.hpp"
#include "platform/sdk/share.hpp"
#include "platform/ui/click_by_path.hpp"
#include "support/device_date.hpp"

namespace chain_test {
namespace {

const std::string kMenu = "/Canvas/MainMenuPanel/";

class Menu : public ChainTest {
  protected:
    // The day's reward is taken, so its calendar stays shut over the menu.
    Menu() { DailyRewardTaken(); }
    // A stamp holds the day of the year from which the reward may be taken again, so tomorrow's
    // number keeps it waiting. On 31 December the sum runs past the year's end, to 366 or 367, and
    // still counts as not reached that day.
    void DailyRewardTaken() {
        const game::DayStamp::Date today = game::DayStamp::TodayDate(world);
        game::DayStamp::Write(world.Prefs(), "NextDay", today.dayOfYear + 1, today);
    }
    // The default of -1 tells a missing key from the 0 that a watched video leaves.
    int Stamp() { return world.Prefs().GetInt("NextDayspin", -1); }
    int Today() { return game::DayStamp::Today(world); }
    // The clock is set first, because DailyRewardTaken works from the device's date. The new stamp
    // is needed: the one written for the earlier day may have been reached by the new date, and
    // the calendar would then open over the menu.
    void SetDay(int year, int month, int day) {
        world.Get<engine::DeviceClock>().Set(testing_support::LocalNoon(year, month, day));
        DailyRewardTaken();
    }
    // The wheel run ends, its prize is paid and the prize panel takes the wheel's place; its
    // button closes it.
    void CollectSpin() {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/SpinPrize"); }, 10.0));
        EXPECT_FALSE(Shown("/Canvas/SpinWheelPanel"));
        Tap("/Canvas/SpinPrize/CloseButton");
    }
};

TEST(DayStamp, AStampFromThePreviousYearHasBeenReachedAndTheSameYearKeepsItsRule) {
    struct Case {
        int stamp, today;
        bool reached;
    };
    // In the rows that must wait the stamp is exactly one day ahead: 11 on day 10, 366 on 365, 367
    // on 366. A stamp further ahead, such as 200 on day 20, cannot have been set this year and
    // counts as reached, as do stamps at or below today, 0 and -4 included.
    for (const Case c :
         {Case{10, 10, true}, Case{11, 10, false}, Case{9, 10, true}, Case{0, 1, true},
          Case{366, 365, false}, Case{366, 1, true}, Case{367, 366, false}, Case{367, 1, true},
          Case{200, 20, true}, Case{-4, 3, true}}) {
        EXPECT_EQ(game::DayStamp::Reached(c.stamp, c.today), c.reached)
            << c.stamp << " on day " << c.today;
    }
    EXPECT_EQ(game::DayStamp::DayOfYear(testing_support::LocalNoon(2023, 12, 31)), 365);
    EXPECT_EQ(game::DayStamp::DayOfYear(testing_support::LocalNoon(2024, 12, 31)), 366);
    EXPECT_EQ(game::DayStamp::DayOfYear(testing_support::LocalNoon(2025, 1, 1)), 1);
}

TEST_F(Menu, TheFirstPressSpinsOnceAndStampsTomorrowAndASecondOneOffersAVideo) {
    Open("MainMenu");
    EXPECT_EQ(game::InAppPurchase::ID, 0);
    const int clicks = Clicks();
    Tap(kMenu + "SpinButton");
    EXPECT_TRUE(Shown("/Canvas/SpinWheelPanel"));
    EXPECT_TRUE(Shown("/Canvas/SpinWheelPanel/Spinning"));
    EXPECT_EQ(Stamp(), Today() + 1);
    EXPECT_EQ(game::MainMenu::Instance->_Today, Today());
    EXPECT_EQ(game::MainMenu::Instance->_NextDay, Today());  // stamped today on first use
    // One press is one run: nothing else starts later (a second run would click again).
    EXPECT_FALSE(game::MainMenu::Instance->IsInvoking("spinStart"));
    StepFor(1.5);
    EXPECT_EQ(Clicks(), clicks + 1);

    CollectSpin();
    Tap(kMenu + "SpinButton");
    // The stamp is now tomorrow's, so the same button leads to the video offer instead of the
    // wheel, and the offer alone leaves the stamp as it was.
    EXPECT_TRUE(Shown("/Canvas/WatchSpinVideo"));
    EXPECT_FALSE(Shown("/Canvas/SpinWheelPanel"));
    EXPECT_EQ(Stamp(), Today() + 1);
}

TEST_F(Menu, AWatchedVideoGivesTheNextSpinAtOnceAndAMissingOneSaysSo) {
    Open("MainMenu");
    world.Prefs().SetInt("NextDayspin", Today() + 1);
    Tap(kMenu + "SpinButton");
    ASSERT_TRUE(Shown("/Canvas/WatchSpinVideo"));
    Tap("/Canvas/WatchSpinVideo/WatchButton");
    EXPECT_FALSE(Shown("/Canvas/WatchSpinVideo"));
    // A watched video sets the stamp to 0, which lies below every day of the year, so the next
    // press finds a free spin and stamps tomorrow again.
    ASSERT_TRUE(StepUntil([&] { return Stamp() == 0; }, 10.0));
    EXPECT_TRUE(Shown("/Canvas/WatchVideoPanel"));
    EXPECT_EQ(TextAt("/Canvas/WatchVideoPanel/Heading"), "Congratulations");
    EXPECT_EQ(TextAt("/Canvas/WatchVideoPanel/Text"), "You have been Awarded a Free spin");
    Tap("/Canvas/WatchVideoPanel/CloseButton", 10.0);
    Tap(kMenu + "SpinButton");
    EXPECT_TRUE(Shown("/Canvas/SpinWheelPanel"));
    EXPECT_EQ(Stamp(), Today() + 1);

    // No video: the message, and the stamp stays.
    CollectSpin();
    // Both steps are needed: the first drops a video already held, the second keeps the network
    // from delivering another.
    game::AdManager::Instance->rewardedAd.Set(nullptr);
    Network().Configure(engine::AdNetworkSettings::NoFill());
    Tap(kMenu + "SpinButton");
    Tap("/Canvas/WatchSpinVideo/WatchButton");
    EXPECT_EQ(TextAt("/Canvas/WatchVideoPanel/Heading"), "Video Not Available");
    EXPECT_EQ(TextAt("/Canvas/WatchVideoPanel/Text"), "Please try again later.");
    EXPECT_EQ(Stamp(), Today() + 1);
}

TEST_F(Menu, ASpinOnTheLastDayOfTheYearLeavesTheWheelFreeOnNewYearsDay) {
    SetDay(2024, 12, 31);  // day 366 of a leap year
    Open("MainMenu");
    Tap(kMenu + "SpinButton");
    EXPECT_EQ(Stamp(), 367);
    CollectSpin();
    Tap(kMenu + "SpinButton");
    EXPECT_TRUE(Shown("/Canvas/WatchSpinVideo"));  // still the same day
    Tap("/Canvas/WatchSpinVideo/CloseButton");

    // The menu is not opened again, so the press itself has to see the new date. The stamp 367
    // counts as reached on day 1, the wheel runs, and the new stamp is 1 + 1 = 2.
    SetDay(2025, 1, 1);
    Tap(kMenu + "SpinButton");
    EXPECT_TRUE(Shown("/Canvas/SpinWheelPanel"));
    EXPECT_EQ(Stamp(), 2);  // the stored format stays a bare day of the year
}

// The shipped wheel: each free spin, and the spin a video gives, pays the prize its picture shows
// at the segment the wheel stops at.
TEST_F(Menu, TheFreeSpinAndTheVideoSpinPayThePrizeOfTheSegmentTheWheelStopsAt) {
    Open("MainMenu");
    auto* wheel = Obj("/Canvas/SpinWheelPanel/Wheel").GetComponent<game::SpiningManager>();
    // The stop is not fixed beforehand: the segment is read from the wheel's angle after the run
    // and the prize from the table. Segments count from 1 and PrizeName from 0, so segment 1 reads
    // PrizeName[0]. The balance is taken before the tap, so the difference is this spin's prize
    // alone, and the half second lets the counter finish rolling.
    auto spin = [&] {
        const int coins = world.Prefs().GetInt("TotalCoins");
        Tap(kMenu + "SpinButton");
        ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/SpinPrize"); }, 10.0));
        const int segment = wheel->wheel.SegmentAt(game::SpinWheel::ZAngle(wheel->Object()));
        const int prize = wheel->PrizeName[segment - 1];
        EXPECT_EQ(TextAt("/Canvas/SpinPrize/Text"),
                  game::SpiningManager::WinMessage(segment, prize));
        Tap("/Canvas/SpinPrize/CloseButton");
        StepFor(0.5);
        EXPECT_EQ(world.Prefs().GetInt("TotalCoins") - coins, prize);
        EXPECT_EQ(TextAt("/Canvas/Coins/CoinText"), std::to_string(coins + prize))
            << "the counter has rolled up to the balance";
    };
    spin();
    Tap(kMenu + "SpinButton");
    Tap("/Canvas/WatchSpinVideo/WatchButton");
    ASSERT_TRUE(StepUntil([&] { return Stamp() == 0; }, 10.0));
    Tap("/Canvas/WatchVideoPanel/CloseButton", 10.0);
    spin();
}

// The shipped calendar: it opens by itself on the first visit with the first day lit, and today's
// box pays its coins, which roll onto the counter.
TEST_F(Menu, TheCalendarOpensWhenTheDayHasComeAndTodaysBoxPays) {
    // The constructor marked the reward as taken, hence the deleted keys. Two collected days tick
    // boxes 1 and 2 and make box 3 today's, while box 4 cannot be clicked yet.
    world.Prefs().DeleteKey("NextDay");
    world.Prefs().DeleteKey("NextDayYear");
    world.Prefs().SetInt("CollectedDay", 2);
    Open("MainMenu");
    StepFor(0.3);
    const std::string days = "/Canvas/DailyReward/Calendar/Days/";
    ASSERT_TRUE(Shown("/Canvas/DailyReward/Calendar"));
    EXPECT_TRUE(Shown("/Canvas/DailyReward/Backdrop"));
    EXPECT_TRUE(Shown(days + "Day1/Tick"));
    EXPECT_TRUE(Shown(days + "Day2/Tick"));
    EXPECT_FALSE(Shown(days + "Day3/Tick"));
    EXPECT_TRUE(Shown(days + "Day3/Today"));
    EXPECT_FALSE(Shown(days + "Day4/Today"));
    EXPECT_FALSE(engine::ui::CanClickByPath(world, days + "Day4"));
    Tap(days + "Day3");
    EXPECT_TRUE(Shown("/Canvas/DailyReward/Collected"));
    EXPECT_EQ(TextAt("/Canvas/DailyReward/Collected/Text"), "You have got 800 coins.");
    StepFor(0.35);
    // The balance is stored before the counter gets there: after 0.35 s the store holds 800 while
    // the text still differs, and 0.6 s later both agree.
    EXPECT_EQ(world.Prefs().GetInt("TotalCoins"), 800);
    EXPECT_NE(TextAt("/Canvas/Coins/CoinText"), "800") << "the counter is still rolling";
    StepFor(0.6);
    EXPECT_EQ(TextAt("/Canvas/Coins/CoinText"), "800");
    Tap("/Canvas/DailyReward/Collected/OkButton");
    EXPECT_FALSE(Shown("/Canvas/DailyReward/Backdrop"));
    Tap(kMenu + "StoreButton");  // the menu is free again
}

TEST_F(Menu, ShareHandsTheStorePageToTheChooserAfterTwoEndsOfFrame) {
    Open("MainMenu");
    std::vector<engine::ShareRequest> shared;
    world.Get<engine::ShareService>().SetHandler(
        [&](const engine::ShareRequest& r) { shared.push_back(r); });
    // Clicked without Tap, because the test counts the frames itself: nothing is shared after the
    // click or the first frame, and the request appears in the second.
    ASSERT_TRUE(engine::ui::ClickByPath(world, kMenu + "ShareButton"));
    EXPECT_TRUE(shared.empty());
    Step();
    EXPECT_TRUE(shared.empty());  // the first end of frame was the click's own
    Step();
    ASSERT_EQ(shared.size(), 1u);
    const engine::ShareRequest& r = shared[0];
    EXPECT_EQ(r.chooserTitle, "Share Via");
    EXPECT_EQ(r.intent.action, engine::ShareIntent::ACTION_SEND);
    EXPECT_EQ(r.intent.type, "text/plain");
    EXPECT_EQ(r.intent.Extra(engine::ShareIntent::EXTRA_SUBJECT), "share");
    EXPECT_EQ(r.intent.Extra(engine::ShareIntent::EXTRA_TITLE), "TITLE");
    EXPECT_EQ(r.intent.Text(), game::MainMenu::Instance->storePageAddress);
}

// Holds a reference, so the vector must outlive each call to Open. Returning true reports the
// address as opened, though it is merely recorded.
class RecordingOpener : public engine::LinkOpener {
  public:
    explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& address, std::string&, bool&) override {
        opened_.push_back(address);
        return true;
    }

  private:
    std::vector<std::string>& opened_;
};

TEST_F(Menu, RatingOpensTheStorePageOnTheWebAndPlayGoesOnToTheWardrobe) {
    Open("MainMenu");
    std::vector<std::string> opened;
    world.Get<engine::OpenLinkService>().SetOpener(std::make_unique<RecordingOpener>(opened));
    Tap(kMenu + "RateButton");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.hearthwick.game");

    Tap(kMenu + "PlayButton");
    EXPECT_TRUE(game::AdManager::Instance->largeBanner->IsDisplayed());
    // The banner covers a wait of about 3 s: the menu is still active at 2.9 s, and the wardrobe
    // has to be reached within the next 0.3 s.
    StepFor(2.9);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(ReachScene("InApp", 0.3));
    EXPECT_FALSE(game::AdManager::Instance->largeBanner->IsDisplayed());
}

TEST_F(Menu, ThePanelsSwitchWithTheMainPanelAndExitQuits) {
    Open("MainMenu");
    Tap(kMenu + "StoreButton");
    EXPECT_TRUE(Shown("/Canvas/StorePanel"));
    EXPECT_FALSE(Shown("/Canvas/MainMenuPanel"));
    Tap("/Canvas/StorePanel/BackButton");
    Tap(kMenu + "SettingsButton");
    // Settings may open after a delay and is waited for, where the store panel has to be up right
    // after its tap.
    ASSERT_TRUE(StepUntil([&] { return Shown("/Canvas/SettingPanel"); }, 5.0));
    EXPECT_FALSE(Shown("/Canvas/MainMenuPanel"));
    Tap("/Canvas/SettingPanel/CloseButton");
    Tap(kMenu + "ExitButton");
    EXPECT_TRUE(game::AdManager::Instance->largeBanner->IsDisplayed());
    Tap("/Canvas/ExitPanel/NoButton");
    EXPECT_TRUE(Shown("/Canvas/MainMenuPanel"));
    // Checked before the exit panel is opened again, so that the request seen at the end cannot
    // come from the No button.
    EXPECT_FALSE(world.QuitRequested());
    Tap(kMenu + "ExitButton");
    Tap("/Canvas/ExitPanel/YesButton");
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace chain_test
