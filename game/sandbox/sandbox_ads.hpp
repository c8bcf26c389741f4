#pragma once
// SandboxAds: the ad panel of the sandbox room, so the ads can be seen before the scene chain
// exists. Its buttons show an interstitial, watch a rewarded video that pays `rewardCoins` into
// the scene's wallet (or shows `notAvailable` for two seconds when no video is ready), and show
// or hide the large banner.
// Lifecycle: a component in the sandbox scene; it talks to the kept-across-loads AdManager.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace game {

class SandboxAds : public engine::Component {
  public:
    int rewardCoins = 100;
    std::string interstitialPlacement = "sandbox";
    std::string rewardedPlacement = "SandboxCoins_Reward";
    engine::Ref<engine::SceneObject> notAvailable;  // "Video Not Available"
    engine::Ref<engine::Text> bannerLabel;          // the banner button's caption

    void ShowInterstitial();
    void WatchRewarded();
    void ToggleBanner();
    bool LargeBannerShown() const { return largeBanner_; }

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(SandboxAds, (),
                         (rewardCoins, interstitialPlacement, rewardedPlacement, notAvailable,
                          bannerLabel, ShowInterstitial, WatchRewarded, ToggleBanner),
                         (), ())

  private:
    void SetBannerCaption();
    bool largeBanner_ = false;
};

}  // namespace game
