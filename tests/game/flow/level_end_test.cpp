// The end of a level: completion, progress, failure, the scene exits and the skip video.
#include "flow_fixture.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/characters/success_camera.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/ui/button.hpp"

using game::GameManager;
using game::PlayerData;

namespace flow_test {
namespace {

class LevelEndTest : public FlowTest {
  protected:
    // Starts the level and plays it up to the OK step.
    void Play(int mode, int level) {
        StartLevel(mode, level);
        StepFor(1.3);
        ASSERT_TRUE(Press("/UI/Instruction/Ok"));
    }
    int Coins() { return world.Prefs().GetInt("TotalCoins"); }
    bool Panel(const char* path) { return Active(path); }
    // The ad manager holds a rewarded video that can show.
    void LoadRewardedVideo() {
        game::AdManager& ads = *game::AdManager::Instance;
        auto ready = [&] {
            auto ad = ads.rewardedAd.Get();
            return ad && ad->CanShowAd();
        };
        if (!ready()) ads.LoadRewarded();
        ASSERT_TRUE(StepUntil(ready, 2.0));
    }
};

TEST_F(LevelEndTest, CompletionInModeZeroPaysOnceAndWaitsForTheSuccessCamera) {
    Play(0, 0);
    const double t0 = world.GetTime().time;
    Gm().LevelComplete();
    Gm().LevelComplete();  // a second task reporting the end changes nothing
    EXPECT_TRUE(Gm().LevelCompleted());
    EXPECT_EQ(world.Prefs().GetInt("tutroilValue"), 1);
    EXPECT_FALSE(Active("/UI/Joystick")) << "the character controls go off at once";
    EXPECT_FALSE(game::GetAnimatorBool(Obj("/Map"), "on"));
    EXPECT_TRUE(log.Contains("Call Time:"));

    StepUntil([&] { return world.GetTime().time >= t0 + 1.2; });
    EXPECT_EQ(Coins(), 200);
    EXPECT_TRUE(Active("/UI/HudA")) << "the HUD stays up for 1.3 s";
    auto* success = Obj("/MainCamera").GetComponent<game::SuccessCamera>();
    EXPECT_FALSE(success->Enabled());

    StepUntil([&] { return world.GetTime().time >= t0 + 1.35; });
    EXPECT_FALSE(Active("/UI/HudA"));
    EXPECT_TRUE(success->Enabled());
    EXPECT_FALSE(Obj("/MainCamera").GetComponent<game::RPGCamera>()->Enabled());

    StepUntil([&] { return world.GetTime().time >= t0 + 3.25; });
    EXPECT_FALSE(Panel("/UI/Win")) << "the success shot lasts 2 s";
    StepUntil([&] { return world.GetTime().time >= t0 + 3.35; });
    EXPECT_TRUE(Panel("/UI/Win"));
    EXPECT_TRUE(Gm().IsGameFinished());
    EXPECT_TRUE(Active("/UI/Banner"));
    EXPECT_TRUE(LargeBannerUp());
    EXPECT_EQ(Interstitials("level_up"), 0);
    StepFor(1.05);
    EXPECT_EQ(Interstitials("level_up"), 1);

    StepFor(3.0);
    EXPECT_EQ(Coins(), 200) << "200 coins, once";
    EXPECT_EQ(Events(), (std::vector<std::string>{"Mode1LevelStart0", "Mode1LevelEnd0"}));
}

TEST_F(LevelEndTest, OtherModesShowTheirPanelAtOnceAndModeTwoLogsNothing) {
    Play(1, 0);
    Gm().LevelComplete();
    EXPECT_TRUE(Panel("/UI/Win"));
    EXPECT_FALSE(Active("/UI/HudA"));
    StepFor(0.35);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Mode2LevelStart0", "Mode2LevelEnd0"}));

    world.Get<engine::Analytics>().Clear();
    world.Prefs().SetInt("FamilyMode", 1);
    Play(2, 0);
    Gm().LevelComplete();
    EXPECT_TRUE(Events().empty());
}

TEST_F(LevelEndTest, OnlyTheNewestLevelAdvancesProgress) {
    struct Case {
        int mode, level, progress;
        int wantProgress;
        const char* panel;
        int wantSelectedMode;  // -1: untouched
        bool modeOneUnlocked;
    };
    const Case cases[] = {
        {0, 0, 0, 1, "/UI/Win", -1, false},           // newest, not last: advance
        {0, 0, 2, 2, "/UI/Win", -1, false},           // an older level replayed
        {0, 2, 2, 2, "/UI/UnlockMode", 1, true},      // last of mode 0: unlock mode 1
        {1, 1, 1, 1, "/UI/UnlockMode", 1, false},     // last of mode 1 unlocks mode 2
        {2, 0, 0, 0, "/UI/CompleteGame", -1, false},  // last of the last mode
        // The unlock-all-levels reward's 16, past mode 0's three levels: its last level is the
        // newest and unlocks mode 1; the others are replays. The 16 stays as it is.
        {0, 2, 16, 16, "/UI/UnlockMode", 1, true},
        {0, 1, 16, 16, "/UI/Win", -1, false},
    };
    const char* progressKey[] = {"CareerModeLevels", "PrankModeLevels", "FamilyModeLevels"};
    world.Get<engine::AdNetwork>().Configure(engine::AdNetworkSettings::Filled());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        world.Prefs().DeleteAll();
        world.Prefs().SetInt(progressKey[c.mode], c.progress);
        Play(c.mode, c.level);
        world.Prefs().SetInt("SelectedMode", 9);  // to see whether the unlock writes it
        log.Clear();
        Gm().LevelComplete();
        StepFor(3.5);
        EXPECT_EQ(world.Prefs().GetInt(progressKey[c.mode]), c.wantProgress);
        EXPECT_TRUE(Panel(c.panel));
        for (const char* other : {"/UI/Win", "/UI/UnlockMode", "/UI/CompleteGame"})
            if (std::string(other) != c.panel) {
                EXPECT_FALSE(Panel(other)) << other;
            }
        EXPECT_EQ(world.Prefs().GetInt("SelectedMode"), c.wantSelectedMode == -1 ? 9 : 1);
        EXPECT_EQ(PlayerData::IsModeUnlocked(1), c.modeOneUnlocked);
        if (std::string(c.panel) == "/UI/UnlockMode") {
            EXPECT_TRUE(log.Contains("Mode Unlocked: " + std::to_string(c.mode + 1)));
        }
    }
}

TEST_F(LevelEndTest, ARatedLevelAsksForARatingFirstAndTheSuccessStepRunsOnce) {
    LevelRecord(1, 0)["levelRated"] = "Rated";
    Play(1, 0);
    Gm().LevelComplete();
    EXPECT_TRUE(Active("/RateUs"));
    EXPECT_FALSE(Panel("/UI/Win"));
    Gm().ShowLevelScucsses();  // the prompt closes
    EXPECT_TRUE(Panel("/UI/Win"));
    EXPECT_EQ(world.Prefs().GetInt("PrankModeLevels"), 1);
    Gm().ShowLevelScucsses();
    EXPECT_EQ(world.Prefs().GetInt("PrankModeLevels"), 1) << "a second call does nothing";
    EXPECT_TRUE(LargeBannerUp());
    StepFor(1.05);
    EXPECT_EQ(Interstitials("level_up"), 1) << "one interstitial for the one success";

    // Once the player has rated, the prompt is not offered again.
    world.Prefs().SetInt("Rated", 1);
    Play(1, 0);
    Gm().LevelComplete();
    EXPECT_FALSE(Active("/RateUs"));
    EXPECT_TRUE(Panel("/UI/Win"));
}

TEST_F(LevelEndTest, ARatedLevelInASceneWithoutARatingPromptShowsItsSuccessPanel) {
    Manager().erase("RateUs");
    LevelRecord(1, 0)["levelRated"] = "Rated";
    Play(1, 0);
    Gm().LevelComplete();
    StepFor(0.1);
    EXPECT_TRUE(Panel("/UI/Win"));
    EXPECT_EQ(world.Prefs().GetInt("PrankModeLevels"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no RateUs prompt"));
}

TEST_F(LevelEndTest, FailureShowsItsPanelAfterTwoSecondsAndWritesNothing) {
    Play(1, 0);
    const int before = world.Prefs().GetInt("PrankModeLevels");
    Gm().failLevel();
    Gm().failLevel();
    EXPECT_FALSE(Active("/UI/CharGui"));
    EXPECT_FALSE(Active("/UI/HudA"));
    StepFor(1.9);
    EXPECT_FALSE(Panel("/UI/Loose"));
    StepFor(0.2);
    EXPECT_TRUE(Panel("/UI/Loose"));
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.0f);
    Step();
    EXPECT_EQ(Interstitials("level_failed"), 1) << "a second failLevel is ignored";
    EXPECT_TRUE(LargeBannerUp());
    EXPECT_EQ(world.Prefs().GetInt("PrankModeLevels"), before);

    // A task that ends after the failure neither pays nor opens the success panel.
    Gm().LevelComplete();
    world.GetTime().timeScale = 1.0f;
    StepFor(1.0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Panel("/UI/Win"));
    EXPECT_EQ(Events(), std::vector<std::string>{"Mode2LevelStart0"});

    // Restart loads "Loading" with the same keys; the new scene sets the time scale back.
    world.GetTime().timeScale = 0.0f;
    Gm().Restart();
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Loading");
    EXPECT_EQ(world.Prefs().GetInt("SelectedMode"), 1);
    EXPECT_EQ(world.Prefs().GetInt("SelectedLevels"), 0);
    LoadMain();
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
}

TEST_F(LevelEndTest, FailureAfterACompletionIsIgnored) {
    Play(1, 0);
    Gm().LevelComplete();
    Gm().failLevel();
    StepFor(2.5);
    EXPECT_FALSE(Panel("/UI/Loose"));
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(Interstitials("level_failed"), 0);
    EXPECT_EQ(Coins(), 200);
}

TEST_F(LevelEndTest, TheExitsLoadTheirScenesWithTheirKeys) {
    Play(0, 1);
    game::AdManager::Instance->ShowLargeBanner();  // a panel's banner is up
    ASSERT_TRUE(LargeBannerUp());
    Gm().Home();
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "SplashScene");
    EXPECT_FALSE(LargeBannerUp()) << "the manager closes the banner as it goes";

    // The success panel's buttons get their handlers when the panel opens.
    Play(1, 0);
    Gm().LevelComplete();
    ASSERT_TRUE(Press("/UI/Win/Next"));
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Loading");
    EXPECT_EQ(world.Prefs().GetInt("SelectedMode"), 1);
    EXPECT_EQ(world.Prefs().GetInt("SelectedLevels"), 1);

    Play(1, 1);
    Gm().LevelComplete();
    ASSERT_TRUE(Press("/UI/UnlockMode/NextMode"));
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Loading");
    EXPECT_EQ(world.Prefs().GetInt("SelectedMode"), 2);
    EXPECT_EQ(world.Prefs().GetInt("SelectedLevels"), 0);
}

// Next on a mode's last level (one started past the progress, as a direct start does) goes on to
// the next mode when it is open, and otherwise to the newest level: never past the last level.
TEST_F(LevelEndTest, NextOnAModesLastLevelStaysInsideTheLevels) {
    struct Case {
        bool modeOneOpen;
        int wantMode, wantLevel;
    };
    for (const Case c : {Case{false, 0, 1}, Case{true, 1, 0}}) {
        SCOPED_TRACE(c.modeOneOpen ? "mode 1 open" : "mode 1 locked");
        world.Prefs().DeleteAll();
        world.Prefs().SetInt("CareerModeLevels", 1);
        if (c.modeOneOpen) world.Prefs().SetInt("PrankMode", 1);
        Play(0, 2);
        Gm().LevelComplete();
        StepFor(3.5);
        ASSERT_TRUE(Panel("/UI/Win"));
        ASSERT_TRUE(Press("/UI/Win/Next"));
        Step();
        EXPECT_EQ(world.Scenes().ActiveSceneName(), "Loading");
        EXPECT_EQ(world.Prefs().GetInt("SelectedMode"), c.wantMode);
        EXPECT_EQ(world.Prefs().GetInt("SelectedLevels"), c.wantLevel);
        LoadMain();
        EXPECT_EQ(Gm().CurrentModeID, c.wantMode);
        EXPECT_EQ(Gm().CurrentLevelID, c.wantLevel);
    }
}

TEST_F(LevelEndTest, TheSuccessButtonsDoNothingOnceTheManagerIsGone) {
    Play(1, 0);
    Gm().LevelComplete();
    world.Destroy(Gm());
    Step();
    ASSERT_TRUE(Press("/UI/Win/Next"));
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainScene");
}

TEST_F(LevelEndTest, ACompletionRewardIsKeptWhenThePlayerLeavesAtOnce) {
    Play(1, 0);
    Gm().LevelComplete();
    ASSERT_TRUE(Press("/UI/Win/Next"));  // the same frame: the coin burst has not landed yet
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Loading");
    EXPECT_EQ(Coins(), 200);
}

TEST_F(LevelEndTest, TheSkipButtonIsLiveOnlyOnTheNewestLevel) {
    world.Prefs().SetInt("CareerModeLevels", 1);
    StartLevel(0, 0);
    EXPECT_FALSE(Obj("/UI/SkipLevel").GetComponent<engine::Button>()->interactable);
    StartLevel(0, 1);
    EXPECT_TRUE(Obj("/UI/SkipLevel").GetComponent<engine::Button>()->interactable);
}

TEST_F(LevelEndTest, TheSkipVideoWatchedOrNot) {
    // Not watched (the network has no video to give): the popup, nothing else.
    world.Get<engine::AdNetwork>().Configure(engine::AdNetworkSettings::NoFill());
    Play(0, 0);
    Gm().Skiplevel();
    EXPECT_TRUE(Active("/UI/VideoNotAvailable"));
    EXPECT_EQ(world.Prefs().GetInt("CareerModeLevels"), 0);

    struct Case {
        int mode, level, progress;
        bool reloads;
        int wantMode, wantLevel, wantProgress;
    };
    const Case cases[] = {
        {0, 0, 0, true, 0, 1, 1},   // newest level: the next one starts
        {0, 0, -5, true, 0, 1, 1},  // a damaged negative progress counts as the first level
        {0, 0, 1, false, 0, 0, 1},  // an older level: nothing happens, the level goes on
        {0, 2, 2, true, 1, 0, 2},   // last of mode 0: mode 1 opens at its first level
        {2, 0, 0, false, 2, 0, 0},  // last of the last mode: nothing to skip to
    };
    const char* progressKey[] = {"CareerModeLevels", "PrankModeLevels", "FamilyModeLevels"};
    world.Get<engine::AdNetwork>().Configure(engine::AdNetworkSettings::Filled());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        world.Prefs().DeleteAll();
        world.Prefs().SetInt(progressKey[c.mode], c.progress);
        Play(c.mode, c.level);
        LoadRewardedVideo();
        // A weak handle: it reads empty once the reload has destroyed this manager, whatever
        // address the new one is given.
        const engine::Ref<GameManager> before(&Gm());
        Gm().Skiplevel();
        StepFor(5.1);  // the video plays to its reward; the reload comes at the end of that frame
        EXPECT_FALSE(Active("/UI/VideoNotAvailable"));
        EXPECT_EQ(world.Prefs().GetInt(progressKey[c.mode]), c.wantProgress);
        EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainScene") << "no pass through Loading";
        EXPECT_EQ(!before, c.reloads);
        EXPECT_EQ(Gm().CurrentModeID, c.wantMode);
        EXPECT_EQ(Gm().CurrentLevelID, c.wantLevel);
        if (c.reloads) {
            EXPECT_FALSE(Gm().InLevel());
        }
    }
}

}  // namespace
}  // namespace flow_test
