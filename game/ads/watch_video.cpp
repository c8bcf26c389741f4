#include "game/ads/watch_video.hpp"

#include "game/ads/ad_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

void WatchVideo::WatchRewardedVideo(const std::string& placement,
                                    std::function<void()> VideoWatchedCallback,
                                    std::function<void()> VideoNotWatchedCallback) {
    currentVideoWatchedCallback = std::move(VideoWatchedCallback);
    currentVideoNotWatchedCallback = std::move(VideoNotWatchedCallback);
    if (!AdManager::Instance) {
        // No ad manager in this run (a scene started on its own): no video can be ready.
        if (auto* world = engine::World::Current())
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
    if (auto fn = currentVideoWatchedCallback) fn();
}

void WatchVideo::VideoNotWatched() {
    if (auto fn = currentVideoNotWatchedCallback) fn();
}

}  // namespace game
