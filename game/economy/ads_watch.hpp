#pragma once
// AdsWatch: the rewarded-video offers of the main menu's store panel. Four counters of videos
// watched, kept in the store, each towards its own reward: 500 coins ("Get500Coin", back to 0 when
// paid), all levels ("TotalLevelsVideo"), all modes ("TotalModesVideo") and every dress and
// accessory ("UnlockAllPlayerVideo"). A watched video moves its counter on by one; when it reaches
// its authored target the reward is granted and the result popup says so. The unlock counters keep
// counting after their unlock (6/5 ...) and grant it, and the popup, again.
//
// A counter is read when its button is pressed and written when the video's reward comes, so it
// moves by one per watched video; with no video the popup says "Please try again later." and no
// counter changes. A counter at the largest number stays there.
//
// The unlock of all levels writes "CareerModeLevels" = 16, but never lowers a progress that is
// already higher; the game keeps that value inside each mode's own levels where it reads it.
// Besides their flags ("UnlockAllMode", "SurvivalMode" ...), which nothing reads, the unlocks of
// all levels and of all modes open every play mode on the selection screen (PlayerData), so the
// player gets what the store promised; the mode last chosen stays chosen.
//
// Lifecycle: a component of the menu scene; Instance names the newest one. The video callbacks
// hold a Ref to it.
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

class AdsWatch : public engine::Component {
  public:
    static inline engine::StaticInstance<AdsWatch> Instance;

    engine::Ref<engine::Image> videoWatchedPopup;
    engine::Ref<engine::Text> HeadingText;
    engine::Ref<engine::Text> videoWatchedText;
    std::string videoNotAvailble = "Video Not Available";
    std::string videoWatched = "Congratulations";
    engine::Ref<engine::Text> For500Coins, UnlockLevels, ModeVideoText, UnlockAllPlayersText;
    int TotalVideo500Coins = 3;
    int TotalVideoLevels = 5;
    int TotalVideoAllModes = 3;
    int TotalVideoAllPlayers = 5;
    engine::Asset<engine::AudioClip> WrongSound;
    engine::Asset<engine::AudioClip> SuccessClip;

    void Get500Coins();
    void GetCoins(const std::string& coinType, int rewardAmount, int totalRequired,
                  engine::Text* uiText);
    void UnlockAllLevels();
    void UnlockAllModes();
    void UnlockAllPlayersFunc();
    void ShowPopup(const std::string& message);
    void VideoNotAvailable();

    // "{0}/{1}" with the counter and its target.
    static std::string Counter(int watched, int needed);
    // The counter after one more video: one more, but never past the largest int.
    static int OneMore(int count);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(AdsWatch, (),
                         (videoWatchedPopup, HeadingText, videoWatchedText, videoNotAvailble,
                          videoWatched, For500Coins, UnlockLevels, ModeVideoText,
                          UnlockAllPlayersText, TotalVideo500Coins, TotalVideoLevels,
                          TotalVideoAllModes, TotalVideoAllPlayers, WrongSound, SuccessClip,
                          Get500Coins, UnlockAllLevels, UnlockAllModes, UnlockAllPlayersFunc,
                          ShowPopup, VideoNotAvailable),
                         (), ())

  private:
    // Plays the menu's click, reads the counter under `key`, asks for the video with `placement`
    // and, once it is watched, stores the counter one higher and calls `reached` when it reaches
    // `needed`; the label shows the counter.
    void CountVideo(bool click, std::string_view key, const char* placement, int needed,
                    engine::Text* label, void (AdsWatch::*reached)());
    // Unlocks every play mode, as the selection screen reads them.
    void OpenEveryMode();
    void GrantAllLevels();
    void GrantAllModes();
    void GrantAllPlayers();
    void Play(const engine::Asset<engine::AudioClip>& clip);
};

}  // namespace game
