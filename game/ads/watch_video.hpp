#pragma once
// WatchVideo: the front door for every rewarded video of the game. A request remembers the
// caller's two outcome callbacks (replacing the previous request's) and asks AdManager to show
// the video. Exactly one callback runs in the normal case: the not-watched one at once, inside
// the call, when no video is ready (or no AdManager exists); the watched one later, on the main
// thread, when the reward is earned. A video closed early, or one that fails to show, runs
// neither.
//
// The callbacks belong to their request, and to the scene that made it: once a newer request has
// replaced them, or the scene that asked has ended (a scene load, or another World made current),
// VideoWatched and VideoNotWatched no longer call them, since the components they would reach are
// gone or are waiting for an answer of their own. The manager checks CurrentRequest() so that a
// reward earned by an earlier request never reaches the caller of a later one.
//
// Static only, no instances. The callbacks live until the next request replaces them.
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class WatchVideo {
  public:
    WatchVideo() = delete;

    static inline std::function<void()> currentVideoWatchedCallback;
    static inline std::function<void()> currentVideoNotWatchedCallback;

    static void WatchRewardedVideo(const std::string& placement,
                                   std::function<void()> VideoWatchedCallback,
                                   std::function<void()> VideoNotWatchedCallback);
    static void VideoWatched();
    static void VideoNotWatched();

    // The request that the stored callbacks belong to (0 before the first).
    static uint64_t CurrentRequest() { return request_; }
    // The stored callbacks may still run: their request was made in the current World, in the
    // scene that is still loaded.
    static bool CallbacksLive();

  private:
    static inline uint64_t request_ = 0;
    static inline uint64_t requestWorld_ = 0;  // the serial of the World's scene counter
    static inline uint64_t requestScene_ = 0;  // scene loads of that World before the request
};

}  // namespace game
