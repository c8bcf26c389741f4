// The ad manager with the network's callbacks running free, as a device SDK's do: the handlers
// on the callback thread and the game's requests on the main thread overlap. Built for the
// ThreadSanitizer run too, where any unguarded exchange between the two is reported.
#include "ads_fixture.hpp"
#include "platform/sdk/app_state.hpp"

namespace ads_test {
namespace {

TEST_F(AdsTest, RequestsAndSdkCallbacksOverlapWithoutRacesAndTheManagerKeepsWorking) {
    engine::AdNetworkSettings s;
    s.waitForCallbacks = false;  // frames do not wait for the callbacks
    s.loadLatency = 0.0;
    s.initLatency = 0.0;
    s.watchTime = 0.05;
    s.timeToReward = 0.03;
    s.showFailureRate = 0.2;
    s.earlyCloseRate = 0.2;
    s.earlyCloseAfter = 0.01;
    Network().Configure(s);
    game::AdManager& m = MakeManager([](game::AdManager& m) { m.appOpenCooldown = 0.0f; });
    auto& app = world.Get<engine::AppStateEvents>();
    for (int frame = 0; frame < 1200; ++frame) {
        switch (frame % 6) {
            case 0:
                m.ShowInterstitial("level_up");
                break;
            case 1:
                Request("Coins_Reward");
                break;
            case 2:
                app.Raise(engine::AppState::Background);
                break;
            case 3:
                app.Raise(engine::AppState::Foreground);
                break;
            case 4:
                m.ShowAppOpenIfAvailable("splash");
                break;
            default:
                m.ShowLargeBanner();
                m.HideLargeBanner();
                break;
        }
        (void)m.isShowingAd.Get();
        (void)m.lastFullscreenAdTime.Get();
        Step();
    }
    // Let the last callbacks land, then look: everything still works.
    s.waitForCallbacks = true;
    s.showFailureRate = 0.0;
    s.earlyCloseRate = 0.0;
    Network().Configure(s);
    StepFor(1.0);
    EXPECT_GT(watched, 0);
    EXPECT_GT(notWatched, 0);
    EXPECT_GT(Analytics().Count("interstitial_ad"), 0);
    EXPECT_GT(Analytics().Count("app_open_ad"), 0);
    EXPECT_FALSE(log.Contains("Reward callback crash"));
}

}  // namespace
}  // namespace ads_test
