/*
 * Simulates an ad network inside the frame loop: loads, banners and full-screen ads run on timers
 * in unscaled world time. AdNetwork and the ad handles are thin fronts over one shared
 * AdNetworkCore, which the handles hold weakly, so a handle that outlives the network does
 * nothing. Calls record what was asked for; EndOfFrame finds what has fallen due, redraws
 * AdDisplay and then hands queued load results and ad events to the callback thread, while
 * start-up and inspector results go through the main thread dispatcher. Only an ad's event
 * handlers are guarded by a mutex, so the other calls belong on the thread that runs the frame.
 */
#include "platform/sdk/ad_network.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include <fmt/format.h>

#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/sdk/callback_thread.hpp"
#include "platform/sdk/main_thread_dispatcher.hpp"
#include "platform/sdk/network_reachability.hpp"

namespace engine {

// --- plain types -------------------------------------------------------------------------------

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app open";
    }
    // Reached only by a value that is none of the enumerators.
    return "ad";
}

std::string_view AdapterStateName(AdapterState state) {
    return state == AdapterState::Ready ? "Ready" : "NotReady";
}

AdSize AdSize::AnchoredAdaptive(int width) {
    width = std::max(width, 1);
    // Height is 15% of the width, kept within 50 to 90: a width of 320 gives 48 and so 50, 400
    // gives 60, and 728 gives 109 and so 90.
    const int height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90);
    return {Kind::AnchoredAdaptive, width, height};
}

std::string AdError::ToString() const {
    return fmt::format("Code: {}, Message: {}", code, message);
}

AdNetworkSettings AdNetworkSettings::Filled() {
    return {};
}

AdNetworkSettings AdNetworkSettings::NoFill() {
    AdNetworkSettings s;
    s.fill = Fill::Never;
    return s;
}

// Loads fill 60% of the time and take 1 to 3 seconds. A quarter of shows fail, and a quarter of
// the rest close early, which is about 19% of all shows (0.75 * 0.25).
AdNetworkSettings AdNetworkSettings::Flaky() {
    AdNetworkSettings s;
    s.fill = Fill::Rate;
    s.fillRate = 0.6;
    s.loadLatency = 1.0;
    s.loadLatencyJitter = 2.0;
    s.showFailureRate = 0.25;
    s.earlyCloseRate = 0.25;
    return s;
}

// Names match exactly, case included; an unknown or empty name gives nullopt, which the caller has
// to handle.
std::optional<AdNetworkSettings> AdNetworkSettings::FromName(std::string_view name) {
    if (name == "fill") return Filled();
    if (name == "none") return NoFill();
    if (name == "flaky") return Flaky();
    return std::nullopt;
}

bool AdNetwork::IsTestId(std::string_view unitId) {
    return unitId == kTestBannerId || unitId == kTestInterstitialId || unitId == kTestRewardedId ||
           unitId == kTestAppOpenId;
}

// --- the network's state -----------------------------------------------------------------------

namespace detail {

// Must be owned by a shared_ptr, as AdNetwork makes it: weak_from_this() supplies the weak
// pointers held by full-screen ads and by the display's close handler.
class AdNetworkCore : public std::enable_shared_from_this<AdNetworkCore> {
  public:
    explicit AdNetworkCore(World& world)
        : world(world),
          dispatcher(world.Get<MainThreadDispatcher>()),
          display(world.Get<AdDisplay>()),
          reachability(world.Get<NetworkReachability>()) {
        Configure({});
        // The dispatcher member is a reference, so its address is that of the service itself and
        // the handler does not depend on the core. The message is queued through the dispatcher
        // instead of being logged where the callback failed.
        callbacks.SetErrorHandler([d = &dispatcher](const std::string& error) {
            d->EnqueueLog(LogLevel::Error, "[AdNetwork] an ad callback failed: " + error);
        });
    }
    ~AdNetworkCore() {
        // Clears the display only when the ad on it came from here. The display must still exist
        // at this point.
        if (displaying) {
            display.fullScreen.reset();
            display.onClose = nullptr;
        }
    }

    // Reseeding restarts the random sequence, so the same settings and the same calls repeat the
    // same outcomes. Loads already pending keep their result and due time, but adLifetime is read
    // at each check and so applies at once to ads loaded earlier.
    void Configure(const AdNetworkSettings& s) {
        settings = s;
        random.Seed(s.seed);
    }

    double Now() const { return world.GetTime().unscaledTime; }

    // A chance of 0 or less, or of 1 or more, is settled without a draw and leaves the random
    // sequence where it was.
    bool Chance(double p) {
        if (p <= 0.0) return false;
        if (p >= 1.0) return true;
        return random.Value() < p;
    }

    // Seconds until a load is answered. With a latency of 1.0 and a jitter of 2.0, a draw of 0.5
    // gives 2.0 seconds. A negative latency counts as 0, and no number is drawn without jitter.
    double Latency() {
        double l = std::max(0.0, settings.loadLatency);
        if (settings.loadLatencyJitter > 0.0) l += random.Value() * settings.loadLatencyJitter;
        return l;
    }

    // The error of a load that is asked for now, or none when it will fill.
    std::optional<AdError> LoadOutcome(std::string_view unitId) {
        // An empty id is reported before a missing connection, and both before the fill setting,
        // so neither of them uses up a random draw.
        if (unitId.empty()) return AdError{ad_error::kInvalidRequest, "Invalid ad unit id."};
        if (!reachability.Reachable())
            return AdError{ad_error::kNetwork, "Network error: no internet connection."};
        bool fills = true;
        switch (settings.fill) {
            case AdNetworkSettings::Fill::Always:
                break;
            case AdNetworkSettings::Fill::Never:
                fills = false;
                break;
            case AdNetworkSettings::Fill::Rate:
                fills = Chance(settings.fillRate);
                break;
        }
        if (!fills) return AdError{ad_error::kNoFill, "No fill."};
        return std::nullopt;
    }

    // Each call gets its own answer, at the first end of frame at or after its due time, even when
    // the latency is 0.
    void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
        inits.push_back({Now() + std::max(0.0, settings.initLatency), std::move(onComplete)});
    }

    void OpenAdInspector(std::function<void(std::optional<AdError>)> onComplete) {
        inspectors.push_back(std::move(onComplete));
    }

    void Record(AdFormat format, const std::string& unitId) {
        ++loadCounts[static_cast<size_t>(format)];
        // Drops the oldest record before adding one, so the log never grows past kLoadsKept, while
        // the counts above go on rising.
        if (loadRecords.size() == AdNetwork::kLoadsKept) loadRecords.pop_front();
        loadRecords.push_back({format, unitId});
    }

    void Load(AdFormat format, std::string unitId, AdNetwork::LoadCallback onLoaded) {
        // Comes before unitId is moved into the pending load below. Loads that will fail are
        // recorded too.
        Record(format, unitId);
        PendingLoad load;
        // The outcome is fixed when the load is asked for: losing the connection during the
        // latency does not change it. It is also drawn before the latency, an order that the
        // results for a given seed depend on.
        load.error = LoadOutcome(unitId);
        load.due = Now() + Latency();
        load.format = format;
        load.unitId = std::move(unitId);
        load.onLoaded = std::move(onLoaded);
        loads.push_back(std::move(load));
    }

    // A banner holds a single pending load, so asking again before it is due replaces both its
    // outcome and its due time, though both requests are recorded.
    void LoadBanner(BannerAd& banner) {
        Record(AdFormat::Banner, banner.unitId_);
        banner.loadFills_ = !LoadOutcome(banner.unitId_).has_value();
        banner.loadDue_ = Now() + Latency();
    }

    // --- full-screen ads ---

    std::optional<AdError> ShowRefusal(const FullScreenAd& ad) const {
        // The order picks the error when several apply: showing the ad that is already on screen
        // reports kAlreadyShown, not kAnotherAdShowing.
        if (ad.destroyed_) return AdError{ad_error::kNotReady, "The ad was destroyed."};
        if (ad.shown_) return AdError{ad_error::kAlreadyShown, "The ad has already been shown."};
        if (Now() - ad.loadedAt_ > settings.adLifetime)
            return AdError{ad_error::kExpired, "The ad has expired."};
        if (showing)
            return AdError{ad_error::kAnotherAdShowing, "Another full-screen ad is showing."};
        return std::nullopt;
    }

    // Leaves out whether another full-screen ad is up, so Show can still refuse an ad that passes
    // here.
    bool CanShow(const FullScreenAd& ad) const {
        return !ad.destroyed_ && !ad.shown_ && Now() - ad.loadedAt_ <= settings.adLifetime;
    }

    void Show(const std::shared_ptr<FullScreenAd>& ad,
              std::function<void(const Reward&)> onReward) {
        // A refusal does not mark the ad as shown, so one turned away because another ad was up
        // can be shown later while it has not expired.
        if (std::optional<AdError> refusal = ShowRefusal(*ad)) {
            Fail(ad, *refusal);
            return;
        }
        // Set before the failure draw: an ad that fails to show is used up and cannot be tried
        // again.
        ad->shown_ = true;
        const bool fails = Chance(settings.showFailureRate);
        // Drawn even when the show is about to fail, so the early-close draw is part of the random
        // sequence either way.
        const bool closesEarly = Chance(settings.earlyCloseRate);
        if (fails) {
            Fail(ad, AdError{ad_error::kShowFailed, "The ad failed to show."});
            return;
        }
        Showing s;
        s.ad = ad;
        s.start = Now();
        const bool rewarded = ad->format_ == AdFormat::Rewarded;
        // A rewarded ad cannot be closed by the player before its reward is due: with a watch time
        // of 5 and a reward at 8 seconds, the close button waits until 8.
        const double watch =
            rewarded ? std::max(settings.watchTime, settings.timeToReward) : settings.watchTime;
        s.closableAt = s.start + std::max(0.0, watch);
        if (rewarded) {
            s.rewardAt = s.start + std::max(0.0, settings.timeToReward);
            s.onReward = std::move(onReward);
        }
        if (closesEarly) {
            // The viewer leaves before the end, and before any reward.
            const double end = rewarded ? settings.timeToReward : watch;
            // Kept at least a millisecond short of the end where there is room for it: with a
            // reward at 8 seconds, an earlyCloseAfter of 10 becomes 7.999. The inner max keeps the
            // upper bound from falling below 0, which std::clamp requires.
            s.closeAt =
                s.start + std::clamp(settings.earlyCloseAfter, 0.0, std::max(0.0, end - 0.001));
        } else if (settings.autoClose)
            s.closeAt = s.closableAt;
        // With neither an early close nor autoClose, closeAt is still empty here and the ad stays
        // up until the player closes it.
        showing = std::move(s);
        Send(ad, [](const FullScreenAdEvents& e) {
            if (e.onAdFullScreenContentOpened) e.onAdFullScreenContentOpened();
        });
        Send(ad, [](const FullScreenAdEvents& e) {
            if (e.onAdImpressionRecorded) e.onAdImpressionRecorded();
        });
        const AdValue value{random.Range(1000, 50000), "USD"};
        Send(ad, [value](const FullScreenAdEvents& e) {
            if (e.onAdPaid) e.onAdPaid(value);
        });
        // Puts the ad on the display at once; the events queued above wait for the end of the
        // frame.
        UpdateDisplay();
    }

    void Fail(const std::shared_ptr<FullScreenAd>& ad, AdError error) {
        Send(ad, [error](const FullScreenAdEvents& e) {
            if (e.onAdFullScreenContentFailed) e.onAdFullScreenContentFailed(error);
        });
    }

    // Queues an event of `ad` for the callback thread; the handlers are read when it runs, so
    // handlers attached by the load callback just before are seen.
    template <class F>
    void Send(const std::shared_ptr<FullScreenAd>& ad, F call) {
        // The task holds a shared pointer, so the ad lives until its event has run even if the
        // game has dropped it.
        outgoing.push_back([ad, call] { call(ad->Events()); });
    }

    // The player pressed the overlay's close button.
    void PlayerClosed() {
        // Only notes the time. EndOfFrame then ends the ad and sends the closed event, and until
        // that point a new ad is still refused. UpdateDisplay is not called here because it can
        // assign onClose, the very function that is running.
        if (showing && Now() >= showing->closableAt) showing->closeAt = Now();
    }

    // --- the frame ---

    void EndOfFrame() {
        const double now = Now();
        // Answered before the pending starts are looked at, so an inspector opened in the frame in
        // which the first start completes still gets kNotReady.
        for (auto& cb : std::exchange(inspectors, {})) {
            std::optional<AdError> error;
            if (!initialized)
                error = AdError{ad_error::kNotReady, "The ad inspector needs a started SDK."};
            dispatcher.Enqueue([cb = std::move(cb), error] {
                if (cb) cb(error);
            });
        }
        for (size_t i = 0; i < inits.size();) {
            if (inits[i].due > now) {
                ++i;
                continue;
            }
            // Stays empty when the start is set to fail. Being offline is not a failure: the start
            // completes and the adapter reports NotReady.
            std::optional<InitializationStatus> status;
            if (!settings.initFails) {
                status.emplace();
                status->adapters["HearthwickSimulatedNetwork"] = {
                    reachability.Reachable() ? AdapterState::Ready : AdapterState::NotReady,
                    reachability.Reachable() ? "Ready." : "No internet connection."};
                initialized = true;
            }
            dispatcher.Enqueue([cb = std::move(inits[i].onComplete), status] {
                if (cb) cb(status);
            });
            // The next entry moves into slot i, so i is not advanced.
            inits.erase(inits.begin() + static_cast<long>(i));
        }
        // Due loads are answered in the order they were asked for, not by due time: if A is due at
        // 1.9 and B at 1.2, a frame at 2.0 queues A first.
        for (size_t i = 0; i < loads.size();) {
            if (loads[i].due > now) {
                ++i;
                continue;
            }
            PendingLoad load = std::move(loads[i]);
            loads.erase(loads.begin() + static_cast<long>(i));
            if (load.error) {
                outgoing.push_back([cb = std::move(load.onLoaded), error = *load.error] {
                    if (cb) cb(nullptr, error);
                });
            } else {
                // The ad's lifetime counts from this frame's time, not from the moment it was
                // asked for or fell due.
                auto ad =
                    std::make_shared<FullScreenAd>(weak_from_this(), load.format, load.unitId, now);
                outgoing.push_back([cb = std::move(load.onLoaded), ad] {
                    if (cb) cb(ad, std::nullopt);
                });
            }
        }
        // Dropped and destroyed banners go first, because the next loop uses lock() without a null
        // check.
        std::erase_if(banners, [](const std::weak_ptr<BannerAd>& b) {
            auto p = b.lock();
            return !p || p->destroyed_;
        });
        for (auto& weak : banners) {
            auto b = weak.lock();
            if (b->loadDue_ && *b->loadDue_ <= now) {
                b->loadDue_.reset();
                // A load without fill only ends the wait; loaded_ keeps what an earlier load set.
                if (b->loadFills_) b->loaded_ = true;
            }
        }
        if (showing) {
            // An early close that fell due in the same frame as the reward still comes first.
            const bool closesFirst = showing->closeAt && now >= *showing->closeAt &&
                                     showing->rewardAt && *showing->closeAt < *showing->rewardAt;
            if (closesFirst) showing->rewardAt.reset();
            if (showing->rewardAt && now >= *showing->rewardAt && showing->onReward) {
                outgoing.push_back([cb = std::move(showing->onReward)] { cb(Reward{}); });
                // A moved-from std::function has an unspecified value, so it is cleared
                // explicitly. Clearing rewardAt as well makes the display show 0 seconds to the
                // reward.
                showing->onReward = nullptr;
                showing->rewardAt.reset();
            }
            if (showing->closeAt && now >= *showing->closeAt) {
                // Copied first, since the reset lets go of the ad that the closed event needs.
                auto ad = showing->ad;
                showing.reset();
                Send(ad, [](const FullScreenAdEvents& e) {
                    if (e.onAdFullScreenContentClosed) e.onAdFullScreenContentClosed();
                });
            }
        }
        UpdateDisplay();
        // Runs last so that everything queued since the previous frame's end goes out together.
        // The queue is emptied by the exchange before the first task is posted.
        for (auto& task : std::exchange(outgoing, {}))
            callbacks.Post(std::move(task));
        // Holds the frame here until WaitIdle returns, so the next frame does not begin before
        // that.
        if (settings.waitForCallbacks) callbacks.WaitIdle();
    }

    // Rebuilds the banner list from scratch and brings the full-screen view up to date. Called
    // whenever a banner or ad changes and at every end of frame, which keeps the countdown moving.
    void UpdateDisplay() {
        const glm::vec2 screen = world.Get<Screen>().Size();
        // Points to pixels: a phone-like density from the shorter side of the screen.
        const float density = std::max(1.0f, std::min(screen.x, screen.y) / 480.0f);
        display.banners.clear();
        for (auto& weak : banners) {
            auto b = weak.lock();
            if (!b || !b->IsDisplayed()) continue;
            BannerView v;
            const char* kind = b->size_.kind == AdSize::Kind::MediumRectangle ? "medium rectangle"
                               : b->size_.kind == AdSize::Kind::AnchoredAdaptive ? "adaptive banner"
                                                                                 : "banner";
            v.label =
                fmt::format("{}: {}", AdNetwork::IsTestId(b->unitId_) ? "Test ad" : "Ad", kind);
            v.size = {std::min(screen.x, b->size_.width * density),
                      std::min(screen.y, b->size_.height * density)};
            v.position = Place(b->position_, v.size, screen);
            display.banners.push_back(std::move(v));
        }
        // A closed ad leaves the screen at once, though its closed event waits for the frame's end.
        if (!showing || (showing->closeAt && *showing->closeAt <= Now())) {
            // Without this flag, every update with no ad showing would wipe a full-screen view
            // that something else had put on the display.
            if (displaying) {
                display.fullScreen.reset();
                display.onClose = nullptr;
                displaying = false;
            }
            return;
        }
        const AdFormat f = showing->ad->format_;
        FullScreenAdView view;
        view.label = f == AdFormat::Rewarded  ? "Rewarded video"
                     : f == AdFormat::AppOpen ? "App open"
                                              : "Interstitial";
        view.secondsLeft = static_cast<float>(std::max(0.0, showing->closableAt - Now()));
        view.closable = Now() >= showing->closableAt;
        view.unitId = showing->ad->unitId_;
        if (f == AdFormat::Rewarded)
            view.rewardSecondsLeft =
                showing->rewardAt ? static_cast<float>(std::max(0.0, *showing->rewardAt - Now()))
                                  : 0.0f;
        display.fullScreen = view;
        displaying = true;
        // Held weakly, so a handler left on the display neither keeps the core alive nor calls
        // into one that is gone.
        display.onClose = [weak = weak_from_this()] {
            if (auto core = weak.lock()) core->PlayerClosed();
        };
    }

    // Gives the bottom-left corner with y pointing up, so the top edge is the screen height less
    // the banner's. A 720 by 112.5 banner on a 1080 by 1920 screen lands at (180, 1807.5) for Top.
    static glm::vec2 Place(BannerPosition p, glm::vec2 size, glm::vec2 screen) {
        const float left = 0.0f, centreX = (screen.x - size.x) * 0.5f, right = screen.x - size.x;
        const float bottom = 0.0f, centreY = (screen.y - size.y) * 0.5f, top = screen.y - size.y;
        switch (p) {
            case BannerPosition::Top:
                return {centreX, top};
            case BannerPosition::Bottom:
                return {centreX, bottom};
            case BannerPosition::TopLeft:
                return {left, top};
            case BannerPosition::TopRight:
                return {right, top};
            case BannerPosition::BottomLeft:
                return {left, bottom};
            case BannerPosition::BottomRight:
                return {right, bottom};
            case BannerPosition::Center:
                return {centreX, centreY};
        }
        return {centreX, top};
    }

    struct PendingInit {
        double due;
        std::function<void(std::optional<InitializationStatus>)> onComplete;
    };
    struct PendingLoad {
        double due = 0.0;
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        AdNetwork::LoadCallback onLoaded;
        std::optional<AdError> error;
    };
    // The full-screen ad that is up, with its times as absolute world times. An empty closeAt
    // means no close is planned yet; an empty rewardAt means there is no reward or that it has
    // been dealt with.
    struct Showing {
        std::shared_ptr<FullScreenAd> ad;
        double start = 0.0;
        double closableAt = 0.0;
        std::optional<double> closeAt;
        std::optional<double> rewardAt;
        std::function<void(const Reward&)> onReward;
    };

    World& world;
    MainThreadDispatcher& dispatcher;
    AdDisplay& display;
    NetworkReachability& reachability;
    AdNetworkSettings settings;
    Random random;
    bool initialized = false;
    bool displaying = false;  // the display's full-screen ad is ours
    std::vector<PendingInit> inits;
    std::vector<std::function<void(std::optional<AdError>)>> inspectors;
    std::vector<PendingLoad> loads;
    std::optional<Showing> showing;
    // Weak, so that a banner whose owner lets go of it leaves the screen at the next update.
    std::vector<std::weak_ptr<BannerAd>> banners;
    std::deque<AdNetwork::LoadRecord> loadRecords;  // the last kLoadsKept
    // Indexed by the format's value, so AppOpen has to remain the largest enumerator.
    std::array<int, static_cast<size_t>(AdFormat::AppOpen) + 1> loadCounts{};  // every load
    std::vector<std::function<void()>> outgoing;
    CallbackThread callbacks;  // last: joined first, before the state its tasks may read
};

}  // namespace detail

// --- handles -----------------------------------------------------------------------------------

FullScreenAd::FullScreenAd(std::weak_ptr<detail::AdNetworkCore> network, AdFormat format,
                           std::string unitId, double loadedAt)
    : network_(std::move(network)),
      format_(format),
      unitId_(std::move(unitId)),
      loadedAt_(loadedAt) {}

// False once the network is gone.
bool FullScreenAd::CanShowAd() const {
    auto core = network_.lock();
    return core && core->CanShow(*this);
}

void FullScreenAd::Show() {
    Show(nullptr);
}

// The ad must be owned by a shared_ptr, as the ads made in EndOfFrame are, or shared_from_this()
// throws. If the network is gone nothing happens, not even a failure event.
void FullScreenAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    auto core = network_.lock();
    if (!core) return;
    core->Show(shared_from_this(), std::move(onUserEarnedReward));
}

// Only bars later shows: an ad already on screen runs on until it closes and still sends its
// events.
void FullScreenAd::Destroy() {
    destroyed_ = true;
}

void FullScreenAd::SetEvents(FullScreenAdEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

// Returns a copy, so a handler runs without the mutex held and may itself call SetEvents.
FullScreenAdEvents FullScreenAd::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

BannerAd::BannerAd(std::weak_ptr<detail::AdNetworkCore> network, std::string unitId, AdSize size,
                   BannerPosition position)
    : network_(std::move(network)), unitId_(std::move(unitId)), size_(size), position_(position) {}

// The request's contents are not used. Has no effect on a destroyed banner.
void BannerAd::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    if (auto core = network_.lock()) {
        core->LoadBanner(*this);
        core->UpdateDisplay();
    }
}

void BannerAd::Show() {
    hidden_ = false;
    if (auto core = network_.lock()) core->UpdateDisplay();
}

void BannerAd::Hide() {
    hidden_ = true;
    if (auto core = network_.lock()) core->UpdateDisplay();
}

// Final, as nothing clears destroyed_. A pending load is dropped with it, and the core removes the
// banner from its list at the next end of frame.
void BannerAd::Destroy() {
    destroyed_ = true;
    loadDue_.reset();
    if (auto core = network_.lock()) core->UpdateDisplay();
}

// --- the service -------------------------------------------------------------------------------

AdNetwork::AdNetwork(World& world) : core_(std::make_shared<detail::AdNetworkCore>(world)) {}

AdNetwork::~AdNetwork() = default;

void AdNetwork::Configure(const AdNetworkSettings& settings) {
    core_->Configure(settings);
}

// Refers to the core's own settings, so the values seen through it change with the next Configure.
const AdNetworkSettings& AdNetwork::Settings() const {
    return core_->settings;
}

void AdNetwork::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
    core_->Initialize(std::move(onComplete));
}

bool AdNetwork::IsInitialized() const {
    return core_->initialized;
}

void AdNetwork::OpenAdInspector(std::function<void(std::optional<AdError>)> onComplete) {
    core_->OpenAdInspector(std::move(onComplete));
}

// The caller holds the only owning pointer and must keep it for as long as the banner is wanted.
// Nothing is requested until LoadAd.
std::shared_ptr<BannerAd> AdNetwork::CreateBanner(std::string unitId, AdSize size,
                                                  BannerPosition position) {
    auto banner = std::make_shared<BannerAd>(core_, std::move(unitId), size, position);
    core_->banners.push_back(banner);
    return banner;
}

void AdNetwork::Load(AdFormat format, std::string unitId, const AdRequest&, LoadCallback onLoaded) {
    core_->Load(format, std::move(unitId), std::move(onLoaded));
}

std::vector<AdNetwork::LoadRecord> AdNetwork::Loads() const {
    return {core_->loadRecords.begin(), core_->loadRecords.end()};
}

// Counts requests since the network was made, banners and failed loads included, not ads that
// filled.
int AdNetwork::LoadCount(AdFormat format) const {
    return core_->loadCounts[static_cast<size_t>(format)];
}

// Still returns an ad that the player has just closed, until the end of that frame.
std::shared_ptr<FullScreenAd> AdNetwork::Showing() const {
    return core_->showing ? core_->showing->ad : nullptr;
}

std::vector<std::shared_ptr<BannerAd>> AdNetwork::DisplayedBanners() const {
    std::vector<std::shared_ptr<BannerAd>> out;
    for (auto& weak : core_->banners)
        if (auto b = weak.lock(); b && b->IsDisplayed()) out.push_back(b);
    return out;
}

// The clockwork of the simulation: without this phase no load completes, no ad closes and no
// callback is sent.
void AdNetwork::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) core_->EndOfFrame();
}

// Stops only the callback thread. The core stays, so handles can still reach it afterwards.
void AdNetwork::StopThreads() {
    core_->callbacks.Stop();
}

}  // namespace engine
