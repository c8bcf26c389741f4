/*
 * Connects the ad panel's buttons to AdManager, WatchVideo and ScoreManager. `largeBanner_`
 * records whether this panel has the large banner up; it picks the caption and tells OnDestroy
 * whether there is a banner to hide.
 */
#include "game/sandbox/sandbox_ads.hpp"

#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SandboxAds);

void SandboxAds::OnCreate() {
    if (notAvailable) notAvailable->SetActive(false);
    SetBannerCaption();
}

void SandboxAds::OnDestroy() {
    // The large banner is this panel's; it does not outlive the room.
    if (largeBanner_ && AdManager::Instance) AdManager::Instance->HideLargeBanner();
}

void SandboxAds::ShowInterstitial() {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitial(interstitialPlacement);
}

void SandboxAds::WatchRewarded() {
    // The callbacks hold a weak handle and test it when they run, because the panel may be
    // destroyed before the video ends or the popup's two seconds pass.
    engine::Ref<SandboxAds> self(this);
    WatchVideo::WatchRewardedVideo(
        rewardedPlacement,
        [self] {
            SandboxAds* panel = self.Get();
            if (panel && ScoreManager::instance)
                ScoreManager::instance->AddPoints(panel->rewardCoins);
        },
        [self] {
            SandboxAds* panel = self.Get();
            if (!panel || !panel->notAvailable) return;
            panel->notAvailable->SetActive(true);
            panel->Invoke("HidePopup", 2.0f, [self] {
                if (SandboxAds* p = self.Get(); p && p->notAvailable)
                    p->notAvailable->SetActive(false);
            });
        });
}

void SandboxAds::ToggleBanner() {
    if (!AdManager::Instance) return;
    // The flag flips only once a manager is known to exist, so without one neither flag nor
    // caption changes.
    largeBanner_ = !largeBanner_;
    if (largeBanner_)
        AdManager::Instance->ShowLargeBanner();
    else
        AdManager::Instance->HideLargeBanner();
    SetBannerCaption();
}

void SandboxAds::SetBannerCaption() {
    if (engine::Text* t = bannerLabel.Get()) t->SetText(largeBanner_ ? "Hide banner" : "Banner");
}

}  // namespace game
