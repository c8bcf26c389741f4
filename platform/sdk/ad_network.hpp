#pragma once
// AdNetwork: the simulated mobile ad network that the game's ad manager talks to, with the
// operations of a device ad SDK: start-up with a status per adapter, the ad inspector, banners
// (create with an ad unit id, a size and a position; load; show; hide; destroy) and the three
// full-screen formats, interstitial, rewarded and app-open (load with a result or an error,
// can-show, show, reward earned, destroy) with their opened, closed, failed-to-show, impression
// and paid events.
//
// Outcomes come from AdNetworkSettings and a seed: whether a load fills (always, never, a rate),
// load latency, show failures, early closes by the viewer, watch time and time to reward. Every
// time of the network counts on the World's unscaled frame clock, so a run stepped at a fixed
// frame time repeats exactly under a seed, and an ad shown while the time scale is 0 still ends.
//
// Threads, as on a device. Call the network from the main thread. Load completions, ad events and
// rewards are delivered on the network's callback thread; event handlers may be attached from any
// thread. Initialisation and the ad inspector complete on the main thread, through the
// MainThreadDispatcher, at the start of the next frame. The network works through its timeline
// at the end of each frame (EndOfFrame phase): what fell due in the frame goes to the callback
// thread, and with `waitForCallbacks` (the default) the frame waits until all of it has run, so
// whatever the handlers hand to the dispatcher runs at the start of the next frame.
//
// On screen: the network keeps the AdDisplay up to date (banners at their places, the shown
// full-screen ad with its countdown). Headless (`autoClose`) it closes a shown ad itself after
// its watch time; in the window the player closes it with the overlay's close button.
//
// Lifecycle: a Service of the World (world.Get<engine::AdNetwork>()). It makes the dispatcher,
// the display and the reachability service first, so they outlive it. Ad and banner handles are
// shared by the game and may outlive the network; their calls then do nothing. At the World's
// end (StopThreads, before any service is destroyed) the network drops what its callback thread
// has not yet run and joins the thread, so no handler still runs while the services it uses
// (the device clock, analytics, the dispatcher) go.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.hpp"
#include "platform/sdk/ad_types.hpp"

namespace engine {

class World;

namespace detail {
class AdNetworkCore;
}

struct AdNetworkSettings {
    enum class Fill { Always, Never, Rate };
    Fill fill = Fill::Always;
    double fillRate = 1.0;           // with Fill::Rate: the chance that a load finds an ad
    double loadLatency = 0.5;        // seconds from a load (or a banner load) to its result
    double loadLatencyJitter = 0.0;  // plus up to this much, drawn per load
    double initLatency = 0.25;       // seconds from Initialize to its completion
    bool initFails = false;          // Initialize completes without a status
    double showFailureRate = 0.0;    // the chance that a show fails
    double earlyCloseRate = 0.0;     // the chance that the viewer closes a shown ad early ...
    double earlyCloseAfter = 1.0;    // ... after this many seconds (before any reward)
    double watchTime = 5.0;          // seconds until a full-screen ad may be closed
    double timeToReward = 5.0;       // seconds of a rewarded video until the reward is earned
    double adLifetime = 3600.0;      // seconds after its load that an ad can still be shown
    bool autoClose = true;           // the network closes a shown ad at its watch time
    bool waitForCallbacks = true;    // a frame ends only when its callbacks have run
    uint64_t seed = 1;

    // The --ads presets: every load fills; no load fills; some fill, late, and shows go wrong.
    static AdNetworkSettings Filled();
    static AdNetworkSettings NoFill();
    static AdNetworkSettings Flaky();
    // "fill", "none" or "flaky"; none for another word.
    static std::optional<AdNetworkSettings> FromName(std::string_view name);
};

// The handlers of a full-screen ad. They run on the network's callback thread.
struct FullScreenAdEvents {
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
    std::function<void()> onAdImpressionRecorded;
    std::function<void(const AdValue&)> onAdPaid;
};

// A loaded interstitial, rewarded or app-open ad. It shows once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    FullScreenAd(std::weak_ptr<detail::AdNetworkCore> network, AdFormat format, std::string unitId,
                 double loadedAt);
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat Format() const { return format_; }
    const std::string& AdUnitId() const { return unitId_; }

    // Main thread. Loaded, not yet shown, not destroyed and not expired.
    bool CanShowAd() const;
    // Main thread. A show that cannot happen reports failed-to-show.
    void Show();
    void Show(std::function<void(const Reward&)> onUserEarnedReward);  // rewarded
    void Destroy();
    bool WasShown() const { return shown_; }
    bool IsDestroyed() const { return destroyed_; }

    // Any thread.
    void SetEvents(FullScreenAdEvents events);
    FullScreenAdEvents Events() const;

  private:
    friend class detail::AdNetworkCore;
    std::weak_ptr<detail::AdNetworkCore> network_;
    AdFormat format_;
    std::string unitId_;
    double loadedAt_;
    bool shown_ = false;
    bool destroyed_ = false;
    mutable std::mutex mutex_;
    FullScreenAdEvents events_;
};

// A banner. It is displayed once it has loaded, unless it was hidden. Main thread only.
class BannerAd {
  public:
    BannerAd(std::weak_ptr<detail::AdNetworkCore> network, std::string unitId, AdSize size,
             BannerPosition position);
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    const std::string& AdUnitId() const { return unitId_; }
    AdSize Size() const { return size_; }
    BannerPosition Position() const { return position_; }

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    bool IsLoaded() const { return loaded_; }
    bool IsHidden() const { return hidden_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsDisplayed() const { return loaded_ && !hidden_ && !destroyed_; }

  private:
    friend class detail::AdNetworkCore;
    std::weak_ptr<detail::AdNetworkCore> network_;
    std::string unitId_;
    AdSize size_;
    BannerPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::optional<double> loadDue_;
    bool loadFills_ = false;
};

class AdNetwork : public Service {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    // The network's published test ad unit identifiers.
    static constexpr std::string_view kTestBannerId = "hw-test/banner";
    static constexpr std::string_view kTestInterstitialId = "hw-test/interstitial";
    static constexpr std::string_view kTestRewardedId = "hw-test/rewarded";
    static constexpr std::string_view kTestAppOpenId = "hw-test/app-open";
    static bool IsTestId(std::string_view unitId);

    explicit AdNetwork(World& world);
    ~AdNetwork() override;

    // Takes effect for the requests made from now on.
    void Configure(const AdNetworkSettings& settings);
    const AdNetworkSettings& Settings() const;

    // Start-up; `onComplete` runs on the main thread with the status, or none when it failed.
    void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
    bool IsInitialized() const;
    // The debugging overlay; `onComplete` runs on the main thread with an error or none.
    void OpenAdInspector(std::function<void(std::optional<AdError>)> onComplete);

    std::shared_ptr<BannerAd> CreateBanner(std::string unitId, AdSize size,
                                           BannerPosition position);
    // Interstitial, rewarded or app-open; `onLoaded` runs on the callback thread.
    void Load(AdFormat format, std::string unitId, const AdRequest& request, LoadCallback onLoaded);

    // What the network was asked to load (banner loads included): the last kLoadsKept
    // requests, oldest first, so a long run keeps a bounded list. LoadCount counts every load of
    // a format since the network was made.
    struct LoadRecord {
        AdFormat format;
        std::string unitId;
    };
    static constexpr size_t kLoadsKept = 256;
    std::vector<LoadRecord> Loads() const;
    int LoadCount(AdFormat format) const;
    // The full-screen ad on screen, if any.
    std::shared_ptr<FullScreenAd> Showing() const;
    // The banners that are on screen now.
    std::vector<std::shared_ptr<BannerAd>> DisplayedBanners() const;

    void OnPhase(FramePhase phase) override;
    void StopThreads() override;

  private:
    std::shared_ptr<detail::AdNetworkCore> core_;
};

}  // namespace engine
