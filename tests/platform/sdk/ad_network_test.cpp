// The simulated ad network: load outcomes from its settings, on the unscaled frame clock and the
// callback thread; the shown ad's timeline; the player's close; banners on the display; start-up;
// and runs that repeat exactly under a seed.
#include <mutex>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "platform/render/screen.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/network_reachability.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AdFormat;
using engine::AdNetwork;
using engine::AdNetworkSettings;
using engine::FullScreenAd;
using ::testing::ElementsAre;

// Drives the simulated ad network through whole loads and shows and compares what its callbacks
// report, in order, with what the settings ask for. The usual path is Configure, then Load, which
// hangs handlers on the arriving ad and keeps it in ads, then a step of the world, and then a show
// through LastAd. The handlers write to the shared trace from another thread, so both the trace
// and ads have a mutex, and a test reads them after stepping. Banners and start-up skip the trace
// and are checked on the display or through callbacks of their own.
class AdNetworkTest : public testing_support::WorldTest {
  protected:
    // GoogleTest builds the fixture on the thread that runs the test body, so this id is the one
    // the callbacks must not run on.
    AdNetworkTest() : main(std::this_thread::get_id()) {}

    AdNetwork& Net() { return world.Get<AdNetwork>(); }

    // What the callbacks saw, in order; written on the callback thread, read after a Step (the
    // frame's fence).
    struct Trace {
        std::mutex mutex;
        std::vector<std::string> events;
        // Starts true and can only fall: one event on the main thread keeps it false, and Take
        // does not reset it. A single check at the end of a test therefore covers all of its
        // events.
        bool offMain = true;
        void Add(std::string e, std::thread::id main) {
            std::lock_guard lock(mutex);
            offMain = offMain && std::this_thread::get_id() != main;
            events.push_back(std::move(e));
        }
        // Swaps in an empty list, so each call returns only what came since the last one. Tests
        // also call it and ignore the result, to drop the events of a finished phase.
        std::vector<std::string> Take() {
            std::lock_guard lock(mutex);
            return std::exchange(events, {});
        }
    };

    // Loads an ad of `format` and keeps it (with its events traced) once it arrives.
    void Load(AdFormat format, std::string unitId = "unit") {
        Net().Load(format, std::move(unitId), engine::AdRequest{},
                   [this](std::shared_ptr<FullScreenAd> ad, std::optional<engine::AdError> error) {
                       // Leaves before the ad is touched, so ads holds only ads that arrived.
                       // After a failed load LastAd still returns an earlier ad, if there was one.
                       if (error) {
                           trace.Add("load failed: " + error->message, main);
                           return;
                       }
                       trace.Add("loaded", main);
                       engine::FullScreenAdEvents e;
                       e.onAdFullScreenContentOpened = [this] { trace.Add("opened", main); };
                       e.onAdImpressionRecorded = [this] { trace.Add("impression", main); };
                       e.onAdPaid = [this](const engine::AdValue& v) {
                           trace.Add("paid " + v.currencyCode, main);
                       };
                       e.onAdFullScreenContentClosed = [this] { trace.Add("closed", main); };
                       e.onAdFullScreenContentFailed = [this](const engine::AdError& err) {
                           trace.Add("failed: " + err.message, main);
                       };
                       // The handlers go on before the ad is put in ads. The other way round, a
                       // test could take it from LastAd and show it while its events still went
                       // nowhere.
                       ad->SetEvents(std::move(e));
                       std::lock_guard lock(adMutex);
                       ads.push_back(std::move(ad));
                   });
    }
    // Returns a copy of the pointer made under the lock, so the ad stays alive for the caller
    // after the lock is gone; null when no ad has arrived.
    std::shared_ptr<FullScreenAd> LastAd() {
        std::lock_guard lock(adMutex);
        return ads.empty() ? nullptr : ads.back();
    }
    // The reward comes through the callback given to Show and not through the ad's events. Writing
    // it to the same trace lets a test check its place among them.
    void ShowRewarded(const std::shared_ptr<FullScreenAd>& ad) {
        ad->Show([this](const engine::Reward&) { trace.Add("reward", main); });
    }

    std::thread::id main;
    Trace trace;
    std::mutex adMutex;
    std::vector<std::shared_ptr<FullScreenAd>> ads;
};

TEST_F(AdNetworkTest, LoadsEndAsTheSettingsSayAfterTheirLatencyOnTheCallbackThread) {
    struct Case {
        const char* name;
        AdNetworkSettings settings;
        bool offline;
        const char* unitId;
        const char* result;
    };
    const Case cases[] = {
        {"fill", AdNetworkSettings::Filled(), false, "unit", "loaded"},
        {"no fill", AdNetworkSettings::NoFill(), false, "unit", "load failed: No fill."},
        {"offline", AdNetworkSettings::Filled(), true, "unit",
         "load failed: Network error: no internet connection."},
        {"no unit", AdNetworkSettings::Filled(), false, "", "load failed: Invalid ad unit id."},
    };
    // With the scale at zero the scaled clock stands still, so the loads below can only finish on
    // the unscaled one.
    world.GetTime().timeScale = 0.0f;  // network time is real time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetworkSettings s = c.settings;
        s.loadLatency = 1.0;
        Net().Configure(s);
        // Set in every round, not only for the offline case; otherwise the case after it would
        // still have no connection and fail for the wrong reason.
        world.Get<engine::NetworkReachability>().Set(
            c.offline ? engine::Reachability::NotReachable
                      : engine::Reachability::ReachableViaLocalAreaNetwork);
        Load(AdFormat::Interstitial, c.unitId);
        // Looks 0.05 s before the latency of 1.0 s and, after the next 0.1 s, 0.05 s past it.
        // Failures have to wait out the latency just as a fill does.
        StepFor(0.95);
        EXPECT_TRUE(trace.Take().empty()) << "not before its latency";
        StepFor(0.1);
        EXPECT_THAT(trace.Take(), ElementsAre(c.result));
    }
    EXPECT_TRUE(trace.offMain);
    // Loads are counted whatever their result: three of these four failed, one of them for its
    // empty unit id.
    EXPECT_EQ(Net().LoadCount(AdFormat::Interstitial), 4);
}

TEST_F(AdNetworkTest, ALongRunKeepsTheLastLoadsAndCountsThemAll) {
    // Well past the limit and not a multiple of it. With a limit of 100 the total would be 305, so
    // the kept loads would run from unit/205 to unit/304.
    const int total = 3 * static_cast<int>(AdNetwork::kLoadsKept) + 5;
    for (int i = 0; i < total; ++i)
        Net().Load(i % 3 ? AdFormat::Interstitial : AdFormat::Rewarded, "unit/" + std::to_string(i),
                   {}, nullptr);
    // No frame has been stepped, so the list and the counts must be filled by the Load call itself
    // and not when a load ends.
    const auto loads = Net().Loads();
    ASSERT_EQ(loads.size(), AdNetwork::kLoadsKept);
    EXPECT_EQ(loads.front().unitId,
              "unit/" + std::to_string(total - static_cast<int>(AdNetwork::kLoadsKept)));
    EXPECT_EQ(loads.back().unitId, "unit/" + std::to_string(total - 1));
    // Every third load, from i = 0 on, is rewarded, so the count is a third rounded up: of 305
    // loads, 307 / 3 = 102 are rewarded and 203 are interstitials.
    EXPECT_EQ(Net().LoadCount(AdFormat::Rewarded), (total + 2) / 3);
    EXPECT_EQ(Net().LoadCount(AdFormat::Interstitial), total - (total + 2) / 3);
    EXPECT_EQ(Net().LoadCount(AdFormat::AppOpen), 0);
}

TEST_F(AdNetworkTest, AFillRateFillsSomeLoadsAndTheSameSeedRepeatsTheRunExactly) {
    // Each run gets a world of its own, so the seed is the only thing that differs between runs.
    auto run = [](uint64_t seed) {
        engine::WorldOptions o;
        o.logToStderr = false;
        engine::World w(o);
        AdNetworkSettings s = AdNetworkSettings::Flaky();
        s.seed = seed;
        w.Get<AdNetwork>().Configure(s);
        std::mutex m;
        std::vector<std::string> out;
        for (int i = 0; i < 40; ++i)
            w.Get<AdNetwork>().Load(AdFormat::Rewarded, "unit", {}, [&, i](auto ad, auto error) {
                std::lock_guard lock(m);
                // An entry such as "12+" or "12-" with its message holds the load's number and its
                // outcome, and its place in the list is its arrival. Comparing two lists thus
                // compares all three.
                out.push_back(std::to_string(i) + (ad ? "+" : "-") + (error ? error->message : ""));
            });
        for (int f = 0; f < 4 * 60; ++f)
            w.Step(1.0f / 60);
        return out;
    };
    const auto first = run(7);
    ASSERT_EQ(first.size(), 40u);
    int filled = 0;
    for (const auto& e : first)
        filled += e.find('+') != std::string::npos;
    // Wide bounds, 11 to 34 of 40, that only rule out a rate that fills nearly all or nearly none.
    EXPECT_GT(filled, 10);
    EXPECT_LT(filled, 35);
    EXPECT_EQ(run(7), first) << "same seed, same loads, same order";
    // Without this a network that ignored its seed would pass the check above.
    EXPECT_NE(run(8), first);
}

TEST_F(AdNetworkTest, AShownRewardedAdOpensPaysAtItsTimeToRewardAndClosesAtItsWatchTime) {
    AdNetworkSettings s;
    s.loadLatency = 0.0;
    s.timeToReward = 3.0;
    s.watchTime = 4.0;
    Net().Configure(s);
    Load(AdFormat::Rewarded);
    // Even with no latency the ad arrives only with a step, never inside Load.
    Step();
    ASSERT_TRUE(LastAd());
    trace.Take();
    auto ad = LastAd();
    ASSERT_TRUE(ad->CanShowAd());
    world.GetTime().timeScale = 0.0f;
    ShowRewarded(ad);
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    auto& display = world.Get<engine::AdDisplay>();
    // Show fills the display at once; the events follow with the next step.
    ASSERT_TRUE(display.fullScreen);
    EXPECT_EQ(display.fullScreen->label, "Rewarded video");
    EXPECT_FALSE(display.fullScreen->closable);
    Step();
    EXPECT_THAT(trace.Take(), ElementsAre("opened", "impression", "paid USD"));
    StepFor(1.0);
    EXPECT_NEAR(display.fullScreen->secondsLeft, 3.0f, 0.05f);
    // Together with the first second this makes 2.95 s and the frame stepped before it, just short
    // of the reward at 3.0 s. The next 0.1 s crosses it, and one more second crosses the watch
    // time of 4.0 s.
    StepFor(1.95);
    EXPECT_TRUE(trace.Take().empty());
    StepFor(0.1);
    EXPECT_THAT(trace.Take(), ElementsAre("reward"));
    StepFor(1.0);
    EXPECT_THAT(trace.Take(), ElementsAre("closed"));
    EXPECT_FALSE(display.fullScreen);
    EXPECT_FALSE(Net().Showing());

    // The handlers are still on the ad after it closed, so the refusal arrives through the same
    // events as a failed first show.
    ad->Show();
    Step();
    EXPECT_THAT(trace.Take(), ElementsAre("failed: The ad has already been shown."));
    EXPECT_TRUE(trace.offMain);
}

TEST_F(AdNetworkTest, ShowsThatCannotHappenReportAFailureAndEarlyClosesPayNothing) {
    struct Case {
        const char* name;
        // Changes fresh default settings, so a case states only what sets it apart and nothing
        // carries over from the one before.
        std::function<void(AdNetworkSettings&)> set;
        double wait;  // seconds between the load and the show
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"show failure",
         [](AdNetworkSettings& s) { s.showFailureRate = 1.0; },
         0.0,
         {"failed: The ad failed to show."}},
        {"expired",
         [](AdNetworkSettings& s) { s.adLifetime = 1.0; },
         1.5,
         {"failed: The ad has expired."}},
        {"early close",
         [](AdNetworkSettings& s) {
             s.earlyCloseRate = 1.0;
             s.earlyCloseAfter = 1.0;
         },
         0.0,
         {"opened", "impression", "paid USD", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetworkSettings s;
        s.loadLatency = 0.0;
        c.set(s);
        Net().Configure(s);
        Load(AdFormat::Rewarded);
        Step();
        trace.Take();
        // Only the expired case waits: 1.5 s is past its lifetime of 1.0 s, so the ad is stale by
        // the time it is shown.
        StepFor(c.wait);
        ShowRewarded(LastAd());
        // Runs far beyond the early close at 1.0 s, so a reward paid after the close would still
        // turn up in the trace.
        StepFor(6.0);
        EXPECT_EQ(trace.Take(), c.events);
    }

    // A second full-screen ad while one is up.
    Net().Configure({});
    Load(AdFormat::Interstitial);
    Load(AdFormat::AppOpen);
    StepFor(0.6);
    trace.Take();
    std::shared_ptr<FullScreenAd> a, b;
    {
        std::lock_guard lock(adMutex);
        // Counted from the end, because ads still holds those of the cases above.
        a = ads[ads.size() - 2];
        b = ads.back();
    }
    a->Show();
    b->Show();
    Step();
    EXPECT_THAT(trace.Take(), ElementsAre("opened", "impression", "paid USD",
                                          "failed: Another full-screen ad is showing."));
}

TEST_F(AdNetworkTest, InTheWindowThePlayerClosesTheAdOnceItsCountdownHasRunOut) {
    AdNetworkSettings s;
    s.loadLatency = 0.0;
    s.autoClose = false;
    s.watchTime = 2.0;
    Net().Configure(s);
    Load(AdFormat::Interstitial);
    Step();
    LastAd()->Show();
    auto& display = world.Get<engine::AdDisplay>();
    StepFor(1.0);
    display.Close();
    EXPECT_TRUE(display.fullScreen) << "no close button yet";
    // Now 11 s in, far past the watch time of 2.0 s: without autoClose the end of the countdown
    // only makes the ad closable.
    StepFor(10.0);
    ASSERT_TRUE(display.fullScreen) << "it waits for the player";
    EXPECT_TRUE(display.fullScreen->closable);
    trace.Take();
    display.Close();
    EXPECT_FALSE(display.fullScreen) << "gone at once";
    // Close empties the display within the call, but the closed event needs a step to reach the
    // trace.
    Step();
    EXPECT_THAT(trace.Take(), ElementsAre("closed"));
}

TEST_F(AdNetworkTest, BannersAreDrawnAtTheirPlaceOnceLoadedUnlessHidden) {
    world.Get<engine::Screen>().SetSize({1280, 720});  // 1.5 pixels per point
    auto top = Net().CreateBanner("b", engine::AdSize::Banner(), engine::BannerPosition::Top);
    auto corner =
        Net().CreateBanner(std::string(AdNetwork::kTestBannerId), engine::AdSize::MediumRectangle(),
                           engine::BannerPosition::BottomRight);
    auto hidden = Net().CreateBanner("b", engine::AdSize::Banner(), engine::BannerPosition::Bottom);
    top->LoadAd({});
    corner->LoadAd({});
    hidden->LoadAd({});
    // Hiding does not stop the load: the later Show puts this banner up without another LoadAd.
    hidden->Hide();
    auto& display = world.Get<engine::AdDisplay>();
    EXPECT_TRUE(display.banners.empty()) << "not before they load";
    StepFor(0.6);
    ASSERT_EQ(display.banners.size(), 2u);
    EXPECT_EQ(display.banners[0].label, "Ad: banner");
    // 480 by 75 pixels is 320 by 50 points at 1.5. Centred, x is (1280 - 480) / 2 = 400, and y is
    // 720 - 75 = 645, as positions are lower left corners measured from the bottom of the screen.
    EXPECT_EQ(display.banners[0].size, glm::vec2(480, 75));
    EXPECT_EQ(display.banners[0].position, glm::vec2(400, 645));
    EXPECT_EQ(display.banners[1].label, "Test ad: medium rectangle");
    EXPECT_EQ(display.banners[1].position, glm::vec2(1280 - 450, 0));
    hidden->Show();
    top->Destroy();
    // No step since Show and Destroy, so both change the display at once. The corner banner has
    // moved up to index 0 and the shown one follows it.
    ASSERT_EQ(display.banners.size(), 2u);
    EXPECT_EQ(display.banners[1].position, glm::vec2(400, 0));

    world.Get<engine::NetworkReachability>().Set(engine::Reachability::NotReachable);
    auto offline = Net().CreateBanner("b", engine::AdSize::Banner(), engine::BannerPosition::Top);
    offline->LoadAd({});
    StepFor(1.0);
    EXPECT_FALSE(offline->IsLoaded());
    // The two banners already up stay up without a connection; only the new load fails.
    EXPECT_EQ(Net().DisplayedBanners().size(), 2u);
}

TEST_F(AdNetworkTest, StartUpAndTheInspectorCompleteOnTheMainThreadAtTheNextFrame) {
    std::vector<std::string> seen;  // main thread only
    auto onMain = [&](std::string what) {
        EXPECT_EQ(std::this_thread::get_id(), main);
        seen.push_back(std::move(what));
    };
    // Asked before Initialize, so it ends in an error, even though Initialize is called before
    // that answer is delivered.
    Net().OpenAdInspector(
        [&](auto error) { onMain(error ? "inspector: " + error->message : "inspector"); });
    Net().Initialize([&](std::optional<engine::InitializationStatus> status) {
        ASSERT_TRUE(status);
        for (const auto& [name, adapter] : status->adapters)
            onMain(name + " " + std::string(engine::AdapterStateName(adapter.state)));
    });
    Step();
    EXPECT_TRUE(seen.empty()) << "at the start of the next frame";
    Step();
    EXPECT_THAT(seen, ElementsAre("inspector: The ad inspector needs a started SDK."));
    // Start-up takes longer than the inspector's answer: two frames were not enough, 0.3 s more
    // are.
    StepFor(0.3);
    EXPECT_THAT(seen, ElementsAre("inspector: The ad inspector needs a started SDK.",
                                  "HearthwickSimulatedNetwork Ready"));
    EXPECT_TRUE(Net().IsInitialized());
    Net().OpenAdInspector([&](auto error) { onMain(error ? "error" : "inspector"); });
    Step(2);
    EXPECT_EQ(seen.back(), "inspector");

    AdNetworkSettings s;
    s.initFails = true;
    Net().Configure(s);
    bool none = false;
    // Turns true only if the callback runs and brings no status, so a callback that never came
    // would fail the test too.
    Net().Initialize([&](auto status) { none = !status; });
    StepFor(0.3);
    EXPECT_TRUE(none);
}

}  // namespace
