#pragma once
// AdManager: the one component through which the game shows ads. This is the offline stand-in
// the game runs on until the ad network is wired in: it has the operations and the single-
// instance rule of the real manager, but holds no ads, so every show request takes its
// "not ready" path (an interstitial is skipped with its log line; a rewarded request runs the
// caller's not-watched callback at once).
//
// Test hook: with `rewardedReady` set, a rewarded request counts as a video that is watched to
// the end; the reward is delivered on the next frame (analytics event, then the watched
// callback), the way the network reports it later on the main thread.
//
// Every request is also written to `requests` ("ShowInterstitial level_up", "ShowLargeBanner"),
// so tests can see which call sites asked for what.
//
// Lifecycle: created in the first scene and kept across scene loads; a later duplicate destroys
// its own scene object. The static Instance points at the live manager and is cleared when it is
// destroyed.
#include <functional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/static_instance.hpp"

namespace game {

class AdManager : public engine::Component {
  public:
    static inline engine::StaticInstance<AdManager> Instance;

    void ShowInterstitial(const std::string& placement);
    // Called only by WatchVideo.
    void ShowRewarded(const std::string& placement, std::function<void()> onRewardEarned);
    void ShowLargeBanner();
    void HideLargeBanner();
    void ShowSmallBanner();
    void HideSmallBanner();
    void ShowAppOpenIfAvailable(const std::string& placement);

    // Test hook and journal (see the top of this file); not authored.
    bool rewardedReady = false;
    std::vector<std::string> requests;
    int CountRequests(const std::string& request) const;

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(AdManager, (), (), (), ())

  private:
    engine::Routine DeliverReward(std::string placement, std::function<void()> onRewardEarned);
};

}  // namespace game
