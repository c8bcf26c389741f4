// The rewards in the window, as a player sees them: the daily calendar with today's box lit, the
// coins flying to a counter that rolls up, the prize wheel turning and stopping at its prize; in
// a level, a reward pickup glowing, counting down and going, the mystery boxes turning over and
// the doubled-coins offer of the success panel. With HW_SCREENSHOT_DIR set the pictures are kept
// there for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/desktop.hpp"
#include "app/game_app.hpp"
#include "game/economy/score_manager.hpp"
#include "game/economy/spin_wheel.hpp"
#include "game/economy/spining_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/text.hpp"
#include "support/content_window.hpp"
#include "support/device_date.hpp"

namespace {

class RewardsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.scenesRegistered);
        if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
        testing_support::AtAnOrdinaryNoon(window.world);
        keep = std::getenv("HW_SCREENSHOT_DIR");
        dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    }
    void TearDown() override {
        if (!keep)
            for (const auto& name : shots)
                std::filesystem::remove(dir / name);
    }
    void Shot(const std::string& name) {
        EXPECT_TRUE(window.desktop->WriteScreenshot(dir / name)) << name;
        shots.push_back(name);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            window.desktop->PumpEvents();
            world().Step(1.0f / 60);
        }
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Run(1.0 / 60);
        return done();
    }
    bool Shown(const std::string& path) {
        engine::SceneObject* o = world().FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(RunUntil([&] { return bool(engine::ui::CanClickByPath(world(), path)); }, 10))
            << path << ": " << engine::ui::CanClickByPath(world(), path).reason;
        ASSERT_TRUE(engine::ui::ClickByPath(world(), path)) << path;
        Run(1.0 / 60);
    }
    std::string TextAt(const std::string& path) {
        return world().FindByPath(path)->GetComponent<engine::Text>()->GetText();
    }
    engine::World& world() { return window.world; }

    testing_support::ContentWindow window;
    const char* keep = nullptr;
    std::filesystem::path dir;
    std::vector<std::string> shots;
};

TEST_F(RewardsWindow, TheCalendarTheFlyingCoinsAndThePrizeWheelOnTheMainMenu) {
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world(), window.content, "MainMenu", out)) << out.str();
    Run(1.0);
    ASSERT_TRUE(Shown("/Canvas/DailyReward/Calendar"));
    Shot("rewards-calendar.png");

    Tap("/Canvas/DailyReward/Calendar/Days/Day1");
    Run(0.2);
    Shot("rewards-coins-flying.png");
    Run(0.25);
    const std::string rolling = TextAt("/Canvas/Coins/CoinText");
    Shot("rewards-counter-rolling.png");
    Run(1.0);
    EXPECT_NE(rolling, "200") << "the counter counts up to the balance";
    EXPECT_EQ(TextAt("/Canvas/Coins/CoinText"), "200");
    Tap("/Canvas/DailyReward/Collected/OkButton");

    Tap("/Canvas/MainMenuPanel/SpinButton");
    Run(1.2);
    Shot("rewards-wheel-spinning.png");
    auto* wheel =
        world().FindByPath("/Canvas/SpinWheelPanel/Wheel")->GetComponent<game::SpiningManager>();
    ASSERT_TRUE(RunUntil([&] { return TextAt("/Canvas/SpinPrize/Text") != ""; }, 5.0));
    const int segment = wheel->wheel.SegmentAt(game::SpinWheel::ZAngle(wheel->Object()));
    Shot("rewards-wheel-stopped.png");  // the pointer stands over the prize of `segment`
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/SpinPrize"); }, 3.0));
    Run(0.6);
    Shot("rewards-wheel-prize.png");
    EXPECT_EQ(TextAt("/Canvas/SpinPrize/Text"),
              game::SpiningManager::WinMessage(segment, wheel->PrizeName[segment - 1]));
    EXPECT_EQ(TextAt("/Canvas/Coins/CoinText"),
              std::to_string(200 + wheel->PrizeName[segment - 1]));

    Tap("/Canvas/SpinPrize/CloseButton");
    Tap("/Canvas/MainMenuPanel/StoreButton");
    Run(0.3);
    Shot("rewards-store.png");
    EXPECT_EQ(TextAt("/Canvas/StorePanel/Levels/Counter"), "0/5");
}

TEST_F(RewardsWindow, APickupInALevelTheMysteryBoxesAndTheDoubledCoins) {
    world().Prefs().SetInt("SelectedMode", 0);
    world().Prefs().SetInt("SelectedLevels", 2);  // the spring clean, with coins on the lawn
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world(), window.content, "MainScene", out)) << out.str();
    Tap("/Canvas/Instruction/Ok");
    Run(0.5);
    // Out on the lawn, walking, a few steps north of the coins and facing them.
    game::GameManager& gm = *game::GameManager::Instance;
    gm.CharacterControls();
    Run(0.5);
    engine::SceneObject& mother = *gm.LevelPlayer;
    mother.GetTransform().SetPositionAndRotation(
        {2.0f, 0.05f, 21.0f}, glm::quat(glm::vec3(0.0f, glm::radians(180.0f), 0.0f)));
    Run(1.5);
    ASSERT_TRUE(Shown("/Levels/SpringClean/CoinsPickup"));
    Shot("rewards-pickup-glowing.png");

    mother.GetTransform().SetPosition({2.0f, 0.05f, 17.3f});  // steps into it
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/RewardOffer"); }, 2.0));
    Run(0.6);
    Shot("rewards-pickup-countdown.png");
    EXPECT_EQ(TextAt("/Canvas/RewardOffer/Timer"), "Showing Ad In 1");
    ASSERT_TRUE(RunUntil([&] { return !Shown("/Levels/SpringClean/CoinsPickup"); }, 15.0))
        << "the video never paid";
    Run(0.4);
    Shot("rewards-pickup-granted.png");
    EXPECT_TRUE(Shown("/Canvas/RewardGranted"));
    EXPECT_EQ(world().Prefs().GetInt("TotalCoins"), 500);
    Tap("/Canvas/RewardGranted/OkButton");

    // The mystery gift a gift pickup opens.
    gm.MystryBox->SetActive(true);
    Run(0.5);
    Shot("rewards-gift-boxes.png");
    Tap("/Canvas/MysteryGift/Boxes/Box2");
    Run(0.2);
    Shot("rewards-gift-turning.png");
    Run(0.5);
    Shot("rewards-gift-revealed.png");
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/MysteryGift/Result"); }, 3.0));
    Shot("rewards-gift-result.png");
    Tap("/Canvas/MysteryGift/Result/OkButton");

    // The level's end offers to double its coins.
    gm.LevelComplete();
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/Win/WellDone/Offer"); }, 8.0));
    Run(0.5);  // (an interstitial comes up a second after the panel)
    Shot("rewards-double-coins-offer.png");
    const int before = world().Prefs().GetInt("TotalCoins");
    Tap("/Canvas/Win/WellDone/Offer/WatchButton");
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/Win/WellDone/Result"); }, 15.0));
    Run(0.8);
    Shot("rewards-double-coins-paid.png");
    EXPECT_EQ(world().Prefs().GetInt("TotalCoins"), before + 200);
    Tap("/Canvas/Win/WellDone/Result/OkButton");
    EXPECT_TRUE(Shown("/Canvas/Win/Complete/Next"));
    EXPECT_EQ(TextAt("/Canvas/Win/Complete/Coins/Amount"), "400");
}

}  // namespace
