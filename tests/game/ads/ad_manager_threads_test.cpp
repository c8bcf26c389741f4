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
    // However much overlapped (that depends on the machine), once the network waits for its
    // callbacks again and the reloads have come in, the manager works as before.
    s.waitForCallbacks = true;
    s.showFailureRate = 0.0;
    s.earlyCloseRate = 0.0;
    Network().Configure(s);
    StepFor(11.0);  // past the longest reload wait
    ASSERT_TRUE(StepUntil([&] { return Ready(m); }, 2.0));
    const int interstitials = Analytics().Count("interstitial_ad");
    const int rewards = watched;
    m.ShowInterstitial("level_up");
    StepFor(0.2);
    EXPECT_EQ(Analytics().Count("interstitial_ad"), interstitials + 1);
    Request("Coins_Reward");
    StepFor(0.2);
    EXPECT_EQ(watched, rewards + 1);
    EXPECT_FALSE(m.isShowingAd.Get());
    EXPECT_FALSE(log.Contains("Reward callback crash"));
}

// The handlers on the callback thread read the device clock and log analytics events; a World
// that ends while they run free must not destroy those services under them.
TEST_F(AdsTest, AWorldThatEndsWhileTheCallbacksRunFreeStopsThemBeforeItsServicesGo) {
    for (int run = 0; run < 10; ++run) {
        engine::WorldOptions options;
        options.logToStderr = false;
        engine::World ending(options);
        ending.MakeCurrent();
        engine::AdNetworkSettings s;
        s.waitForCallbacks = false;
        s.loadLatency = 0.0;
        s.initLatency = 0.0;
        s.watchTime = 0.0;
        s.timeToReward = 0.0;
        ending.Get<engine::AdNetwork>().Configure(s);
        engine::SceneObject& o = ending.CreateObject("Ads");
        o.SetActive(false);
        auto* m = o.AddComponent<game::AdManager>();
        m->_consentController = o.AddComponent<game::ConsentController>();
        m->appOpenCooldown = 0.0f;
        o.SetActive(true);
        for (int frame = 0; frame < 40 + run; ++frame) {
            m->ShowInterstitial("level_up");
            m->ShowAppOpenIfAvailable("splash");
            ending.Step(kFrame);
        }
    }  // ends right after a frame that handed its callbacks to the thread
    world.MakeCurrent();
}

}  // namespace
}  // namespace ads_test
