/*
 * Counts rewarded videos in the preference store and unlocks a mode when the count reaches the
 * target. The button handler asks for a video with two callbacks: one stores the progress and
 * updates the label, the other shows the popup for when no video could be played. The stored count
 * fills the label again at the next start.
 */
#include "game/economy/unlock_on_video.hpp"

#include <fmt/format.h>

#include "game/ads/watch_video.hpp"
#include "game/economy/ads_watch.hpp"
#include "game/flow/cl_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UnlockOnVideo);

void UnlockOnVideo::OnStart() {
    ShowLabel(GetWorld().Prefs().GetInt(keys::TotalVideoHuntingMode, 0));
}

void UnlockOnVideo::ShowLabel(int watched) {
    // The count is not capped, so with a target of 3 the label can read 4 / 3.
    if (engine::Text* t = HuntingModeText.Get())
        t->SetText(fmt::format("{0} / {1}", watched, TotalVideoHuntingMode));
}

void UnlockOnVideo::UnlockMode_1() {
    ButtonClickSound();
    // Read at the click, before the video; the reward callback counts on from this value, not from
    // what is stored when it runs.
    const int progress = GetWorld().Prefs().GetInt(keys::TotalVideoHuntingMode, 0);
    // The panel may be gone when the video ends; the callbacks then return without storing or
    // showing anything.
    const engine::Ref<UnlockOnVideo> self(this);
    WatchVideo::WatchRewardedVideo(
        "UnlockMode_Reward",
        [self, progress] {
            UnlockOnVideo* me = self.Get();
            if (!me) return;
            const int watched = AdsWatch::OneMore(progress);
            engine::PrefStore& prefs = me->GetWorld().Prefs();
            // Not just equality: a count already past the target, say 4 of 3, stores the unlock
            // again.
            if (watched >= me->TotalVideoHuntingMode) {
                // Stored before the mode buttons are refreshed, so the unlock is already in place
                // by then.
                prefs.SetInt(keys::HuntingMode, 1);
                if (CLManager* selector = CLManager::Instance.Get()) selector->ModeUIButton();
            }
            prefs.SetInt(keys::TotalVideoHuntingMode, watched);
            me->ShowLabel(watched);
        },
        [self] {
            if (UnlockOnVideo* me = self.Get()) me->ShowVideoNotAvailable();
        });
}

void UnlockOnVideo::ShowVideoNotAvailable() {
    PlayAudioClip(ErrorClip);
    if (engine::Image* heading = Heading.Get()) heading->SetSprite(videoNotAvailble);
    if (engine::Image* popup = videoWatchedPopup.Get()) popup->Object().SetActive(true);
    if (engine::Text* t = videoWatchedText.Get()) t->SetText("Please try again later.");
}

void UnlockOnVideo::ButtonClickSound() {
    PlayAudioClip(ButonClick);
}

void UnlockOnVideo::PlayAudioClip(const engine::Asset<engine::AudioClip>& Clip) {
    // Here 0 means sound on, the reverse of the preference SpiningManager reads; a missing value
    // also reads 0 and plays.
    if (GetWorld().Prefs().GetInt(keys::sound, 0) != 0) return;
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(Clip, 0.5f);
}

}  // namespace game
