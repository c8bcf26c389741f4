// The daily reward: the seven-day cycle on the device clock (moved forwards, backwards and across
// the turn of the year), the calendar's marks, and the stamps it keeps.
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "game/economy/daily_reward.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/day_stamp.hpp"
#include "game/ui_motion/scale_animation.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/device_clock.hpp"
#include "platform/ui/click_by_path.hpp"
#include "support/device_date.hpp"
#include "support/scene_json.hpp"
#include "support/world_fixture.hpp"

namespace {

using nlohmann::json;
using testing_support::Comp;
using testing_support::Obj;

// A calendar of seven day buttons (each with its tick and today's light), the collected panel
// and a wallet.
json Scene() {
    json days = json::array(), buttons = json::array(), ticks = json::array(),
         lights = json::array();
    for (int i = 1; i <= 7; ++i) {
        const std::string day = "Day" + std::to_string(i);
        days.push_back(
            Obj(day,
                {Comp("RectTransform",
                      {{"anchoredPosition", {-600 + 200 * i, 0}}, {"sizeDelta", {150, 200}}}),
                 Comp("Image"), Comp("Button"), Comp("ScaleAnimation", {{"loop", true}}, false)},
                {Obj("Tick", {Comp("RectTransform")}, json::array(), false),
                 Obj("Light", {Comp("RectTransform")}, json::array(), false)}));
        buttons.push_back("/Canvas/Calendar/" + day);
        ticks.push_back("/Canvas/Calendar/" + day + "/Tick");
        lights.push_back("/Canvas/Calendar/" + day + "/Light");
    }
    json canvas = Obj("Canvas", {Comp("RectTransform"), Comp("Canvas")},
                      {Obj("Back", {Comp("RectTransform"), Comp("Image")}, json::array(), false),
                       Obj("Calendar", {Comp("RectTransform"), Comp("Image")}, days, false),
                       Obj("Collected", {Comp("RectTransform"), Comp("Image")},
                           {Obj("Text", {Comp("RectTransform"), Comp("Text")})}, false)});
    json daily = Obj("Daily", {Comp("DailyReward", {{"RewardsBackPanel", "/Canvas/Back"},
                                                    {"RewardsText", "/Canvas/Collected/Text"},
                                                    {"RewardsPanel", "/Canvas/Calendar"},
                                                    {"dayRewardButton", buttons},
                                                    {"RewardCollectedPanel", "/Canvas/Collected"},
                                                    {"dayClaimedMarks", ticks},
                                                    {"dayTodayMarks", lights}})});
    return {{"objects", {canvas, daily, Obj("Wallet", {Comp("ScoreManager")})}}};
}

class DailyRewardTest : public testing_support::WorldTest {
  protected:
    DailyRewardTest() {
        world.Scenes().Register("Menu", [](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, Scene().dump(), "menu.json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
    }
    void SetDay(int year, int month, int day) {
        world.Get<engine::DeviceClock>().Set(testing_support::LocalNoon(year, month, day));
    }
    // Opens the menu and lets the check run; true when the calendar opened.
    bool Visit() {
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Menu"));
        StepFor(0.3);
        return Shown("/Canvas/Calendar");
    }
    // Taps today's box and lets its coins land; the coins paid.
    int Collect(int day) {
        const int before = Coins();
        const std::string path = "/Canvas/Calendar/Day" + std::to_string(day + 1);
        EXPECT_TRUE(engine::ui::ClickByPath(world, path)) << path;
        StepFor(0.4);
        return Coins() - before;
    }
    bool Shown(const std::string& path) { return world.FindByPath(path)->ActiveInHierarchy(); }
    int Coins() { return world.Prefs().GetInt("TotalCoins"); }
    std::string Message() {
        return world.FindByPath("/Canvas/Collected/Text")->GetComponent<engine::Text>()->GetText();
    }
    int Stored(const char* key) { return world.Prefs().GetInt(key, -1); }
};

TEST_F(DailyRewardTest, SevenGrowingDaysThenTheCycleStartsAgain) {
    SetDay(2025, 3, 1);  // day 60
    const int pays[] = {200, 500, 800, 1000, 1200, 1500, 2000, 200};
    for (int visit = 0; visit < 8; ++visit) {
        SCOPED_TRACE(testing::Message() << "visit " << visit);
        ASSERT_TRUE(Visit());
        const int day = visit % 7;
        // Only today's box can be pressed, and it pulses and is lit; earlier days are ticked.
        for (int i = 0; i < 7; ++i) {
            const std::string box = "/Canvas/Calendar/Day" + std::to_string(i + 1);
            EXPECT_EQ(bool(engine::ui::CanClickByPath(world, box)), i == day) << box;
            EXPECT_EQ(world.FindByPath(box)->GetComponent<game::ScaleAnimation>()->Enabled(),
                      i == day);
            EXPECT_EQ(Shown(box + "/Tick"), i < day) << box;
            EXPECT_EQ(Shown(box + "/Light"), i == day) << box;
        }
        EXPECT_EQ(Collect(day), pays[visit]);
        EXPECT_EQ(Message(), "You have got " + std::to_string(pays[visit]) + " coins.");
        EXPECT_FALSE(Shown("/Canvas/Calendar"));
        EXPECT_TRUE(Shown("/Canvas/Collected"));
        EXPECT_EQ(Stored("NextDay"), 61 + visit) << "a bare day of the year";
        EXPECT_EQ(Stored("NextDayYear"), 2025);
        // A second tap of the same box, and a second visit the same day, pay nothing.
        engine::ui::ClickByPath(world, "/Canvas/Calendar/Day" + std::to_string(day + 1));
        EXPECT_FALSE(Visit());
        world.Get<engine::DeviceClock>().Advance(std::chrono::hours(24));
    }
    EXPECT_EQ(Coins(), 7400);
}

TEST_F(DailyRewardTest, TheFirstVisitStampsTodayAndMissedDaysPayTheNextDayOfTheCycle) {
    SetDay(2025, 6, 10);  // day 161
    ASSERT_TRUE(Visit());
    EXPECT_EQ(Stored("NextDay"), 161) << "created with today";
    EXPECT_EQ(Collect(0), 200);
    SetDay(2025, 6, 20);  // ten days later
    ASSERT_TRUE(Visit());
    EXPECT_EQ(Collect(1), 500);

    // A damaged store: a negative day reads as the first.
    world.Prefs().SetInt("CollectedDay", -3);
    SetDay(2025, 6, 21);
    ASSERT_TRUE(Visit());
    EXPECT_EQ(Collect(0), 200);
    EXPECT_EQ(Stored("CollectedDay"), 1);
}

TEST_F(DailyRewardTest, AClockSetBackWaitsForTheStampedDayWithinTheYearAndAcrossItsTurn) {
    struct Case {
        int collectedOn[3];
        int setBackTo[3];
    };
    const Case cases[] = {
        {{2025, 4, 10}, {2025, 4, 2}},   // back eight days
        {{2026, 1, 1}, {2025, 12, 31}},  // back across the turn of the year
        {{2026, 1, 3}, {2025, 12, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.collectedOn[0] << "-" << c.collectedOn[1] << "-" << c.collectedOn[2]);
        world.Prefs().DeleteAll();
        SetDay(c.collectedOn[0], c.collectedOn[1], c.collectedOn[2]);
        ASSERT_TRUE(Visit());
        Collect(0);
        SetDay(c.setBackTo[0], c.setBackTo[1], c.setBackTo[2]);
        EXPECT_FALSE(Visit()) << "the day was collected already";
        SetDay(c.collectedOn[0], c.collectedOn[1], c.collectedOn[2]);
        EXPECT_FALSE(Visit());
        world.Get<engine::DeviceClock>().Advance(std::chrono::hours(24));
        EXPECT_TRUE(Visit()) << "the stamped day has come";
    }
}

TEST_F(DailyRewardTest, ARewardOnTheLastDayOfTheYearIsDueOnNewYearsDay) {
    for (const int year : {2025, 2024}) {  // 365 and, in a leap year, 366 days
        SCOPED_TRACE(year);
        world.Prefs().DeleteAll();
        SetDay(year, 12, 31);
        ASSERT_TRUE(Visit());
        Collect(0);
        EXPECT_EQ(Stored("NextDay"), year == 2024 ? 367 : 366);
        SetDay(year + 1, 1, 1);
        ASSERT_TRUE(Visit());
        EXPECT_EQ(Collect(1), 500);
        EXPECT_EQ(Stored("NextDay"), 2);
        EXPECT_EQ(Stored("NextDayYear"), year + 1);
    }
}

// The rule for a stamp with its year, and for one saved before the year was kept beside it.
TEST_F(DailyRewardTest, AStampWithItsYearNamesOneDateAndOneWithoutFallsBackToTheBareRule) {
    engine::PrefStore* prefs = &world.Prefs();
    struct Case {
        int stamp;
        int year;  // 0: none stored
        game::DayStamp::Date today;
        bool reached;
    };
    const Case cases[] = {
        {367, 2024, {2025, 1}, true},     // the day after 31 December 2024
        {367, 2024, {2024, 366}, false},  // still 31 December
        {2, 2026, {2025, 365}, false},    // set back across the turn
        {0, 2025, {2025, 1}, true},       // the video spin's "at once"
        {11, 2025, {2025, 5}, false},     // set back within the year
        {11, 2025, {2026, 5}, true},      // a year later
        {366, 0, {2026, 1}, true},        // no year: far ahead, so last year's
        {11, 0, {2025, 5}, true},         // no year: the bare rule cannot tell a clock set back
        {11, 0, {2025, 10}, false},
        {11, -7, {2025, 10}, false},  // a year no clock gives: the bare rule
    };
    for (const Case& c : cases) {
        prefs->DeleteAll();
        prefs->SetInt("NextDay", c.stamp);
        if (c.year != 0) prefs->SetInt("NextDayYear", c.year);
        EXPECT_EQ(game::DayStamp::Reached(*prefs, "NextDay", c.today), c.reached)
            << c.stamp << " of " << c.year << " on day " << c.today.dayOfYear << " of "
            << c.today.year;
    }
}

}  // namespace
