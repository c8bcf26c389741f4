#pragma once
// UnlockOnVideo: a counter of rewarded videos towards unlocking an extra mode. Each watched video
// moves "TotalVideoHuntingMode" on by one (it keeps counting past the target); on reaching
// `TotalVideoHuntingMode` it stores "HuntingMode" = 1 and refreshes the selection screen's mode
// buttons when that screen is up. With no video it shows its popup with "Please try again later.".
// Its sounds play only while the stored "sound" is 0.
//
// Lifecycle: a component of a menu panel; the video callbacks hold a Ref to it.
#include <boost/describe/class.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"
#include "platform/ui/text.hpp"

namespace game {

class UnlockOnVideo : public engine::Component {
  public:
    engine::Ref<engine::Text> HuntingModeText;
    int TotalVideoHuntingMode = 3;
    engine::Ref<engine::Image> videoWatchedPopup;
    engine::Ref<engine::Image> Heading;
    engine::Ref<engine::Text> videoWatchedText;
    engine::Asset<engine::Sprite> videoNotAvailble;
    engine::Asset<engine::AudioClip> ButonClick;
    engine::Asset<engine::AudioClip> ErrorClip;

    void UnlockMode_1();
    void ButtonClickSound();
    void PlayAudioClip(const engine::Asset<engine::AudioClip>& Clip);

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(UnlockOnVideo, (),
                         (HuntingModeText, TotalVideoHuntingMode, videoWatchedPopup, Heading,
                          videoWatchedText, videoNotAvailble, ButonClick, ErrorClip, UnlockMode_1,
                          ButtonClickSound),
                         (), ())

  private:
    void ShowLabel(int watched);
    void ShowVideoNotAvailable();
};

}  // namespace game
