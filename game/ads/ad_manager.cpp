#include "game/ads/ad_manager.hpp"

#include <algorithm>

#include "game/ads/watch_video.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/analytics.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AdManager);

void AdManager::OnCreate() {
    if (Instance && Instance != this && !Instance->IsDestroying()) {
        GetWorld().Destroy(Object());
        return;
    }
    Instance = this;
    GetWorld().KeepAcrossLoads(Object().Root());
}

void AdManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int AdManager::CountRequests(const std::string& request) const {
    return static_cast<int>(std::count(requests.begin(), requests.end(), request));
}

void AdManager::ShowInterstitial(const std::string& placement) {
    requests.push_back("ShowInterstitial " + placement);
    GetWorld().GetLog().Info("[AdManager] Interstitial not ready.");
}

void AdManager::ShowRewarded(const std::string& placement, std::function<void()> onRewardEarned) {
    requests.push_back("ShowRewarded " + placement);
    if (!rewardedReady) {
        GetWorld().GetLog().Info("[AdManager] Rewarded not ready.");
        WatchVideo::VideoNotWatched();
        return;
    }
    StartRoutine(DeliverReward(placement, std::move(onRewardEarned)));
}

engine::Routine AdManager::DeliverReward(std::string placement,
                                         std::function<void()> onRewardEarned) {
    co_await engine::NextFrame();
    try {
        auto& prefs = GetWorld().Prefs();
        const std::string event = placement + "_M" +
                                  std::to_string(prefs.GetInt(keys::SelectedMode, 0) + 1) + "_L" +
                                  std::to_string(prefs.GetInt(keys::SelectedLevels, 0) + 1);
        GetWorld().Get<engine::Analytics>().LogEvent(event);
        if (onRewardEarned) onRewardEarned();
        WatchVideo::VideoWatched();
    } catch (const std::exception& e) {
        GetWorld().GetLog().Error("[AdManager] Reward callback crash: {}", e.what());
    }
}

void AdManager::ShowLargeBanner() {
    requests.push_back("ShowLargeBanner");
}
void AdManager::HideLargeBanner() {
    requests.push_back("HideLargeBanner");
}
void AdManager::ShowSmallBanner() {
    requests.push_back("ShowSmallBanner");
}
void AdManager::HideSmallBanner() {
    requests.push_back("HideSmallBanner");
}
void AdManager::ShowAppOpenIfAvailable(const std::string& placement) {
    requests.push_back("ShowAppOpenIfAvailable " + placement);
}

}  // namespace game
