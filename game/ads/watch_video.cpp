#include "game/ads/watch_video.hpp"

#include <atomic>

#include "game/ads/ad_manager.hpp"
#include "platform/core/service.hpp"
#include "platform/core/world.hpp"

namespace game {

namespace {

// Counts the scene loads of one World. Its serial tells Worlds apart, even one made where an
// earlier one stood.
class SceneLoads : public engine::Service {
  public:
    explicit SceneLoads(engine::World&) : serial(++nextSerial) {}
    void OnSceneUnloaded() override { ++unloads; }

    const uint64_t serial;
    uint64_t unloads = 0;

  private:
    static inline std::atomic<uint64_t> nextSerial{0};
};

}  // namespace

bool WatchVideo::CallbacksLive() {
    engine::World* world = engine::World::Current();
    if (!world || request_ == 0) return false;
    const SceneLoads* loads = world->Find<SceneLoads>();
    return loads && loads->serial == requestWorld_ && loads->unloads == requestScene_;
}

void WatchVideo::WatchRewardedVideo(const std::string& placement,
                                    std::function<void()> VideoWatchedCallback,
                                    std::function<void()> VideoNotWatchedCallback) {
    currentVideoWatchedCallback = std::move(VideoWatchedCallback);
    currentVideoNotWatchedCallback = std::move(VideoNotWatchedCallback);
    ++request_;
    engine::World* world = engine::World::Current();
    if (world) {
        const SceneLoads& loads = world->Get<SceneLoads>();
        requestWorld_ = loads.serial;
        requestScene_ = loads.unloads;
    } else {
        requestWorld_ = 0;
    }
    if (!AdManager::Instance) {
        // No ad manager in this run (a scene started on its own): no video can be ready.
        if (world)
            world->GetLog().Warning("[WatchVideo] No AdManager; video {} not available.",
                                    placement);
        VideoNotWatched();
        return;
    }
    AdManager::Instance->ShowRewarded(placement, nullptr);
}

// The callbacks are copied before they run: a callback may start the next request, which
// replaces the stored one while it is still running.
void WatchVideo::VideoWatched() {
    if (!CallbacksLive()) return;
    if (auto fn = currentVideoWatchedCallback) fn();
}

void WatchVideo::VideoNotWatched() {
    if (!CallbacksLive()) return;
    if (auto fn = currentVideoNotWatchedCallback) fn();
}

}  // namespace game
