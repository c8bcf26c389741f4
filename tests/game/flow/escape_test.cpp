// Escape, the gamepad's Start (the same entry) and the loss of the window's focus in the shipped
// gameplay scene: every panel of a level opened from every place that opens it, Escape pressed on
// each, and each time a way on that a player can tap (ui::CanClickByPath: shown, interactable
// and not under the loading panel's shade or a full-screen ad). The game clock decides the time
// scale: no caller restarts a clock that another reason still holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chain_fixture.hpp"
#include "game/ads/ad_load.hpp"
#include "game/flow/escape_key.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/sdk/network_reachability.hpp"
#include "platform/ui/click_by_path.hpp"

namespace chain_test {
namespace {

const std::string kPauseButton = "/Canvas/Hud/PauseButton";
const std::string kSettingsButton = "/Canvas/Hud/SettingsButton";
const std::string kResume = "/Canvas/Pause/Resume";
const std::string kPauseSettings = "/Canvas/Pause/Settings";
const std::string kSettingsBack = "/SettingsCanvas/Panel/CloseButton";
const std::string kRetry = "/Ads/Connectivity/NoConnection/Shade/RetryButton";

class EscapeTest : public ChainTest {
  protected:
    // The first level of the career, played: its instruction answered, the HUD up.
    void Play() {
        world.Prefs().SetInt("SelectedMode", 0);
        world.Prefs().SetInt("SelectedLevels", 0);
        Open("MainScene");
        Tap("/Canvas/Instruction/Ok", 20.0);
        ASSERT_TRUE(Tappable(kPauseButton));
    }
    game::GameManager& Gm() { return *game::GameManager::Instance; }
    bool Tappable(const std::string& path) { return bool(engine::ui::CanClickByPath(world, path)); }
    // Runs until a player could tap `path`.
    bool TappableWithin(const std::string& path, double seconds) {
        return StepUntil([&] { return Tappable(path); }, seconds);
    }
    float Scale() { return world.GetTime().timeScale; }
    bool PanelShown() { return game::AdLoad::Instance && game::AdLoad::Instance->IsShown(); }
    bool LargeBannerUp() {
        auto* ads = game::AdManager::Instance.Get();
        return ads && ads->largeBanner && ads->largeBanner->IsDisplayed();
    }
    // Closes the full-screen ad that a level's end may open, as soon as it can be closed.
    void CloseFullScreenAd() {
        auto& display = world.Get<engine::AdDisplay>();
        StepFor(1.5);  // the success panel's interstitial comes a second after it
        ASSERT_TRUE(StepUntil(
            [&] { return !display.fullScreen.has_value() || display.fullScreen->closable; }, 10.0));
        display.Close();
        Step();
    }
    void SetOnline(bool online) {
        world.Get<engine::NetworkReachability>().Set(
            online ? engine::Reachability::ReachableViaLocalAreaNetwork
                   : engine::Reachability::NotReachable);
    }
};

TEST_F(EscapeTest, EveryWayIntoThePausePanelOpensItAndEscapeResumes) {
    Play();
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Way> ways = {
        {"the HUD's pause button", [&] { Tap(kPauseButton); }},
        {"Escape or Start", [] { EXPECT_TRUE(game::PressEscape()); }},
        {"the window losing its focus", [] { EXPECT_TRUE(game::OpenPausePanel()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        EXPECT_TRUE(PanelShown()) << "the pause opens behind the loading panel";
        EXPECT_FALSE(game::OpenPausePanel()) << "a pause on its way is not asked for twice";
        ASSERT_TRUE(TappableWithin(kResume, 4.0));
        EXPECT_EQ(Scale(), 0.0f);
        EXPECT_FALSE(game::OpenPausePanel()) << "already paused";

        EXPECT_TRUE(game::PressEscape());
        EXPECT_FALSE(Shown("/Canvas/Pause"));
        EXPECT_EQ(Scale(), 1.0f);
        EXPECT_TRUE(Tappable(kPauseButton)) << "back in play";
    }
}

TEST_F(EscapeTest, APauseOverTheInstructionOrAPopupGoesBackToItAndItsButton) {
    world.Prefs().SetInt("SelectedMode", 0);
    world.Prefs().SetInt("SelectedLevels", 0);
    Open("MainScene");
    const std::string ok = "/Canvas/Instruction/Ok";
    ASSERT_TRUE(TappableWithin(ok, 20.0));
    EXPECT_TRUE(game::PressEscape());
    ASSERT_TRUE(TappableWithin(kResume, 4.0));
    EXPECT_FALSE(Tappable(ok)) << "under the pause panel";
    EXPECT_TRUE(game::PressEscape());
    EXPECT_TRUE(Tappable(ok));
    EXPECT_FALSE(Shown("/Canvas/Hud")) << "play has not begun: no HUD yet";
    EXPECT_EQ(Scale(), 1.0f);
    Tap(ok);

    Gm().ShowVideoNotAvailable();
    const std::string popupOk = "/Canvas/Popup/OkButton";
    ASSERT_TRUE(Tappable(popupOk));
    EXPECT_TRUE(game::PressEscape());
    ASSERT_TRUE(TappableWithin(kResume, 4.0));
    EXPECT_TRUE(game::PressEscape());
    EXPECT_TRUE(Tappable(popupOk));
    Tap(popupOk);
    EXPECT_TRUE(Tappable(kPauseButton));
}

TEST_F(EscapeTest, TheSettingsOpenFromTheHudAndFromThePausePanelAndEscapeClosesThemBack) {
    Play();
    // From the HUD: behind the loading panel, in play; Escape goes back to play.
    Tap(kSettingsButton);
    ASSERT_TRUE(TappableWithin(kSettingsBack, 4.0));
    EXPECT_EQ(Scale(), 1.0f) << "the settings do not pause";
    EXPECT_TRUE(game::PressEscape());
    EXPECT_FALSE(Shown("/SettingsCanvas"));
    EXPECT_TRUE(Tappable(kPauseButton));

    // From the pause panel, where the clock is stopped: they open at once, and Escape goes back
    // to the pause panel, still paused; a second Escape resumes.
    EXPECT_TRUE(game::PressEscape());
    ASSERT_TRUE(TappableWithin(kPauseSettings, 4.0));
    Tap(kPauseSettings);
    EXPECT_TRUE(Tappable(kSettingsBack));
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(game::PressEscape());
    EXPECT_TRUE(Tappable(kResume));
    EXPECT_EQ(Scale(), 0.0f);
    // The same way by the panel's own button.
    Tap(kPauseSettings);
    Tap(kSettingsBack);
    EXPECT_TRUE(Tappable(kResume));
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(game::PressEscape());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Tappable(kPauseButton));
}

// The end panels: Escape and the focus loss change nothing there, and their buttons stay the
// way on, also when a pause or the settings were asked for just before the level ended (their
// loading panel still running when the end panel came).
TEST_F(EscapeTest, OnTheEndPanelsEscapeDoesNothingAndTheirButtonsStayTappable) {
    struct Case {
        const char* name;
        std::function<void()> before;  // just before the level ends
        bool fail;
        const char* panel;              // what shows at the end
        std::vector<std::string> ways;  // what a player can tap there
        float scale;  // the failure stops the clock; the success panel leaves it running
    };
    const std::vector<std::string> restartOrHome = {"/Canvas/Loose/Restart",
                                                    "/Canvas/Loose/HomeButton"};
    const std::vector<Case> cases = {
        {"a failure", {}, true, "/Canvas/Loose", restartOrHome, 0.0f},
        {"a failure with a pause on its way", [] { game::PressEscape(); }, true, "/Canvas/Loose",
         restartOrHome, 0.0f},
        // The settings come up over the failure panel and close back to it.
        {"a failure with the settings on their way",
         [this] { Tap(kSettingsButton); },
         true,
         "/SettingsCanvas",
         {kSettingsBack},
         0.0f},
        {"a success",
         {},
         false,
         "/Canvas/Win",
         {"/Canvas/Win/WellDone/Offer/NoThanksButton", "/Canvas/Win/WellDone/Offer/WatchButton"},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        if (c.before) c.before();
        StepFor(0.5);
        if (c.fail)
            Gm().failLevel();
        else
            Gm().LevelComplete();
        StepFor(0.5);
        EXPECT_FALSE(game::OpenPausePanel()) << "the level has ended";
        ASSERT_TRUE(StepUntil([&] { return Shown(c.panel); }, 6.0));
        CloseFullScreenAd();
        StepFor(3.5);
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_FALSE(Shown("/Canvas/Pause")) << "a pause asked for before the end opens nothing";
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(Scale(), c.scale);
        for (const std::string& way : c.ways)
            EXPECT_TRUE(Tappable(way))
                << way << ": " << engine::ui::CanClickByPath(world, way).reason;
        if (Shown("/SettingsCanvas")) {
            EXPECT_TRUE(game::PressEscape());
            EXPECT_TRUE(Shown("/Canvas/Loose"));
            EXPECT_FALSE(Shown("/Canvas/Hud")) << "no HUD over the failure panel";
            EXPECT_TRUE(LargeBannerUp()) << "the failure panel's banner";
            EXPECT_EQ(Scale(), 0.0f);
        }
        EXPECT_FALSE(game::PressEscape());
        EXPECT_FALSE(game::OpenPausePanel());
        EXPECT_FALSE(PanelShown());
        std::string on = c.fail ? restartOrHome.front() : c.ways.front();
        if (!c.fail) {  // the doubled-coins offer first, then the level-complete panel's Next
            Tap(on);
            on = "/Canvas/Win/Complete/Next";
        }
        Tap(on);
        EXPECT_TRUE(ReachScene("Loading", 1.0)) << on << " leads on";
    }
}

TEST_F(EscapeTest, TheNoConnectionPanelRefusesThePauseAndItsRetryLeavesAPauseStanding) {
    Play();
    SetOnline(false);
    Step();
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(game::PressEscape()) << "nothing to pause while the network holds the clock";
    EXPECT_FALSE(game::OpenPausePanel());
    Step();
    EXPECT_FALSE(PanelShown());
    SetOnline(true);
    Tap(kRetry);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Tappable(kPauseButton));

    // Paused first, then the network goes and comes back: the retry leaves the pause standing.
    EXPECT_TRUE(game::PressEscape());
    ASSERT_TRUE(TappableWithin(kResume, 4.0));
    SetOnline(false);
    Step();
    EXPECT_FALSE(Tappable(kResume)) << "under the no-connection panel";
    SetOnline(true);
    Tap(kRetry);
    EXPECT_EQ(Scale(), 0.0f) << "still paused";
    EXPECT_TRUE(Tappable(kResume));
    Tap(kResume);
    EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
}  // namespace chain_test
