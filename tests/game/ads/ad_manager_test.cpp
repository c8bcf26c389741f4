// The ad manager on a deterministic simulated network: start-up through consent and the SDK's
// initialisation, every full-screen format at its placements, the reward contract, the reloads,
// app-open freshness and cooldown, background and foreground, and the banners.
#include <chrono>
#include <stdexcept>

#include <gmock/gmock.h>

#include "ads_fixture.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/app_state.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/sdk/device_clock.hpp"
#include "platform/sdk/network_reachability.hpp"

namespace ads_test {
namespace {

using engine::AdFormat;
using game::AdManager;
using ::testing::ElementsAre;

// --- start-up ----------------------------------------------------------------------------------

TEST_F(AdsTest, StartUpGathersConsentThenInitialisesThenLoadsEveryFormatWithTheTestUnits) {
    AdManager& m = MakeManager();
    EXPECT_TRUE(log.Contains("[AdManager] Running in TEST MODE (using test ad unit IDs)."));
    Step();
    EXPECT_TRUE(log.Contains("[AdManager] Gathering consent..."));
    // The flag has three readings: empty before initialisation starts, false while it runs and
    // true once it has succeeded. Tests must compare the optional itself, since has_value() is
    // also true for false.
    EXPECT_FALSE(AdManager::_isInitialized().has_value());
    Step();
    EXPECT_TRUE(log.Contains("[AdManager] Consent status: Obtained"));
    EXPECT_EQ(AdManager::_isInitialized(), std::optional<bool>(false)) << "initialisation runs";
    // Consent alone loads nothing; the first requests go out only after the SDK has finished
    // initialising.
    EXPECT_TRUE(Network().Loads().empty());

    ASSERT_TRUE(StepUntil([&] { return AdManager::_isInitialized() == true; }, 1.0));
    EXPECT_TRUE(log.Contains("_isInitialized false"));
    EXPECT_TRUE(log.Contains("Adapter HearthwickSimulatedNetwork is Ready"));
    EXPECT_TRUE(log.Contains("_isInitialized true"));
    std::vector<std::string> loads;
    for (const auto& l : Network().Loads())
        loads.push_back(std::string(engine::AdFormatName(l.format)) + " " + l.unitId);
    // ElementsAre also fixes the order of the requests. The banner unit appears twice because the
    // small and the large banner each load, and in test mode both use the same unit.
    EXPECT_THAT(loads, ElementsAre("rewarded hw-test/rewarded", "banner hw-test/banner",
                                   "banner hw-test/banner", "interstitial hw-test/interstitial",
                                   "app open hw-test/app-open"));
    EXPECT_TRUE(log.Contains("[AppOpenAdManager] Loading App Open Ad..."));
    // 0.6 s is long enough for a load on the test network to fill; later tests wait the same time
    // after a reload.
    StepFor(0.6);
    EXPECT_TRUE(Ready(m));
    EXPECT_TRUE(log.Contains("[AdManager] Ad Inspector opened (testMode)."));
}

TEST_F(AdsTest, OutsideTestModeTheAuthoredUnitsAreUsedAndNoInspectorOpens) {
    AdManager& m = StartAds([](AdManager& m) {
        m.testMode = false;
        // With the adaptive banner off, the manager fills smallBanner, which the checks below
        // dereference.
        m.isAdaptiveBanner = false;
        m.realInterstitialId = "studio/interstitial";
    });
    // Only the interstitial unit is set in this test, so this check shows that an authored value
    // reaches the ad, while the others compare with the units the fixture supplies.
    EXPECT_EQ(m.interstitialAd.Get()->AdUnitId(), "studio/interstitial");
    EXPECT_EQ(m.rewardedAd.Get()->AdUnitId(), "hw-game/rewarded");
    EXPECT_EQ(m.smallBanner->AdUnitId(), "hw-game/banner");
    EXPECT_EQ(m.largeBanner->AdUnitId(), "hw-game/medium-rectangle");
    EXPECT_FALSE(log.Contains("TEST MODE"));
    EXPECT_FALSE(log.Contains("Ad Inspector"));
}

class WithoutConsent : public AdsTest,
                       public ::testing::WithParamInterface<engine::ConsentOutcome> {};

TEST_P(WithoutConsent, NoAdOrBannerIsEverRequestedOnAnyPath) {
    // The outcome has to be in place before the manager exists, because gathering starts on its
    // first step.
    world.Get<engine::ConsentService>().SetOutcome(GetParam());
    AdManager& m = MakeManager();
    StepFor(1.0);
    if (GetParam() == engine::ConsentOutcome::Error)
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to gather consent with error: "));
    else
        EXPECT_TRUE(log.Contains("[AdManager] Consent status: Required"));
    EXPECT_TRUE(log.Contains("Consent does not allow ads"));

    // Every path that would load or create something.
    m.ShowInterstitial("level_up");
    Request("Coins_Reward");
    EXPECT_EQ(notWatched, 1) << "the caller hears at once that there is no video";
    m.ShowLargeBanner();
    // Hiding the large banner brings the small one back and creates it if there is none, so this
    // call is a creation path too.
    m.HideLargeBanner();
    m.ShowSmallBanner();
    m.ShowAppOpenIfAvailable("splash");
    world.Get<engine::AppStateEvents>().Raise(engine::AppState::Background);
    world.Get<engine::AppStateEvents>().Raise(engine::AppState::Foreground);
    // Twelve seconds outlasts the five-second connection retry and the five- and ten-second reload
    // waits, so a delayed request would show up as well.
    StepFor(12.0);
    EXPECT_TRUE(Network().Loads().empty());
    EXPECT_TRUE(Network().DisplayedBanners().empty());
    // Empty rather than false: without consent, initialisation is never begun.
    EXPECT_FALSE(AdManager::_isInitialized().has_value());
    EXPECT_EQ(watched, 0);
}

INSTANTIATE_TEST_SUITE_P(DeniedOrFailed, WithoutConsent,
                         ::testing::Values(engine::ConsentOutcome::Denied,
                                           engine::ConsentOutcome::Error),
                         [](const auto& info) {
                             // The returned text becomes part of each test's name, so it may hold
                             // only letters, digits and underscores.
                             return info.param == engine::ConsentOutcome::Denied ? "Denied"
                                                                                 : "Error";
                         });

TEST_F(AdsTest, OfflineAtStartTheSdkWaitsInFiveRealSecondStepsEvenWhileThePanelPausesTheGame) {
    world.Get<engine::NetworkReachability>().Set(engine::Reachability::NotReachable);
    world.GetTime().timeScale = 0.0f;  // the no-connection panel is up
    MakeManager();
    // At time scale zero no game time passes, so the three tries counted below can only come from
    // a wait in real time.
    StepFor(11.0);
    EXPECT_EQ(LogCount("[AdManager] No internet. Retrying ad init in 5s..."), 3);  // 0, 5 and 10 s
    EXPECT_FALSE(AdManager::_isInitialized().has_value());

    world.Get<engine::NetworkReachability>().Set(
        engine::Reachability::ReachableViaCarrierDataNetwork);
    // 11 + 3.5 = 14.5 s, still before the try at 15 s. Regaining the connection does not bring
    // that try forward. The next 1.5 s reach 16 s, which leaves room for the initialisation
    // itself.
    StepFor(3.5);
    EXPECT_FALSE(AdManager::_isInitialized().has_value()) << "until the next try, at 15 s";
    StepFor(1.5);
    EXPECT_EQ(AdManager::_isInitialized(), std::optional<bool>(true));
}

TEST_F(AdsTest, AFailedInitialisationLeavesTheFlagEmptyAndLoadsNothing) {
    engine::AdNetworkSettings s = TestNetwork();
    s.initFails = true;
    // The settings must be in place before MakeManager, since initialisation starts within the
    // first steps.
    Network().Configure(s);
    MakeManager();
    StepFor(1.0);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[AdManager] The ad SDK failed to initialize."));
    // A failure returns the flag from false to empty, so the flag alone cannot tell a failed start
    // from one that has not begun.
    EXPECT_FALSE(AdManager::_isInitialized().has_value());
    EXPECT_TRUE(Network().Loads().empty());
}

TEST_F(AdsTest, ARewardedRequestBeforeInitialisationIsNotWatchedAndStartsALoad) {
    MakeManager();
    Step(2);  // consent is in; initialisation is running
    ASSERT_EQ(AdManager::_isInitialized(), std::optional<bool>(false));
    Request("SkipLevelMainS_Reward");
    EXPECT_EQ(notWatched, 1);
    EXPECT_EQ(watched, 0);
    EXPECT_TRUE(log.Contains("[AdManager] Rewarded not ready."));
    // Start-up has not loaded anything yet, so the single load comes from the request itself.
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
}

TEST_F(AdsTest, ASecondManagerDestroysItselfAndTheFirstKeepsRunning) {
    world.Scenes().Register("Next", [](engine::World& w) {
        // The new scene brings a manager of its own, as happens when each scene authors one, and
        // it has to give way to the one already running.
        w.CreateObject("Ads").AddComponent<AdManager>();
        return true;
    });
    AdManager& first = StartAds();
    // The id is copied before the load so that the survivor can be compared by identity without
    // touching the old reference.
    const auto firstId = first.Id();
    world.Scenes().LoadScene("Next");
    Step(2);
    ASSERT_TRUE(AdManager::Instance);
    EXPECT_TRUE(Same(AdManager::Instance->Id(), firstId));
    int managers = 0;
    for (auto& root : world.Roots())
        managers += root->GetComponent<AdManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    // The surviving manager must still work, not just exist: it shows its ad and logs the
    // placement.
    AdManager::Instance->ShowInterstitial("loading");
    Step();
    EXPECT_THAT(Placements("interstitial_ad"), ElementsAre("loading"));
}

// --- interstitial ------------------------------------------------------------------------------

TEST_F(AdsTest, EachInterstitialPlacementIsLoggedWhenItOpensAndTheAdReloadsWhenClosed) {
    AdManager& m = StartAds();
    const std::vector<std::string> placements{"level_up", "level_failed", "loading", "resume"};
    for (const std::string& placement : placements) {
        SCOPED_TRACE(placement);
        // From the second pass on, this waits for the reload started by the previous close;
        // without it the next show would find no ad.
        ASSERT_TRUE(StepUntil([&] { return Ready(m); }, 2.0));
        const int loads = Loads(AdFormat::Interstitial);
        m.ShowInterstitial(placement);
        EXPECT_TRUE(m.adLoadingPanel->ActiveSelf()) << "the loading panel goes up first";
        ASSERT_TRUE(Network().Showing());
        // The network is showing as soon as ShowInterstitial returns, but the manager's flag is
        // checked only after a step, once the opened event has been handled.
        Step();
        EXPECT_TRUE(m.isShowingAd.Get());
        // 4.9 s and then 5.1 s bracket the five seconds the ad stays up on the test network.
        StepFor(4.9);
        EXPECT_TRUE(m.isShowingAd.Get());
        StepFor(0.2);
        EXPECT_FALSE(m.isShowingAd.Get());
        // The close stores this time, and the app-open cooldown is measured from it.
        EXPECT_TRUE(m.lastFullscreenAdTime.Get().has_value());
        EXPECT_FALSE(m.adLoadingPanel->ActiveSelf());
        EXPECT_EQ(Loads(AdFormat::Interstitial), loads + 1) << "reloaded at once";
    }
    EXPECT_EQ(Placements("interstitial_ad"), placements);
    EXPECT_EQ(LogCount("[AdManager] Interstitial opened."), 4);
    EXPECT_EQ(LogCount("[AdManager] Interstitial closed."), 4);
    EXPECT_EQ(LogCount("Interstitial ad paid "), 4);

    // Asked again before the reload has filled: not ready, and one more load.
    m.ShowInterstitial("level_up");
    EXPECT_TRUE(log.Contains("[AdManager] Interstitial not ready."));
    // One load at start-up, four reloads after the four closes and one for this refused request
    // make six.
    EXPECT_EQ(Loads(AdFormat::Interstitial), 6);
}

// A failed show hides the panel, restarts the cooldown clock and reloads after a real-time wait,
// also while the game is paused.
TEST_F(AdsTest, AFailedShowReloadsAfterItsWaitInRealTime) {
    struct Case {
        const char* name;
        AdFormat format;
        std::function<void(AdManager&)> show;
        double wait;
        const char* warning;
    };
    const Case cases[] = {
        {"interstitial", AdFormat::Interstitial,
         [](AdManager& m) { m.ShowInterstitial("level_failed"); }, 5.0,
         "[AdManager] Interstitial failed to show: "},
        {"rewarded", AdFormat::Rewarded, [this](AdManager&) { Request("Coins_Reward"); }, 5.0,
         "[AdManager] Rewarded failed to show: "},
        {"app open", AdFormat::AppOpen, [](AdManager& m) { m.ShowAppOpenIfAvailable("splash"); },
         10.0, "[AppOpenAdManager] Show failed: The ad failed to show."},
    };
    AdManager& m = StartAds();
    engine::AdNetworkSettings failing = TestNetwork();
    failing.showFailureRate = 1.0;
    // The failure rate is raised only after StartAds, so the ads are already loaded and it is the
    // show that fails, not the load.
    Network().Configure(failing);
    world.GetTime().timeScale = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StepUntil([&] { return Ready(m); }, 2.0));
        // Each failure must set the time again. Clearing it first keeps the value left by the
        // previous case from passing the check below.
        m.lastFullscreenAdTime.Set(std::nullopt);
        const int loads = Loads(c.format);
        c.show(m);
        Step(2);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
        EXPECT_FALSE(m.isShowingAd.Get());
        EXPECT_TRUE(m.lastFullscreenAdTime.Get().has_value());
        EXPECT_FALSE(m.adLoadingPanel->ActiveSelf());
        // For a wait of 5 s the checks fall at about 4.8 and 5.1 s, for 10 s at about 9.8 and 10.1
        // s. The time scale is still zero, so the wait must run on real time.
        StepFor(c.wait - 0.2);
        EXPECT_EQ(Loads(c.format), loads) << "not before the wait";
        StepFor(0.3);
        EXPECT_EQ(Loads(c.format), loads + 1);
    }
    EXPECT_EQ(watched + notWatched, 0) << "a failed rewarded show runs neither callback";
    EXPECT_TRUE(Analytics().Events().empty()) << "nothing opened";
}

// --- rewarded ----------------------------------------------------------------------------------

TEST_F(AdsTest, ARewardedVideoPaysOnceOnTheMainThreadAtItsTimeToReward) {
    world.Prefs().SetInt("SelectedMode", 0);
    // Both values are stored from zero and logged from one: mode 0 and level 3 give the suffix
    // M1_L4 checked at the end.
    world.Prefs().SetInt("SelectedLevels", 3);
    AdManager& m = StartAds();
    const int loads = Loads(AdFormat::Rewarded);
    Request("Spin_Reward");
    EXPECT_EQ(watched + notWatched, 0) << "nothing inside the call";
    EXPECT_TRUE(m.adLoadingPanel->ActiveSelf());
    // The reward falls four seconds into the video; 3.9 and 4.1 s bracket it, well before the
    // video closes.
    StepFor(3.9);
    EXPECT_EQ(watched, 0);
    EXPECT_TRUE(log.Contains("[AdManager] Rewarded opened."));
    StepFor(0.2);
    EXPECT_EQ(watched, 1);
    EXPECT_TRUE(watchedOnMainThread);
    // The video has closed by 6.1 s. The count is checked again below because the close must not
    // pay a second time.
    StepFor(2.0);
    EXPECT_TRUE(log.Contains("[AdManager] Rewarded closed."));
    EXPECT_FALSE(m.adLoadingPanel->ActiveSelf());
    EXPECT_EQ(Loads(AdFormat::Rewarded), loads + 1);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(notWatched, 0);
    EXPECT_EQ(Analytics().EventNames(), std::vector<std::string>{"Spin_Reward_M1_L4"})
        << "rewarded videos log no _ad event";
}

TEST_F(AdsTest, AVideoClosedEarlyRunsNeitherCallback) {
    AdManager& m = StartAds();
    engine::AdNetworkSettings s = TestNetwork();
    // Each video now closes at 2 s, before its reward at 4 s. The setting also applies to the ad
    // that is already loaded.
    s.earlyCloseRate = 1.0;
    s.earlyCloseAfter = 2.0;
    Network().Configure(s);
    Request("CoinsFloor_Reward");
    StepFor(2.1);
    EXPECT_FALSE(m.isShowingAd.Get());
    // This runs on to 7.1 s, past the moment the reward would have been due, so a late callback
    // would be counted.
    StepFor(5.0);
    EXPECT_EQ(watched + notWatched, 0);
    EXPECT_TRUE(Analytics().Events().empty());
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2) << "reloaded after the close";
}

TEST_F(AdsTest, AThrowingRewardCallbackIsLoggedAndTheNextRequestStillPays) {
    AdManager& m = StartAds();
    // The call goes straight to WatchVideo because Request supplies the fixture's own counting
    // callbacks, and this test needs one that throws.
    game::WatchVideo::WatchRewardedVideo(
        "Coins_Reward", [] { throw std::runtime_error("boom"); }, [] {});
    // Six seconds covers both the reward and the close, so the exception must leave the video's
    // normal end and the reload intact.
    StepFor(6.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AdManager] Reward callback crash: boom"));
    ASSERT_TRUE(StepUntil([&] { return Ready(m); }, 2.0));
    Request("Coins_Reward");
    StepFor(4.1);
    EXPECT_EQ(watched, 1);
}

TEST_F(AdsTest, ARewardReachesNeitherALaterRequestNorAnEndedScene) {
    world.Scenes().Register("Other", [](engine::World&) { return true; });
    AdManager& m = StartAds();

    // A second request while the first video plays finds no video; the first one's reward does
    // not reach the second caller.
    int first = 0;
    // The first caller counts in its own variable, so a reward delivered to the wrong request can
    // be told from one delivered to the right one.
    game::WatchVideo::WatchRewardedVideo(
        "UnlockMode_Reward", [&] { ++first; }, [] {});
    Step();
    Request("GetSpin_Reward");
    EXPECT_EQ(notWatched, 1);
    StepFor(6.0);
    // Neither caller is paid: the newer request has replaced the first one's callbacks, and it was
    // itself already answered with not watched.
    EXPECT_EQ(first + watched, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A newer rewarded request replaced"));

    // The scene that asked ends before the reward.
    ASSERT_TRUE(StepUntil([&] { return Ready(m); }, 2.0));
    Request("SkipCutScene_Reward");
    Step();
    // The scene ends while the video is playing. The ad runs on and its reward event is logged,
    // but the callback, which belongs to the ended scene, is dropped.
    world.Scenes().LoadScene("Other");
    StepFor(6.0);
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(Analytics().Count("SkipCutScene_Reward_M1_L1"), 1) << "the reward is still logged";
}

TEST(WatchVideoTest, WithoutAManagerTheNotWatchedCallbackRunsInsideTheCall) {
    engine::World world;
    // WatchRewardedVideo takes no world argument, so this test, which has no fixture, makes its
    // own world the current one first.
    world.MakeCurrent();
    int watched = 0, notWatched = 0;
    game::WatchVideo::WatchRewardedVideo(
        "ItemRequired_Reward", [&] { ++watched; }, [&] { ++notWatched; });
    EXPECT_EQ(notWatched, 1);
    EXPECT_EQ(watched, 0);
}

// --- app open ----------------------------------------------------------------------------------

TEST_F(AdsTest, AFreshAppOpenAdShowsAtSplashAndIsReplacedWhenClosed) {
    AdManager& m = StartAds();
    // This handle outlives the manager's own, so the closed ad can still be asked whether it was
    // destroyed, and the new ad can be told from it.
    const auto shown = m.appOpenAd.Get();
    m.ShowAppOpenIfAvailable("splash");
    Step();
    EXPECT_THAT(Placements("app_open_ad"), ElementsAre("splash"));
    EXPECT_TRUE(m.isShowingAd.Get());
    m.ShowAppOpenIfAvailable("splash");
    EXPECT_TRUE(log.Contains("[AppOpenAdManager] Ad is already showing, skipping..."));
    StepFor(5.2);
    EXPECT_FALSE(m.isShowingAd.Get());
    EXPECT_TRUE(log.Contains("[AppOpenAdManager] AppOpen closed"));
    EXPECT_TRUE(shown->IsDestroyed());
    EXPECT_FALSE(m.lastFullscreenAdTime.Get().has_value())
        << "an app-open close starts no cooldown";
    // One load at start-up and one for the replacement after the close.
    EXPECT_EQ(Loads(AdFormat::AppOpen), 2);
    StepFor(0.6);
    EXPECT_TRUE(m.appOpenAd.Get() && m.appOpenAd.Get() != shown);
}

TEST_F(AdsTest, AnAppOpenAdOlderThanFourHoursIsNotShownAndANewOneIsLoaded) {
    AdManager& m = StartAds();
    auto& clock = world.Get<engine::DeviceClock>();
    // Freshness is measured on the device clock, not in game time, so no stepping is needed. The
    // ad is 3 h 59 min old here and 4 h 01 min after the next advance.
    clock.Advance(std::chrono::hours(4) - std::chrono::minutes(1));
    EXPECT_TRUE(m.IsAdAvailable());
    clock.Advance(std::chrono::minutes(2));
    EXPECT_FALSE(m.IsAdAvailable());
    m.ShowAppOpenIfAvailable("splash");
    EXPECT_TRUE(log.Contains("[AppOpenAdManager] Ad not available — loading new one."));
    // A stale ad is not shown, and the replacement is not shown when it arrives either; the call
    // only starts the load.
    EXPECT_FALSE(Network().Showing());
    EXPECT_EQ(Loads(AdFormat::AppOpen), 2);
    StepFor(0.6);
    EXPECT_TRUE(m.IsAdAvailable());
}

TEST_F(AdsTest, AFreshAppOpenAdThatCannotShowIsReplacedByAResumeInterstitial) {
    engine::AdNetworkSettings s = TestNetwork();
    s.adLifetime = 1.0;  // the network lets ads go stale long before the manager's four hours
    Network().Configure(s);
    AdManager& m = StartAds();
    // 1.5 s exceeds the one-second lifetime, so the network now refuses both ads, though the
    // manager still counts the app-open ad as fresh.
    StepFor(1.5);
    m.ShowInterstitial("level_up");  // stale: a fresh interstitial is loaded
    // The new interstitial needs time to fill but must not pass its own one-second lifetime, so
    // this wait cannot be made much longer.
    StepFor(0.6);
    ASSERT_TRUE(m.IsAdAvailable());
    // Together these two checks set up the disagreement under test: IsAdAvailable goes by the
    // manager's age limit, CanShowAd by what the network will still show.
    ASSERT_FALSE(m.appOpenAd.Get()->CanShowAd());
    m.ShowAppOpenIfAvailable("splash");
    Step();
    // The fallback is logged as resume even though the caller asked for splash.
    EXPECT_THAT(Placements("interstitial_ad"), ElementsAre("resume"));
    EXPECT_TRUE(Placements("app_open_ad").empty());
}

// --- background and foreground -----------------------------------------------------------------

TEST_F(AdsTest, LeavingAndComingBackShowsAnAppOpenAdUnlessAFullScreenAdJustEnded) {
    AdManager& m = StartAds();
    auto& app = world.Get<engine::AppStateEvents>();

    // An ordinary leave and return: the ad shows at once.
    app.Raise(engine::AppState::Background);
    EXPECT_TRUE(log.Contains("[AdManager] App moved to background."));
    app.Raise(engine::AppState::Foreground);
    EXPECT_TRUE(log.Contains("[AdManager] App moved to foreground, try showing AppOpen."));
    Step();
    EXPECT_THAT(Placements("app_open_ad"), ElementsAre("resume"));
    StepFor(5.2);
    ASSERT_TRUE(StepUntil([&] { return Ready(m); }, 2.0));

    // Sent away while an interstitial is up: the cooldown counts from its close.
    m.ShowInterstitial("level_up");
    Step();
    app.Raise(engine::AppState::Background);
    // The interstitial closes at 5 s, so the app returns about 0.2 s later, well inside the
    // ten-second cooldown.
    StepFor(5.2);
    ASSERT_TRUE(m.lastFullscreenAdTime.Get().has_value());
    app.Raise(engine::AppState::Foreground);
    EXPECT_TRUE(log.Contains("[AdManager] Cooldown active, skipping App Open."));
    StepFor(9.5);
    m.TryShowOnAppResume();
    EXPECT_EQ(LogCount("Cooldown active"), 2) << "9.7 s after the close";
    // 9.7 + 0.5 = 10.2 s after the close, just past the cooldown, so this attempt shows the ad.
    StepFor(0.5);
    m.TryShowOnAppResume();
    Step();
    EXPECT_THAT(Placements("app_open_ad"), ElementsAre("resume", "resume"));
}

TEST_F(AdsTest, ResumingWithoutAFreshAppOpenAdStartsALoadUnlessOneIsInFlight) {
    AdManager& m = StartAds();
    // Dropping the loaded ad leaves the manager with nothing to show and no load running, which is
    // the state this test starts from.
    m.appOpenAd.Set(nullptr);
    m.TryShowOnAppResume();
    EXPECT_EQ(Loads(AdFormat::AppOpen), 2);
    EXPECT_TRUE(m.isLoadingAd.Get());
    m.TryShowOnAppResume();
    EXPECT_EQ(Loads(AdFormat::AppOpen), 2) << "one load at a time";
    StepFor(0.6);
    EXPECT_FALSE(m.isLoadingAd.Get());
    EXPECT_TRUE(m.IsAdAvailable());
}

TEST_F(AdsTest, ADestroyedManagerNoLongerHearsTheAppStateAndLeavesNoBanners) {
    AdManager& m = StartAds();
    auto& app = world.Get<engine::AppStateEvents>();
    EXPECT_EQ(app.SubscriberCount(), 1);
    world.Destroy(m.Object());
    // The count is read after a step, which lets the destruction take effect and the manager
    // unsubscribe.
    Step();
    EXPECT_EQ(app.SubscriberCount(), 0);
    EXPECT_TRUE(Network().DisplayedBanners().empty());
    EXPECT_FALSE(AdManager::Instance);
}

// --- banners -----------------------------------------------------------------------------------

TEST_F(AdsTest, TheSmallBannerShowsAtStartAndTheLargeOneTakesItsPlaceAroundPanels) {
    AdManager& m = StartAds([](AdManager& m) {
        m.adaptiveBannerPos = engine::BannerPosition::Bottom;
        m.largeBannerPos = engine::BannerPosition::Center;
    });
    auto displayed = [&] {
        std::vector<std::string> out;
        for (const auto& b : Network().DisplayedBanners())
            out.push_back(b == m.adaptiveBanner ? "adaptive" : b == m.largeBanner ? "large" : "?");
        return out;
    };
    EXPECT_THAT(displayed(), ElementsAre("adaptive"));
    EXPECT_EQ(m.adaptiveBanner->Size().kind, engine::AdSize::Kind::AnchoredAdaptive);
    EXPECT_EQ(m.adaptiveBanner->Size().width, 960) << "half the screen width";
    EXPECT_EQ(m.adaptiveBanner->Position(), engine::BannerPosition::Bottom);
    // The large banner is loaded in advance and kept hidden, which is why the swap below is
    // complete without a single step.
    EXPECT_TRUE(m.largeBanner->IsLoaded() && m.largeBanner->IsHidden());

    m.ShowLargeBanner();
    EXPECT_THAT(displayed(), ElementsAre("large"));
    EXPECT_EQ(m.largeBanner->Size().kind, engine::AdSize::Kind::MediumRectangle);
    m.HideLargeBanner();
    EXPECT_THAT(displayed(), ElementsAre("adaptive"));
}

TEST_F(AdsTest, BannersAskedForBeforeStartUpAreCreatedFirstAndShownOnTheNextCall) {
    engine::AdNetworkSettings s = TestNetwork();
    // Thirty seconds is longer than the whole test, so the start-up path cannot create these
    // banners; only the calls below can.
    s.initLatency = 30.0;  // consent is in, the SDK is still starting
    Network().Configure(s);
    AdManager& m = MakeManager([](AdManager& m) { m.isAdaptiveBanner = false; });
    Step(2);
    m.ShowLargeBanner();
    EXPECT_TRUE(log.Contains("[AdManager] Re-creating large banner..."));
    StepFor(0.6);
    ASSERT_TRUE(m.largeBanner && m.largeBanner->IsLoaded());
    EXPECT_TRUE(Network().DisplayedBanners().empty()) << "created hidden";
    // The first call only created the banner, and its load finishing did not reveal it. It takes
    // this second call to show it.
    m.ShowLargeBanner();
    ASSERT_EQ(Network().DisplayedBanners().size(), 1u);
    EXPECT_EQ(Network().DisplayedBanners()[0], m.largeBanner);

    m.HideLargeBanner();
    EXPECT_TRUE(log.Contains("[AdManager] Re-creating small banner..."));
    StepFor(0.6);
    // Unlike the large banner, the re-created small one appears by itself once loaded, and the
    // large one is hidden. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(Network().DisplayedBanners().size(), 1u);
    EXPECT_EQ(Network().DisplayedBanners()[0], m.smallBanner);
    EXPECT_EQ(m.smallBanner->Size().kind, engine::AdSize::Kind::Banner);
}

}  // namespace
}  // namespace ads_test
