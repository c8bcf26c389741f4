/*
 * Runs the ad life cycle for a World: it obtains consent, starts the ad SDK, creates banners, and
 * loads, shows and reloads the full-screen ads. OnStart leads through consent to InitAdSdk, whose
 * callback makes the first requests. Load callbacks and ad events may arrive on the SDK's thread,
 * so they work on a Shared copy of the manager's handles and post scene work to the main thread.
 * There the posted steps hide the loading panel and request the next ad. Return to the foreground
 * leads to an app open ad, subject to a cooldown.
 */
#include "game/ads/ad_manager.hpp"

#include <exception>

#include <fmt/format.h>

#include "game/ads/watch_video.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/sdk/main_thread_dispatcher.hpp"
#include "platform/sdk/network_reachability.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AdManager);

namespace {

using engine::AdFormat;
using engine::LogLevel;

// The start-up state of the ad SDK in one World.
class AdSdkStartUp : public engine::Service {
  public:
    explicit AdSdkStartUp(engine::World&) {}
    // Empty means not started, false means that initialization is under way, and true means that
    // it finished and the first ad requests were made.
    std::optional<bool> initialized;
};

const char* FlagText(bool flag) {
    return flag ? "true" : "false";
}

// Takes analytics as a parameter so that handlers without access to the manager can log too. An
// adType of "interstitial" gives the event "interstitial_ad".
void LogAdEventTo(engine::Analytics& analytics, const std::string& adType,
                  const std::string& placement) {
    analytics.LogEvent(adType + "_ad", {{"placement", placement}});
}

}  // namespace

// What the handlers on the SDK's thread may touch: the shared values (copies of the manager's
// handles), thread-safe services, and a weak handle to the manager that is resolved only on the
// main thread.
struct AdManager::Shared {
    engine::MainThreadDispatcher* dispatcher;
    engine::Analytics* analytics;
    engine::DeviceClock* clock;
    engine::SharedValue<std::string> interstitialPlacement, appOpenPlacement;
    engine::SharedValue<AdHandle> interstitialAd, rewardedAd, appOpenAd;
    engine::SharedValue<std::optional<DateTime>> adLoadTime, lastFullscreenAdTime;
    engine::SharedValue<bool> isShowingAd, isLoadingAd;
    engine::Ref<AdManager> self;

    // Queues the line with the dispatcher, so a handler on the SDK's thread does not touch the
    // World's log.
    void Log(LogLevel level, std::string text) const {
        dispatcher->EnqueueLog(level, std::move(text));
    }
    // The same without the held ads: what an ad's own handlers keep, so that no ad holds itself.
    Shared ForAdEvents() const {
        Shared copy = *this;
        // Assigning a new handle detaches only this copy. Calling Set(nullptr) would write through
        // the shared value and empty the manager's own slot.
        copy.interstitialAd = {};
        copy.rewardedAd = {};
        copy.appOpenAd = {};
        return copy;
    }
    // Runs `step` on the main thread at the start of the next frame, if the manager is still there.
    template <class F>
    void OnMainThread(F step) const {
        // The Ref is resolved inside the queued step, not here, because the manager may be
        // destroyed between the two.
        dispatcher->Enqueue([self = self, step = std::move(step)]() mutable {
            if (AdManager* m = self.Get()) step(*m);
        });
    }
};

AdManager::Shared AdManager::Share() {
    // The values are matched to Shared's fields by position. Several neighbours have the same
    // type, such as isShowingAd and isLoadingAd, so a swap would compile and go unnoticed; change
    // both lists together.
    return Shared{dispatcher_,
                  analytics_,
                  clock_,
                  interstitialPlacement,
                  appOpenPlacement,
                  interstitialAd,
                  rewardedAd,
                  appOpenAd,
                  adLoadTime,
                  lastFullscreenAdTime,
                  isShowingAd,
                  isLoadingAd,
                  engine::Ref<AdManager>(this)};
}

// Needs no manager, and reads as empty when there is no current World or when start-up has not
// created its state there.
std::optional<bool> AdManager::_isInitialized() {
    engine::World* world = engine::World::Current();
    const AdSdkStartUp* state = world ? world->Find<AdSdkStartUp>() : nullptr;
    return state ? state->initialized : std::nullopt;
}

std::optional<bool>& AdManager::InitFlag() {
    return GetWorld().Get<AdSdkStartUp>().initialized;
}

// --- creation ----------------------------------------------------------------------------------

void AdManager::OnCreate() {
    // The first manager stays and a later one removes itself, so held ads and the SDK state
    // survive a scene change. The duplicate_ mark makes OnStart and OnDestroy of the later one do
    // nothing, since it set up nothing.
    if (Instance && Instance != this && !Instance->IsDestroying()) {
        duplicate_ = true;
        GetWorld().Destroy(Object());
        return;
    }
    Instance = this;
    engine::World& world = GetWorld();
    world.KeepAcrossLoads(Object().Root());
    // The services are looked up before the early return for isEditor, so the pointers are set in
    // that mode as well.
    network_ = &world.Get<engine::AdNetwork>();
    consent_ = &world.Get<engine::ConsentService>();
    dispatcher_ = &world.Get<engine::MainThreadDispatcher>();
    analytics_ = &world.Get<engine::Analytics>();
    clock_ = &world.Get<engine::DeviceClock>();

    if (isLogDisabled) world.GetLog().SetEnabled(false);
    // Returning here leaves the ad unit ids unassigned and the app state events unsubscribed;
    // OnStart stops on the same flag, so no consent or SDK start follows.
    if (isEditor) {
        world.GetLog().Info("[AdManager] Running inside the authoring tool: ads are disabled.");
        return;
    }
    // The ids used by the load methods are chosen once here, before OnStart can lead to a request.
    // Test mode replaces all of them, with one banner id for the three banner kinds.
    if (testMode) {
        smallBannerId = adaptiveBannerId = largeBannerId = engine::AdNetwork::kTestBannerId;
        interstitialId = engine::AdNetwork::kTestInterstitialId;
        rewardedId = engine::AdNetwork::kTestRewardedId;
        appOpenId = engine::AdNetwork::kTestAppOpenId;
        world.GetLog().Info("[AdManager] Running in TEST MODE (using test ad unit IDs).");
    } else {
        smallBannerId = realSmallBannerId;
        adaptiveBannerId = realAdaptiveBannerId;
        largeBannerId = realLargeBannerId;
        interstitialId = realInterstitialId;
        rewardedId = realRewardedId;
        appOpenId = realAppOpenId;
    }
    engine::Ref<AdManager> self(this);
    appStateSubscription_ =
        world.Get<engine::AppStateEvents>().Subscribe([self](engine::AppState state) {
            if (AdManager* m = self.Get()) m->OnAppStateChanged(state);
        });
}

void AdManager::OnDestroy() {
    if (duplicate_) return;
    // Zero means no subscription, which is the case when isEditor ended OnCreate early.
    if (appStateSubscription_) {
        GetWorld().Get<engine::AppStateEvents>().Unsubscribe(appStateSubscription_);
        appStateSubscription_ = 0;
    }
    for (BannerHandle* banner : {&smallBanner, &adaptiveBanner, &largeBanner})
        if (*banner) {
            (*banner)->Destroy();
            banner->reset();
        }
    // Let go of the held ads and their handlers now, not when the last handle goes.
    for (const engine::SharedValue<AdHandle>* held : {&interstitialAd, &rewardedAd, &appOpenAd})
        if (AdHandle ad = held->Exchange(nullptr)) ad->SetEvents({});
    pendingReward_.reset();
    if (Instance == this) Instance = nullptr;
}

void AdManager::OnStart() {
    if (duplicate_) return;
    if (isEditor) {
        GetWorld().GetLog().Info(
            "[AdManager] Running inside the authoring tool: ads are disabled.");
        return;
    }
    GetWorld().Get<engine::Screen>().SetSleepTimeout(engine::Screen::kNeverSleep);
    // Consent that already allows ads skips the gathering step.
    if (consent_->CanRequestAds())
        StartRoutine(InitAdSdk());
    else
        InitializeAdConsent();
}

void AdManager::InitializeAdConsent() {
    engine::Log& log = GetWorld().GetLog();
    log.Info("[AdManager] Gathering consent...");
    ConsentController* controller = _consentController.Get();
    if (!controller) {
        log.Error("[AdManager] No consent controller is set: no ads are requested in this run.");
        return;
    }
    engine::Ref<AdManager> self(this);
    // The controller may answer after this manager is gone, hence the Ref.
    controller->GatherConsent([self](std::optional<std::string> error) {
        AdManager* m = self.Get();
        if (!m) return;
        engine::Log& log = m->GetWorld().GetLog();
        if (error)
            log.Error("Failed to gather consent with error: {}", *error);
        else
            log.Info("[AdManager] Consent status: {}",
                     engine::ConsentStatusName(m->consent_->Status()));
        // An error does not decide the outcome. Consent may permit requests even though this round
        // of gathering failed, so the service is asked in both cases.
        if (m->consent_->CanRequestAds())
            m->StartRoutine(m->InitAdSdk());
        else
            log.Info("[AdManager] Consent does not allow ads: no ads are requested in this run.");
    });
}

// Waits for a connection, checking again after 5 seconds each time, and then starts the SDK at
// most once for each start-up state of the World.
engine::Routine AdManager::InitAdSdk() {
    auto& reachability = GetWorld().Get<engine::NetworkReachability>();
    while (!reachability.Reachable()) {
        GetWorld().GetLog().Info("[AdManager] No internet. Retrying ad init in 5s...");
        co_await engine::WaitRealtime(5.0);
    }
    std::optional<bool>& flag = InitFlag();
    // Checked after the wait, because another start may have begun while this routine was
    // suspended. Both false and true stop it here.
    if (flag.has_value()) co_return;
    flag = false;
    engine::Ref<AdManager> self(this);
    // Captured apart from the manager, so that the callback can reset the state even when the
    // manager no longer exists.
    AdSdkStartUp* startUp = &GetWorld().Get<AdSdkStartUp>();
    network_->Initialize([self, startUp](std::optional<engine::InitializationStatus> status) {
        if (AdManager* m = self.Get())
            m->OnInitialized(status);
        else
            startUp->initialized.reset();  // the next manager starts again
    });
}

void AdManager::OnInitialized(const std::optional<engine::InitializationStatus>& status) {
    engine::Log& log = GetWorld().GetLog();
    std::optional<bool>& flag = InitFlag();
    if (!status) {
        log.Error("[AdManager] The ad SDK failed to initialize.");
        // Emptying the flag lets a later InitAdSdk try again; left at false, it would look as if a
        // start were still under way.
        flag.reset();
        return;
    }
    log.Info("_isInitialized {}", FlagText(flag.value_or(false)));
    for (const auto& [name, adapter] : status->adapters)
        log.Info("Adapter {} is {}", name, engine::AdapterStateName(adapter.state));
    if (testMode) {
        engine::Ref<AdManager> self(this);
        network_->OpenAdInspector([self](std::optional<engine::AdError> error) {
            AdManager* m = self.Get();
            if (!m) return;
            if (error)
                m->GetWorld().GetLog().Warning("[AdManager] Ad Inspector error: {}",
                                               error->ToString());
            else
                m->GetWorld().GetLog().Info("[AdManager] Ad Inspector opened (testMode).");
        });
    }
    // These calls check consent themselves and return without waiting for an ad to arrive.
    LoadRewarded();
    if (isAdaptiveBanner)
        InitAdaptiveBanner();
    else
        CreateSmallBanner();
    CreateLargeBanner();
    LoadInterstitial();
    LoadAppOpen();
    // Set after the calls above, so true means that the first requests have been issued, not that
    // an ad is ready.
    flag = true;
    log.Info("[AdManager] Ad SDK initialized.");
    log.Info("_isInitialized {}", FlagText(true));
}

// The gate for new ad requests. `what` is used only in the log line, which tells a skipped request
// from a failed one.
bool AdManager::CanRequestAds(const char* what) {
    if (isEditor) return false;
    // The pointer is null until OnCreate has looked up the service, and that counts as no consent.
    if (consent_ && consent_->CanRequestAds()) return true;
    GetWorld().GetLog().Info("[AdManager] Ads may not be requested (no consent): no {} requested.",
                             what);
    return false;
}

// --- banners -----------------------------------------------------------------------------------

void AdManager::CreateSmallBanner() {
    if (!CanRequestAds("small banner")) return;
    // The SDK's banner is ended explicitly before its handle is replaced, so a repeated call does
    // not leave the previous one on screen.
    if (smallBanner) smallBanner->Destroy();
    smallBanner = network_->CreateBanner(smallBannerId, engine::AdSize::Banner(), smallBannerPos);
    smallBanner->LoadAd(engine::AdRequest{});
}

void AdManager::InitAdaptiveBanner() {
    if (!CanRequestAds("adaptive banner")) return;
    if (adaptiveBanner) adaptiveBanner->Destroy();
    // Asks for an adaptive size half as wide as the screen, rounded down: a width of 1081 gives
    // 540.
    const int width = static_cast<int>(GetWorld().Get<engine::Screen>().Width()) / 2;
    adaptiveBanner = network_->CreateBanner(
        adaptiveBannerId, engine::AdSize::AnchoredAdaptive(width), adaptiveBannerPos);
    adaptiveBanner->LoadAd(engine::AdRequest{});
}

void AdManager::CreateLargeBanner() {
    if (!CanRequestAds("large banner")) return;
    if (largeBanner) largeBanner->Destroy();
    largeBanner =
        network_->CreateBanner(largeBannerId, engine::AdSize::MediumRectangle(), largeBannerPos);
    largeBanner->LoadAd(engine::AdRequest{});
    // Hidden straight after the request, so it loads out of sight while the small banner is in
    // use.
    largeBanner->Hide();
}

void AdManager::ShowSmallBanner() {
    // Only the banner kind selected by isAdaptiveBanner is ever shown, hidden or re-created here;
    // the other handle is left alone.
    BannerHandle& banner = isAdaptiveBanner ? adaptiveBanner : smallBanner;
    if (banner) {
        banner->Show();
        return;
    }
    GetWorld().GetLog().Info("[AdManager] Re-creating small banner...");
    if (isAdaptiveBanner)
        InitAdaptiveBanner();
    else
        CreateSmallBanner();
}

void AdManager::HideSmallBanner() {
    BannerHandle& banner = isAdaptiveBanner ? adaptiveBanner : smallBanner;
    if (banner) banner->Hide();
}

void AdManager::ShowLargeBanner() {
    // The small banner goes first so the two are not on screen together; HideLargeBanner brings it
    // back.
    HideSmallBanner();
    if (largeBanner) {
        largeBanner->Show();
        return;
    }
    GetWorld().GetLog().Info("[AdManager] Re-creating large banner...");
    CreateLargeBanner();
}

void AdManager::HideLargeBanner() {
    if (largeBanner) largeBanner->Hide();
    ShowSmallBanner();
}

// --- loading panel -----------------------------------------------------------------------------

void AdManager::ShowLoadingPanel() {
    // This is a plain scene object switched on before a full-screen ad and off by the steps posted
    // when that ad closes or fails. It is separate from the timed panel of AdLoad.
    if (engine::SceneObject* panel = adLoadingPanel.Get()) panel->SetActive(true);
}

void AdManager::HideLoadingPanel() {
    if (engine::SceneObject* panel = adLoadingPanel.Get()) panel->SetActive(false);
}

// --- interstitial ------------------------------------------------------------------------------

void AdManager::LoadInterstitial() {
    if (!CanRequestAds("interstitial")) return;
    // The callback keeps this copy instead of `this`, since it may run on the SDK's thread and
    // after the manager is destroyed.
    Shared s = Share();
    network_->Load(
        AdFormat::Interstitial, interstitialId, engine::AdRequest{},
        [s](AdHandle ad, std::optional<engine::AdError> error) {
            // A failed load is logged and not retried from here. The next ShowInterstitial that
            // finds no usable ad makes a new request.
            if (error || !ad) {
                s.Log(LogLevel::Warning, "[AdManager] Interstitial load failed: " +
                                             (error ? error->ToString() : "no ad"));
                return;
            }
            s.interstitialAd.Set(ad);
            const Shared h = s.ForAdEvents();
            engine::FullScreenAdEvents e;
            // The three state handlers write shared values at once on the calling thread, so that
            // a resume check sees them without waiting for the next frame. Anything that touches
            // the scene or starts a load goes through OnMainThread.
            e.onAdFullScreenContentOpened = [h] {
                h.Log(LogLevel::Info, "[AdManager] Interstitial opened.");
                h.isShowingAd.Set(true);
                LogAdEventTo(*h.analytics, "interstitial", h.interstitialPlacement.Get());
            };
            e.onAdFullScreenContentClosed = [h] {
                h.isShowingAd.Set(false);
                // Starts the cooldown that TryShowOnAppResume checks, so an app open ad does not
                // follow directly on this one.
                h.lastFullscreenAdTime.Set(h.clock->Now());
                h.Log(LogLevel::Info, "[AdManager] Interstitial closed.");
                h.OnMainThread([](AdManager& m) {
                    m.HideLoadingPanel();
                    m.LoadInterstitial();
                });
            };
            e.onAdFullScreenContentFailed = [h](const engine::AdError& failure) {
                h.Log(LogLevel::Warning,
                      "[AdManager] Interstitial failed to show: " + failure.ToString());
                h.isShowingAd.Set(false);
                h.lastFullscreenAdTime.Set(h.clock->Now());
                h.OnMainThread([](AdManager& m) {
                    m.HideLoadingPanel();
                    // A failed show waits 5 seconds before the next load, whereas a normal close
                    // loads again at once.
                    m.StartRoutine(m.ReloadAfter(5.0, AdFormat::Interstitial));
                });
            };
            e.onAdPaid = [h](const engine::AdValue& value) {
                // The amount is logged in millionths of the currency, undivided: 5000 stands for
                // 0.005.
                h.Log(LogLevel::Info, fmt::format("Interstitial ad paid {0} {1}.",
                                                  value.valueMicros, value.currencyCode));
            };
            ad->SetEvents(std::move(e));
        });
}

void AdManager::ShowInterstitial(const std::string& placement) {
    AdHandle ad = interstitialAd.Get();
    if (ad && ad->CanShowAd()) {
        // Stored before Show, because the opened handler reads it for the analytics event and may
        // run as soon as the ad starts.
        interstitialPlacement.Set(placement);
        ShowLoadingPanel();
        ad->Show();
        return;
    }
    GetWorld().GetLog().Info("[AdManager] Interstitial not ready.");
    LoadInterstitial();
}

// --- rewarded ----------------------------------------------------------------------------------

void AdManager::LoadRewarded() {
    if (!CanRequestAds("rewarded video")) return;
    Shared s = Share();
    network_->Load(
        AdFormat::Rewarded, rewardedId, engine::AdRequest{},
        [s](AdHandle ad, std::optional<engine::AdError> error) {
            if (error || !ad) {
                s.Log(LogLevel::Warning,
                      "[AdManager] Rewarded load failed: " + (error ? error->ToString() : "no ad"));
                return;
            }
            // Replaces the ad held so far; the old one lives on only while something else still
            // holds it.
            s.rewardedAd.Set(ad);
            const Shared h = s.ForAdEvents();
            engine::FullScreenAdEvents e;
            e.onAdFullScreenContentOpened = [h] {
                h.Log(LogLevel::Info, "[AdManager] Rewarded opened.");
                h.isShowingAd.Set(true);
            };
            e.onAdFullScreenContentClosed = [h] {
                h.isShowingAd.Set(false);
                h.lastFullscreenAdTime.Set(h.clock->Now());
                h.Log(LogLevel::Info, "[AdManager] Rewarded closed.");
                h.OnMainThread([](AdManager& m) {
                    m.pendingReward_.reset();  // closed early: nothing to deliver
                    m.HideLoadingPanel();
                    m.LoadRewarded();
                });
            };
            e.onAdFullScreenContentFailed = [h](const engine::AdError& failure) {
                h.Log(LogLevel::Warning,
                      "[AdManager] Rewarded failed to show: " + failure.ToString());
                h.isShowingAd.Set(false);
                h.lastFullscreenAdTime.Set(h.clock->Now());
                h.OnMainThread([](AdManager& m) {
                    // An ad that could not be shown earns nothing, so its callback is let go with
                    // the pending entry.
                    m.pendingReward_.reset();
                    m.HideLoadingPanel();
                    m.StartRoutine(m.ReloadAfter(5.0, AdFormat::Rewarded));
                });
            };
            e.onAdPaid = [h](const engine::AdValue& value) {
                h.Log(LogLevel::Info, fmt::format("Rewarded ad paid {0} {1}.", value.valueMicros,
                                                  value.currencyCode));
            };
            ad->SetEvents(std::move(e));
        });
}

void AdManager::ShowRewarded(const std::string& placement, std::function<void()> onRewardEarned) {
    AdHandle ad = rewardedAd.Get();
    if (ad && ad->CanShowAd()) {
        ShowLoadingPanel();
        // Ties the reward to this show. If show 7 reports its reward after show 8 has replaced
        // pendingReward_, DeliverReward sees 7 against 8 and ignores it.
        const uint64_t token = ++nextRewardToken_;
        // The current WatchVideo request is recorded now, so that delivery can tell whether a
        // newer one has taken its place.
        pendingReward_ = PendingReward{token, placement, std::move(onRewardEarned),
                                       WatchVideo::CurrentRequest()};
        const Shared s = Share().ForAdEvents();
        ad->Show([s, token](const engine::Reward&) {
            s.OnMainThread([token](AdManager& m) { m.DeliverReward(token); });
        });
        return;
    }
    GetWorld().GetLog().Info("[AdManager] Rewarded not ready.");
    // With no ad to show, WatchVideo is told at once and onRewardEarned is dropped; the load that
    // follows serves a later call.
    WatchVideo::VideoNotWatched();
    LoadRewarded();
}

void AdManager::DeliverReward(uint64_t token) {
    if (!pendingReward_ || pendingReward_->token != token) return;  // delivered once
    // The entry is moved out and cleared before the callbacks run, so a callback that calls
    // ShowRewarded can store its own pending reward without having it wiped afterwards.
    PendingReward reward = std::move(*pendingReward_);
    pendingReward_.reset();
    engine::Log& log = GetWorld().GetLog();
    try {
        auto& prefs = GetWorld().Prefs();
        // Mode and level are stored from 0 and reported from 1: placement "bonus" with mode 0 and
        // level 4 gives "bonus_M1_L5".
        analytics_->LogEvent(reward.placement + "_M" +
                             std::to_string(prefs.GetInt(keys::SelectedMode, 0) + 1) + "_L" +
                             std::to_string(prefs.GetInt(keys::SelectedLevels, 0) + 1));
        // An exception here goes to the handlers below, so VideoWatched is then not called, and
        // the exception does not reach the dispatcher.
        if (reward.onRewardEarned) reward.onRewardEarned();
        if (reward.watchRequest == WatchVideo::CurrentRequest())
            WatchVideo::VideoWatched();
        else
            log.Warning(
                "[AdManager] A newer rewarded request replaced the one that earned this "
                "reward; its callback is not run.");
    } catch (const std::exception& e) {
        log.Error("[AdManager] Reward callback crash: {}", e.what());
    } catch (...) {
        log.Error("[AdManager] Reward callback crash: unknown error");
    }
}

// --- app open ----------------------------------------------------------------------------------

bool AdManager::IsAdAvailable() const {
    if (!appOpenAd.Get()) return false;
    const std::optional<DateTime> loaded = adLoadTime.Get();
    // An ad with no recorded load time counts as unavailable, as does one whose age has reached
    // kAppOpenFreshness.
    return loaded && clock_ && clock_->Now() - *loaded < kAppOpenFreshness;
}

void AdManager::LoadAppOpen() {
    // Keeps to one app open request at a time and does not replace an ad that is still fresh. The
    // consent check comes after, so its log line appears only when a load is really wanted.
    if (isEditor || isLoadingAd.Get() || IsAdAvailable()) return;
    if (!CanRequestAds("app open ad")) return;
    isLoadingAd.Set(true);
    GetWorld().GetLog().Info("[AppOpenAdManager] Loading App Open Ad...");
    Shared s = Share();
    network_->Load(
        AdFormat::AppOpen, appOpenId, engine::AdRequest{},
        [s](AdHandle ad, std::optional<engine::AdError> error) {
            if (error || !ad) {
                // Cleared on failure too; otherwise the check at the top of LoadAppOpen would
                // block later loads for good.
                s.isLoadingAd.Set(false);
                s.Log(LogLevel::Warning,
                      "[AdManager] AppOpen load failed: " + (error ? error->ToString() : "no ad"));
                return;
            }
            // The load time first, so whoever sees the ad sees how fresh it is.
            s.adLoadTime.Set(s.clock->Now());
            s.appOpenAd.Set(ad);
            // Cleared after the ad is stored. In the other order, a caller in between would see
            // neither a load under way nor an ad, and would request a second one.
            s.isLoadingAd.Set(false);
            const Shared h = s.ForAdEvents();
            engine::FullScreenAdEvents e;
            e.onAdFullScreenContentOpened = [h] {
                h.isShowingAd.Set(true);
                h.Log(LogLevel::Info, "[AdManager] AppOpen opened.");
                LogAdEventTo(*h.analytics, "app_open", h.appOpenPlacement.Get());
            };
            // The ad owns its handlers, so a strong handle inside them would keep the ad alive
            // through itself.
            std::weak_ptr<engine::FullScreenAd> weak = ad;
            e.onAdFullScreenContentClosed = [h, weak] {
                h.Log(LogLevel::Info, "[AdManager] AppOpen closed.");
                h.isShowingAd.Set(false);
                h.OnMainThread([weak](AdManager& m) {
                    m.HideLoadingPanel();
                    m.GetWorld().GetLog().Info("[AppOpenAdManager] AppOpen closed");
                    if (AdHandle closed = weak.lock()) {
                        closed->Destroy();
                        // Empties the slot only if it still holds this ad, so a newer one stored
                        // meanwhile is kept. This must come before LoadAppOpen, which would
                        // otherwise find the used ad still fresh and return without a request.
                        m.appOpenAd.CompareExchange(closed, nullptr);
                    }
                    m.LoadAppOpen();
                });
            };
            e.onAdFullScreenContentFailed = [h, weak](const engine::AdError& failure) {
                h.Log(LogLevel::Warning,
                      "[AdManager] AppOpen failed to show: " + failure.ToString());
                h.lastFullscreenAdTime.Set(h.clock->Now());
                h.isShowingAd.Set(false);
                // The message is copied into the step because `failure` is a reference that need
                // not outlive this handler.
                h.OnMainThread([weak, message = failure.message](AdManager& m) {
                    m.HideLoadingPanel();
                    m.GetWorld().GetLog().Warning("[AppOpenAdManager] Show failed: {}", message);
                    if (AdHandle failed = weak.lock()) {
                        failed->Destroy();
                        m.appOpenAd.CompareExchange(failed, nullptr);
                    }
                    // The wait here is 10 seconds, against 5 for the other two formats. The slot
                    // was emptied above, so the delayed load is not stopped by the failed ad.
                    m.StartRoutine(m.ReloadAfter(10.0, AdFormat::AppOpen));
                });
            };
            e.onAdPaid = [h](const engine::AdValue& value) {
                h.Log(LogLevel::Info, fmt::format("App open ad paid {0} {1}.", value.valueMicros,
                                                  value.currencyCode));
            };
            ad->SetEvents(std::move(e));
        });
}

void AdManager::ShowAppOpenIfAvailable(const std::string& placement) {
    engine::Log& log = GetWorld().GetLog();
    if (isShowingAd.Get()) {
        log.Info("[AppOpenAdManager] Ad is already showing, skipping...");
        return;
    }
    if (IsAdAvailable()) {
        AdHandle ad = appOpenAd.Get();
        // A held and fresh ad can still refuse to be shown, and an interstitial is then tried in
        // its place.
        if (!ad->CanShowAd()) {
            ShowInterstitial("resume");
            return;
        }
        ShowLoadingPanel();
        appOpenPlacement.Set(placement);
        ad->Show();
        return;
    }
    log.Info("[AppOpenAdManager] Ad not available — loading new one.");
    LoadAppOpen();
}

// --- foreground and background -----------------------------------------------------------------

void AdManager::OnAppStateChanged(engine::AppState state) {
    engine::Log& log = GetWorld().GetLog();
    if (state == engine::AppState::Background) {
        // No cooldown on return, unless a full-screen ad is up now (its close starts one).
        if (!isShowingAd.Get()) lastFullscreenAdTime.Set(std::nullopt);
        log.Info("[AdManager] App moved to background.");
        return;
    }
    log.Info("[AdManager] App moved to foreground, try showing AppOpen.");
    TryShowOnAppResume();
}

void AdManager::TryShowOnAppResume() {
    const std::optional<DateTime> last = lastFullscreenAdTime.Get();
    // The cooldown is in seconds, fractions allowed. With a value of 30, an ad closed 10 seconds
    // ago blocks the app open ad, and one closed exactly 30 seconds ago does not. An empty time
    // means no cooldown.
    if (last && clock_->Now() - *last < std::chrono::duration<double>(appOpenCooldown)) {
        GetWorld().GetLog().Info("[AdManager] Cooldown active, skipping App Open.");
        return;
    }
    if (!isShowingAd.Get() && IsAdAvailable())
        ShowAppOpenIfAvailable("resume");
    else if (!isLoadingAd.Get())
        LoadAppOpen();
}

// --- reloads and events ------------------------------------------------------------------------

engine::Routine AdManager::ReloadAfter(double seconds, AdFormat format) {
    co_await engine::WaitRealtime(seconds);
    ReloadNow(format);
}

void AdManager::ReloadNow(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            LoadInterstitial();
            break;
        case AdFormat::Rewarded:
            LoadRewarded();
            break;
        case AdFormat::AppOpen:
            LoadAppOpen();
            break;
        // Banners are not reloaded by this path; they have create methods of their own.
        case AdFormat::Banner:
            break;
    }
}

void AdManager::LogAdEvent(const std::string& adType, const std::string& placement) {
    LogAdEventTo(*analytics_, adType, placement);
}

}  // namespace game
