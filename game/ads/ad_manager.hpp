#pragma once
// AdManager: the one component through which the game shows ads. It obtains the user's consent,
// starts the ad SDK (the simulated AdNetwork), keeps one interstitial, one rewarded and one
// app-open ad loaded, shows the small (or adaptive) banner and, around panels, the large banner,
// shows full-screen ads on request, reloads each format after use, shows an app-open ad when the
// app returns to the foreground, and logs an analytics event for each full-screen ad that opens.
// Rewarded videos are requested through WatchVideo, which carries the caller's callbacks.
//
// Start-up: created; before the first frame consent is gathered (or found), then, once the
// device is reachable, the SDK is initialised and the first loads start. Until then every show
// request takes its not-ready path. No ad or banner is ever requested while the consent SDK does
// not allow it (or inside the authoring tool, `isEditor`).
//
// Threads. The ad SDK reports load completions and ad events on its own thread. Those handlers
// only set the shared flags and times, keep or forget ad handles, attach handlers and hand log
// lines to the main thread; everything that touches scene objects, starts a load or a wait, or
// runs game code goes through the MainThreadDispatcher and runs at the start of the next frame.
// The values both threads touch are SharedValue handles (race-free, and kept alive by the
// handlers that hold them). Consent and initialisation complete on the main thread.
//
// Waits of the manager (the start-up retry while offline, the reload after a failed show) count
// in real time, so they go on while the no-connection or failure panel holds the time scale at 0.
//
// Lifecycle: created in the first scene and kept across scene loads; a later duplicate destroys
// its own scene object. Instance names the live manager in the current World (StaticInstance).
// On destruction it unsubscribes from the app state event and destroys its banners. Not
// copyable: a copy would share the state of the original.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "game/ads/consent_controller.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/app_state.hpp"
#include "platform/sdk/device_clock.hpp"
#include "platform/sdk/shared_value.hpp"

namespace engine {
class Analytics;
class ConsentService;
class MainThreadDispatcher;
}  // namespace engine

namespace game {

class AdManager : public engine::Component {
  public:
    using DateTime = engine::DeviceClock::TimePoint;
    using AdHandle = std::shared_ptr<engine::FullScreenAd>;
    using BannerHandle = std::shared_ptr<engine::BannerAd>;

    // How long a loaded app-open ad stays fresh.
    static constexpr std::chrono::hours kAppOpenFreshness{4};

    AdManager() = default;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    static inline engine::StaticInstance<AdManager> Instance;

    // Authored settings.
    bool testMode = true;  // the network's test ad units, and the ad inspector after start-up
    bool isAdaptiveBanner = true;
    bool isLogDisabled = false;
    engine::BannerPosition smallBannerPos = engine::BannerPosition::Top;
    engine::BannerPosition largeBannerPos = engine::BannerPosition::Top;
    engine::BannerPosition adaptiveBannerPos = engine::BannerPosition::Top;
    bool isEditor = false;
    engine::Ref<engine::SceneObject> adLoadingPanel;
    std::string realSmallBannerId = "hw-game/banner";
    std::string realAdaptiveBannerId = "hw-game/banner";
    std::string realLargeBannerId = "hw-game/medium-rectangle";
    std::string realInterstitialId = "hw-game/interstitial";
    std::string realRewardedId = "hw-game/rewarded";
    std::string realAppOpenId = "hw-game/app-open";
    float appOpenCooldown = 10.0f;  // seconds after a full-screen ad before an app-open ad
    engine::Ref<ConsentController> _consentController;

    // The identifiers in use, chosen at creation.
    std::string smallBannerId, adaptiveBannerId, largeBannerId, interstitialId, rewardedId,
        appOpenId;

    // State the SDK's thread shares with the main thread.
    engine::SharedValue<std::string> interstitialPlacement{"unknown"};
    engine::SharedValue<std::string> appOpenPlacement{"unknown"};
    engine::SharedValue<AdHandle> interstitialAd, rewardedAd, appOpenAd;
    engine::SharedValue<std::optional<DateTime>> adLoadTime;
    // Empty: no full-screen ad since the app last went to the background, so no cooldown.
    engine::SharedValue<std::optional<DateTime>> lastFullscreenAdTime;
    engine::SharedValue<bool> isShowingAd{false};
    engine::SharedValue<bool> isLoadingAd{false};  // an app-open load is in flight

    // Main-thread state.
    BannerHandle smallBanner, adaptiveBanner, largeBanner;

    // The start-up of the ad SDK in the current World: none (not started, or it failed), false
    // (running) or true (done).
    static std::optional<bool> _isInitialized();

    // Operations of the game (main thread).
    void ShowInterstitial(const std::string& placement);
    // Called only by WatchVideo.
    void ShowRewarded(const std::string& placement, std::function<void()> onRewardEarned);
    void ShowLargeBanner();
    void HideLargeBanner();
    void ShowAppOpenIfAvailable(const std::string& placement);

    void ShowSmallBanner();
    void HideSmallBanner();
    void InitAdaptiveBanner();
    void CreateSmallBanner();
    void CreateLargeBanner();
    void LoadInterstitial();
    void LoadRewarded();
    void LoadAppOpen();
    void TryShowOnAppResume();
    void LogAdEvent(const std::string& adType, const std::string& placement);
    // A rewarded video is on its way or on screen and its reward has not come: true from a show
    // until the reward is delivered, or the video closes or fails to show without one. Callers
    // that put something up while they wait (a loading panel) take it down when this turns false
    // without their answer, since an early close answers neither way.
    bool RewardedVideoPending() const { return pendingReward_.has_value(); }
    // A held app-open ad that finished loading less than four hours ago.
    bool IsAdAvailable() const;
    void OnAppStateChanged(engine::AppState state);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(AdManager, (),
                         (testMode, isAdaptiveBanner, isLogDisabled, smallBannerPos, largeBannerPos,
                          adaptiveBannerPos, isEditor, adLoadingPanel, realSmallBannerId,
                          realAdaptiveBannerId, realLargeBannerId, realInterstitialId,
                          realRewardedId, realAppOpenId, appOpenCooldown, _consentController,
                          ShowInterstitial, ShowLargeBanner, HideLargeBanner, ShowSmallBanner,
                          HideSmallBanner, ShowAppOpenIfAvailable, TryShowOnAppResume),
                         (), ())

  private:
    struct Shared;
    struct PendingReward {
        uint64_t token = 0;
        std::string placement;
        std::function<void()> onRewardEarned;
        uint64_t watchRequest = 0;  // the WatchVideo request it answers
    };

    Shared Share();
    bool CanRequestAds(const char* what);
    void InitializeAdConsent();
    engine::Routine InitAdSdk();
    void OnInitialized(const std::optional<engine::InitializationStatus>& status);
    void DeliverReward(uint64_t token);
    engine::Routine ReloadAfter(double seconds, engine::AdFormat format);
    void ReloadNow(engine::AdFormat format);
    void ShowLoadingPanel();
    void HideLoadingPanel();
    std::optional<bool>& InitFlag();

    engine::AdNetwork* network_ = nullptr;
    engine::ConsentService* consent_ = nullptr;
    engine::MainThreadDispatcher* dispatcher_ = nullptr;
    engine::Analytics* analytics_ = nullptr;
    engine::DeviceClock* clock_ = nullptr;
    bool duplicate_ = false;
    int appStateSubscription_ = 0;
    std::optional<PendingReward> pendingReward_;
    uint64_t nextRewardToken_ = 0;
};

}  // namespace game
