#pragma once
// WatchVideo: the front door for every rewarded video of the game. A request remembers the
// caller's two outcome callbacks (replacing the previous request's) and asks AdManager to show
// the video. Exactly one callback runs in the normal case: the not-watched one at once, inside
// the call, when no video is ready (or no AdManager exists); the watched one later, on the main
// thread, when the reward is earned. A video closed early runs neither.
//
// Static only, no instances. The callbacks live until the next request replaces them.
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
};

}  // namespace game
