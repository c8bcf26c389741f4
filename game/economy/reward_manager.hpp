#pragma once
// RewardManager: the shared popups of a level's reward pickups and their video request. The offer
// popup (GetReward_Popup: the pickup's text and picture, the countdown line, watch and cancel),
// the not-available popup, the after-reward popup and the LoadingAd panel shown while a video is
// being asked for.
//
// CallRewardedAd shows LoadingAd, waits 1 s, closes the offer and asks for the video: watched, the
// reward runs and LoadingAd goes; not available, the not-available popup shows and LoadingAd goes.
// A video that ends without its reward (closed early, or it failed to show) answers neither way:
// LoadingAd goes then too, as soon as the ad manager holds no reward for it, and the pickup stays
// to be tried again. While a request is under way a second one is refused (a second tap of the
// watch button, or the countdown's end after it).
//
// The countdown line reads "Showing Ad In 2", "Showing Ad In 1", then "Showing Ad"; the optional
// `TimerFill` image empties with the countdown.
//
// Lifecycle: a singleton component of the level scene (first wins: a second one destroys its own
// object). The request is a routine of its object and holds the pickup's grant, which reaches the
// pickup through a Ref.
#include <functional>
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"
#include "platform/ui/text.hpp"

namespace game {

class RewardManager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> GetReward_Popup;
    engine::Ref<engine::SceneObject> VideoNotAvailable_Popup;
    engine::Ref<engine::SceneObject> PostReward_Popup;
    engine::Ref<engine::SceneObject> LoadingAd;
    engine::Ref<engine::Button> b_WatchVideo;
    engine::Ref<engine::Button> b_Cancle;
    engine::Ref<engine::Text> PostRewardtext;
    engine::Ref<engine::Text> popuptxt;
    engine::Ref<engine::Image> ItemIcon;
    engine::Ref<engine::Text> TimerTxt;
    engine::Ref<engine::Image> TimerFill;  // optional: empties with the countdown
    static inline engine::StaticInstance<RewardManager> Instance;

    void CallRewardedAd(std::function<void()> reward, const std::string& placement);
    void SetDetail(const std::string& statment, const engine::Asset<engine::Sprite>& icon);
    void Subscribe();
    void unSubscribe();
    void UpdateTimerText(float t);
    void TimerEnded();

    // A video request is under way.
    bool Requesting() const { return requesting_; }

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(RewardManager, (),
                         (GetReward_Popup, VideoNotAvailable_Popup, PostReward_Popup, LoadingAd,
                          b_WatchVideo, b_Cancle, PostRewardtext, popuptxt, ItemIcon, TimerTxt,
                          TimerFill),
                         (), ())

  private:
    engine::Routine RequestVideo(std::function<void()> reward, std::string placement);

    bool requesting_ = false;
};

}  // namespace game
