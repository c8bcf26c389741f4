// The autoplay bot's following of the coins on screens made by hand: what it reads as earned or
// spent, when the coin counter counts as still, and a level's check against the reading before,
// with the report's words and the exit code when the two disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_coins.hpp"
#include "app/autoplay_report.hpp"

namespace {

using app::autoplay::CoinBook;
using app::autoplay::CoinCheck;
using app::autoplay::kSettleSeconds;
using app::autoplay::ScreenView;
using app::autoplay::ShownButton;
using app::autoplay::ShownText;

TEST(AutoplayCoins, AnAmountIsAWholeNumberFollowedByCoins) {
    struct Case {
        const char* text;
        std::optional<int> coins;
    };
    const Case cases[] = {
        {"You have got 200 coins.", 200},
        {"You earned 250 Coins.\n Keep going!", 250},
        {"500 coins are yours!", 500},
        {"\xF0\x9F\x92\xB0 You got 500 coins!", 500},
        {"Oops! See you next time.", std::nullopt},
        {"Coins 500", std::nullopt},
        {"after 3 videos", std::nullopt},
        {"Not Enough coins", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::autoplay::CoinsInText(c.text), c.coins) << c.text;
}

class AutoplayCoinBook : public ::testing::Test {
  protected:
    // The counter reads `coins` from now on; `seconds` go by, a frame at a time.
    void Show(std::optional<int> coins, double seconds = 0.0) {
        view.texts.erase(
            std::remove_if(view.texts.begin(), view.texts.end(),
                           [](const ShownText& t) { return t.path == "/Canvas/Coins/CoinText"; }),
            view.texts.end());
        if (coins) view.texts.push_back({"/Canvas/Coins/CoinText", std::to_string(*coins)});
        for (double t = 0.0; t <= seconds; t += 1.0 / 60) {
            book.Look(view);
            view.time += 1.0 / 60;
        }
    }
    ShownButton Tap(const std::string& path, const std::string& label) {
        ShownButton b;
        b.path = path;
        b.label = label;
        return b;
    }

    ScreenView view;
    CoinBook book;
};

TEST_F(AutoplayCoinBook, ALevelAgreesWhenTheCounterMovedByWhatTheScreenSaid) {
    Show(1000, 1.0);  // the first still reading is where the counting starts
    // The calendar's result, closed with its OK, says what it paid; the offer beside a video
    // does not.
    view.texts.push_back({"/Canvas/Daily/Collected/Text", "You have got 200 coins."});
    book.Tapped(view, Tap("/Canvas/Daily/Collected/OkButton", "OK"));
    view.texts.push_back({"/Canvas/Offer/Text", "Watch a video to take 500 coins."});
    view.buttons = {Tap("/Canvas/Offer/WatchButton", "Watch video")};
    book.Tapped(view, Tap("/Canvas/Offer/CloseButton", "Close"));
    view.buttons.clear();
    book.Touched(view.time);
    Show(1000, 0.2);
    EXPECT_FALSE(book.Still(view.time)) << "the tap may pay in a moment";
    Show(1120, 0.1);
    EXPECT_FALSE(book.Still(view.time)) << "rolling";
    Show(1200, kSettleSeconds + 0.05);
    ASSERT_TRUE(book.Still(view.time));

    const CoinCheck check = book.Close(*book.Still(view.time));
    EXPECT_EQ(check.from, 1000);
    EXPECT_EQ(check.reading, 1200);
    ASSERT_EQ(check.entries.size(), 1u);
    EXPECT_EQ(check.entries[0].said, "You have got 200 coins.");
    EXPECT_TRUE(check.Agrees());

    // The next level counts from here: 300 more with nothing said is no agreement.
    Show(1500, 1.0);
    EXPECT_FALSE(book.Close(1500).Agrees());
}

TEST_F(AutoplayCoinBook, APurchaseSpendsItsPriceOnceItsItemShowsOwned) {
    Show(500, 1.0);
    view.texts = {{"/Canvas/ItemPop/Item0/Price/Text", "150"},
                  {"/Canvas/ItemPop/Item1/Price/Text", "900"}};
    Show(500);
    book.Tapped(view, Tap("/Canvas/ItemPop/Item0/Buy", "Buy"));
    view.texts.push_back({"/Canvas/ItemPop/Item0/Tick/Owned", "Owned"});
    Show(350, kSettleSeconds + 0.1);
    // Too few coins for the second: it never shows owned, and nothing is spent.
    book.Tapped(view, Tap("/Canvas/ItemPop/Item1/Buy", "Buy"));
    Show(350, 6.0);
    const CoinCheck check = book.Close(*book.Still(view.time));
    ASSERT_EQ(check.entries.size(), 1u);
    EXPECT_EQ(check.entries[0].amount, -150);
    EXPECT_TRUE(check.Agrees());
}

TEST_F(AutoplayCoinBook, AfterALevelWithoutItsResultTheCountingStartsAfresh) {
    Show(100, 1.0);
    book.Said(500, "500 coins are yours!");  // a burst that a reload may cut short
    book.Restart();
    Show(std::nullopt);
    Show(100, 1.0);
    book.Said(200, "the level's coins");
    Show(300, 1.0);
    const CoinCheck check = book.Close(300);
    EXPECT_EQ(check.from, 100);
    EXPECT_TRUE(check.Agrees());
}

TEST(AutoplayReport, TheLevelLineGivesTheCoinsAndADisagreementFailsTheRun) {
    using app::autoplay::LevelResult;
    LevelResult agrees;
    agrees.coins = CoinCheck{650, 200, {{200, "You have got 200 coins."}, {250, "You earned 250"}}};
    LevelResult wrong;
    wrong.level = {1, 2};
    wrong.coins = CoinCheck{1050, 650, {{200, "the level's coins on /Canvas/Win/Complete"}}};
    EXPECT_NE(app::autoplay::LevelLine(agrees).find(
                  "; coins 200 → 650 as the screen said: +200 \"You have got 200 coins.\", +250 "
                  "\"You earned 250\"\n"),
              std::string::npos)
        << app::autoplay::LevelLine(agrees);
    EXPECT_NE(app::autoplay::LevelLine(wrong).find(
                  "; coins 650 → 1050, but the screen said +200 (+200 \"the level's coins on "
                  "/Canvas/Win/Complete\"): +200 unexplained"),
              std::string::npos)
        << app::autoplay::LevelLine(wrong);

    const std::vector<app::autoplay::LevelId> planned = {{1, 1}, {1, 2}};
    agrees.level = {1, 1};
    EXPECT_EQ(app::autoplay::ExitCode({agrees, wrong}, planned), 1);
    EXPECT_NE(app::autoplay::SummaryLine({agrees, wrong}, planned, 1, 1)
                  .find("; the coin counter moved by other than the screen said at 1 of 2 levels "
                        "read"),
              std::string::npos);
    wrong.coins->entries.push_back({200, "You have got 200 coins."});
    EXPECT_EQ(app::autoplay::ExitCode({agrees, wrong}, planned), 0);
    EXPECT_NE(app::autoplay::SummaryLine({agrees, wrong}, planned, 1, 1)
                  .find("; the coin counter moved as the screen said at 2 levels read"),
              std::string::npos);
}

}  // namespace
