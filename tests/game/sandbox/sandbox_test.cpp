// The sandbox room as a player meets it: the shipped scene loads, the player walks forward under
// the orbit camera, standing on the marker shows the task button, and tapping it pays coins.
#include <filesystem>

#include "game/ads/ad_manager.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/escape_key.hpp"
#include "game/sandbox/sandbox_pause.hpp"
#include "platform/content/content_library.hpp"
#include "platform/input/input.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/network_reachability.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/text.hpp"
#include "support/world_fixture.hpp"

namespace {

// Every test starts in the shipped "Sandbox" scene, so changing object paths, prices or timings in
// the content can fail these tests without any code change.
class Sandbox : public testing_support::WorldTest {
  protected:
    Sandbox() {
        const auto content = std::filesystem::path(HW_SOURCE_DIR) / "content";
        // Registration returns its problems as a list, and an empty list means success. EXPECT is
        // used because the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(engine::content::RegisterContentScenes(world, content).empty());
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Sandbox"));
        Step();
    }
    engine::SceneObject& Player() { return *world.FindByPath("/Player"); }
    // Holds the axes for the given time, then zeroes them and runs two more frames so the release
    // takes effect before the caller measures anything.
    void Walk(glm::vec2 axes, double seconds) {
        world.GetInput().SetAxis("Horizontal", axes.x);
        world.GetInput().SetAxis("Vertical", axes.y);
        StepFor(seconds);
        world.GetInput().SetAxis("Horizontal", 0);
        world.GetInput().SetAxis("Vertical", 0);
        Step(2);
    }
};

TEST_F(Sandbox, ThePlayerWalksToTheMarkerAndTheTaskButtonPaysCoins) {
    const glm::vec3 start = Player().GetTransform().Position();
    Walk({0, 1}, 0.5);
    const glm::vec3 moved = Player().GetTransform().Position();
    EXPECT_GT(glm::length(moved - start), 0.5f) << "the joystick walks the player";
    // Catches a player who sinks through the floor or drifts upwards while walking.
    EXPECT_NEAR(moved.y, start.y, 0.1f) << "standing on the floor";

    engine::SceneObject* button = world.FindByPath("/Canvas/TaskButton");
    ASSERT_NE(button, nullptr);
    // The button must be hidden before the move, or finding it active afterwards would prove
    // nothing about the marker.
    EXPECT_FALSE(button->ActiveSelf());
    // Stand on the marker.
    Player().GetTransform().SetPosition({2.5f, 0.05f, -3.0f});
    Step(3);
    EXPECT_TRUE(button->ActiveSelf()) << "the marker shows the task button";

    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/TaskButton"));
    StepFor(2.0);
    EXPECT_FALSE(button->ActiveSelf());
    // This compares the whole balance and not a difference, so it relies on the wallet starting at
    // 0.
    EXPECT_EQ(game::ScoreManager::instance->TotalCoins(), 50);
}

}  // namespace

namespace {

TEST_F(Sandbox, ThePauseButtonStopsGameTimeAndResumeGoesOn) {
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/PauseButton"));
    Step();
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(world.FindByPath("/Canvas/PausedPanel")->ActiveSelf());
    // The result tells whether this call opened the panel, so a second request during a pause
    // returns false.
    EXPECT_FALSE(game::OpenPausePanel()) << "already paused";
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/PausedPanel/ResumeButton"));
    Step();
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(world.FindByPath("/Canvas/PausedPanel")->ActiveSelf());
    EXPECT_TRUE(game::OpenPausePanel()) << "focus lost: paused";
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    // Escape is a toggle: the same call resumes a paused room and pauses a running one, returning
    // true both times. The time scale is checked without a frame in between, so the change must be
    // immediate.
    EXPECT_TRUE(game::PressEscape()) << "Escape on the paused room resumes";
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(world.FindByPath("/Canvas/PausedPanel")->ActiveSelf());
    EXPECT_TRUE(game::PressEscape()) << "and pauses again";
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
}

}  // namespace

namespace {

// The sandbox's ad panel on the default simulated network: an interstitial that covers the room
// until it ends, a rewarded video that pays its coins, the large banner, and the no-connection
// panel.
TEST_F(Sandbox, TheAdPanelShowsAnInterstitialAWatchedVideoPaysAndTheBannerToggles) {
    // Ad start-up takes some frames, so the test waits up to 5 seconds for it and then gives the
    // first banner time to appear.
    ASSERT_TRUE(StepUntil([] { return game::AdManager::_isInitialized() == true; }, 5.0));
    StepFor(0.6);
    auto& network = world.Get<engine::AdNetwork>();
    auto& display = world.Get<engine::AdDisplay>();
    ASSERT_EQ(network.DisplayedBanners().size(), 1u) << "the small banner is up";

    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/InterstitialButton"));
    ASSERT_TRUE(display.fullScreen);
    EXPECT_EQ(display.fullScreen->label, "Interstitial");
    const auto refused = engine::ui::ClickByPath(world, "/Canvas/RewardedButton");
    EXPECT_FALSE(refused);
    // The reason is checked too, because a click on a missing or hidden button would also fail.
    // Here the refusal must come from the ad covering the room.
    EXPECT_NE(refused.reason.find("full-screen ad"), std::string::npos) << refused.reason;
    StepFor(5.2);
    EXPECT_FALSE(display.fullScreen);
    EXPECT_EQ(world.Get<engine::Analytics>().Count("interstitial_ad"), 1);

    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/RewardedButton"));
    // The reward must not come early: nothing is paid after 4.9 seconds, and the 100 coins are
    // there after 4.9 + 0.6 = 5.5 seconds.
    StepFor(4.9);
    EXPECT_EQ(game::ScoreManager::instance->TotalCoins(), 0);
    StepFor(0.6);
    EXPECT_EQ(game::ScoreManager::instance->TotalCoins(), 100);

    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/BannerButton"));
    // The count stays at 1, so the large banner takes the place of the small one and is not added
    // beside it.
    ASSERT_EQ(network.DisplayedBanners().size(), 1u);
    EXPECT_EQ(network.DisplayedBanners()[0]->Size().kind, engine::AdSize::Kind::MediumRectangle);
    EXPECT_EQ(
        world.FindByPath("/Canvas/BannerButton/Label")->GetComponent<engine::Text>()->GetText(),
        "Hide banner");
    // The second press brings the small banner back, so the toggle never leaves the room without
    // one here.
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/BannerButton"));
    EXPECT_EQ(network.DisplayedBanners()[0]->Size().kind, engine::AdSize::Kind::AnchoredAdaptive);

    auto& reach = world.Get<engine::NetworkReachability>();
    reach.Set(engine::Reachability::NotReachable);
    // The lost connection is picked up during a frame, so this step has to come before the checks.
    Step();
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    EXPECT_FALSE(engine::ui::ClickByPath(world, "/Canvas/PauseButton")) << "the panel covers it";
    reach.Set(engine::Reachability::ReachableViaLocalAreaNetwork);
    // No frame runs between the connection's return and this click, and the checks follow at once,
    // so the retry itself must close the panel and restart time.
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Connectivity/NoConnection/Shade/RetryButton"));
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(world.FindByPath("/Connectivity/NoConnection")->ActiveSelf());
}

}  // namespace
