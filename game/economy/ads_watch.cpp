/*
 * Trades watched reward videos for coins and unlocks, with the progress of each offer kept in the
 * preference store. A button reads its counter and asks for a video; the success callback then
 * raises the counter, grants the reward at the target, stores the result and refreshes the label,
 * while the failure callback only shows a popup. The coin offer has its own path because its
 * counter starts over, and the three unlocks share CountVideo, which is given the grant to call as
 * a member pointer.
 */
#include "game/economy/ads_watch.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "game/ads/watch_video.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/main_menu.hpp"
#include "game/flow/player_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AdsWatch);

namespace {

// A missing label is skipped, so an offer still counts when its text is not assigned.
void ShowLabel(engine::Text* label, int watched, int needed) {
    if (label) label->SetText(AdsWatch::Counter(watched, needed));
}

void MenuClick() {
    if (MainMenu* menu = MainMenu::Instance.Get()) menu->ButtonClickSound();
}

// Every wardrobe item, and the two accessory flags, in the order they are unlocked.
constexpr std::array<std::string_view, 16> kAllPlayers{
    "Drees2",      "Drees3",      "Drees4",      "Drees5",          "Drees6",     "WristWatch1",
    "WristWatch2", "WristWatch3", "WristWatch4", "Headphone1",      "Headphone2", "Headphone3",
    "Headphone4",  "WristWatch",  "HeadPhone",   "UnlockAlldreeses"};

// Written as the level progress of both survival and career mode when all levels are unlocked.
constexpr int kAllLevelsProgress = 16;
// The play modes that the selector shows (PlayerData's 0, 1 and 2).
constexpr int kModes = 3;

}  // namespace

std::string AdsWatch::Counter(int watched, int needed) {
    return fmt::format("{0}/{1}", watched, needed);
}

// Stops at the largest int, since adding one there would be signed overflow, which is undefined in
// C++.
int AdsWatch::OneMore(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

void AdsWatch::OnCreate() {
    Instance = this;
}

void AdsWatch::OnDestroy() {
    // Cleared only while it still names this object, so destroying an older component does not
    // wipe out a newer one that has taken its place.
    if (Instance == this) Instance = nullptr;
}

void AdsWatch::OnStart() {
    // Labels are filled from the stored counts, with 0 for a key never written: two videos stored
    // against a target of 5 show "2/5".
    const engine::PrefStore& prefs = GetWorld().Prefs();
    ShowLabel(For500Coins.Get(), prefs.GetInt(keys::Get500Coin, 0), TotalVideo500Coins);
    ShowLabel(UnlockLevels.Get(), prefs.GetInt(keys::TotalLevelsVideo, 0), TotalVideoLevels);
    ShowLabel(UnlockAllPlayersText.Get(), prefs.GetInt(keys::UnlockAllPlayerVideo, 0),
              TotalVideoAllPlayers);
    ShowLabel(ModeVideoText.Get(), prefs.GetInt(keys::TotalModesVideo, 0), TotalVideoAllModes);
}

void AdsWatch::Get500Coins() {
    GetCoins(std::string(keys::Get500Coin), 500, TotalVideo500Coins, For500Coins.Get());
}

// With a target of 3, successive videos store 1, 2 and then 0: the third reaches the target, pays
// the reward and shows "0/3". The key is captured as a copy and the objects as references, because
// the callbacks may run after the caller's arguments are gone.
void AdsWatch::GetCoins(const std::string& coinType, int rewardAmount, int totalRequired,
                        engine::Text* uiText) {
    MenuClick();
    const int current = GetWorld().Prefs().GetInt(coinType, 0);
    const engine::Ref<AdsWatch> self(this);
    const engine::Ref<engine::Text> label(uiText);
    WatchVideo::WatchRewardedVideo(
        "CoinsFloor_Reward",
        [self, label, coinType, rewardAmount, totalRequired, current] {
            AdsWatch* me = self.Get();
            // If the component has gone by the time the video ends, nothing is paid and nothing is
            // stored.
            if (!me) return;
            int watched = OneMore(current);
            if (watched >= totalRequired) {
                watched = 0;
                if (ScoreManager::instance) ScoreManager::instance->AddPoints(rewardAmount);
                me->ShowPopup(fmt::format("💰 You got {0} coins!", rewardAmount));
            }
            me->GetWorld().Prefs().SetInt(coinType, watched);
            ShowLabel(label.Get(), watched, totalRequired);
        },
        [self] {
            if (AdsWatch* me = self.Get()) me->VideoNotAvailable();
        });
}

void AdsWatch::CountVideo(bool click, std::string_view key, const char* placement, int needed,
                          engine::Text* label, void (AdsWatch::*reached)()) {
    if (click) MenuClick();
    const int progress = GetWorld().Prefs().GetInt(key, 0);
    const engine::Ref<AdsWatch> self(this);
    const engine::Ref<engine::Text> labelRef(label);
    // The view is copied into a string that the callback owns, so the callback does not depend on
    // the caller's characters staying alive.
    const std::string keyName(key);
    WatchVideo::WatchRewardedVideo(
        placement,
        [self, labelRef, keyName, needed, progress, reached] {
            AdsWatch* me = self.Get();
            if (!me) return;
            const int watched = OneMore(progress);
            // The grant runs before the counter is stored. The test is "at least", so a stored
            // count already past the target, or a target lowered later, still grants on the next
            // video.
            if (watched >= needed) (me->*reached)();
            me->GetWorld().Prefs().SetInt(keyName, watched);
            ShowLabel(labelRef.Get(), watched, needed);
        },
        [self] {
            if (AdsWatch* me = self.Get()) me->VideoNotAvailable();
        });
}

void AdsWatch::UnlockAllLevels() {
    CountVideo(true, keys::TotalLevelsVideo, "UnlockAllLevelsStore_Reward", TotalVideoLevels,
               UnlockLevels.Get(), &AdsWatch::GrantAllLevels);
}

void AdsWatch::UnlockAllModes() {
    CountVideo(false, keys::TotalModesVideo, "UnlockAllModesStore_Reward", TotalVideoAllModes,
               ModeVideoText.Get(), &AdsWatch::GrantAllModes);
}

void AdsWatch::UnlockAllPlayersFunc() {
    CountVideo(true, keys::UnlockAllPlayerVideo, "UnlockAllDressesStore_Reward",
               TotalVideoAllPlayers, UnlockAllPlayersText.Get(), &AdsWatch::GrantAllPlayers);
}

void AdsWatch::OpenEveryMode() {
    // Through PlayerData, which also writes "SelectedMode" = 1 whatever it unlocks: the choice
    // the player made last is kept.
    engine::PrefStore& prefs = GetWorld().Prefs();
    // Whether the key exists is remembered apart from its value, because the default 0 looks the
    // same as a stored 0. A stored 2 is put back as 2, and a key that was absent is deleted again
    // instead of being left behind with a value.
    const bool chosen = prefs.HasKey(keys::SelectedMode);
    const int selected = prefs.GetInt(keys::SelectedMode, 0);
    // Starts at 1, leaving mode 0 as it is, and calls UnlockMode only for modes still locked.
    for (int mode = 1; mode < kModes; ++mode)
        if (!PlayerData::IsModeUnlocked(mode)) PlayerData::UnlockMode(mode);
    if (chosen)
        prefs.SetInt(keys::SelectedMode, selected);
    else
        prefs.DeleteKey(keys::SelectedMode);
}

void AdsWatch::GrantAllLevels() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    OpenEveryMode();
    prefs.SetInt(keys::SurvivalMode, 1);
    prefs.SetInt(keys::SurvivalModeLevels, kAllLevelsProgress);
    // Takes the larger value: a stored 7 becomes 16, while a stored 20 stays 20. The survival
    // progress above is simply set to 16.
    prefs.SetInt(keys::CareerModeLevels,
                 std::max(prefs.GetInt(keys::CareerModeLevels, 0), kAllLevelsProgress));
    prefs.SetInt(keys::UnlockAllMode, 1);
    prefs.SetInt(keys::UnlockAllLevels, 1);
    ShowPopup("You unlocked all levels!\nGet ready to play them all!");
}

// Opens the modes and sets their flags but, unlike GrantAllLevels, leaves the level progress of
// both modes untouched.
void AdsWatch::GrantAllModes() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    OpenEveryMode();
    prefs.SetInt(keys::UnlockAllMode, 1);
    prefs.SetInt(keys::SurvivalMode, 1);
    ShowPopup("All modes unlocked!\nChoose your adventure!");
}

void AdsWatch::GrantAllPlayers() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    // Each key is set to 1 whatever it held, so granting again gives the same state.
    for (std::string_view key : kAllPlayers)
        prefs.SetInt(key, 1);
    ShowPopup("All players unlocked! \nCustomization for Player is now available.");
}

// Without an AudioSource on this object the clip is skipped and the popup appears silently.
void AdsWatch::Play(const engine::Asset<engine::AudioClip>& clip) {
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(clip, 1.0f);
}

// Each widget is checked on its own, so a missing heading or text does not keep the popup from
// opening. The heading and message are overwritten on every call, since VideoNotAvailable shows
// its text in the same widgets.
void AdsWatch::ShowPopup(const std::string& message) {
    if (engine::Text* h = HeadingText.Get()) h->SetText(videoWatched);
    if (engine::Image* popup = videoWatchedPopup.Get()) popup->Object().SetActive(true);
    Play(SuccessClip);
    if (engine::Text* t = videoWatchedText.Get()) t->SetText(message);
}

// Leaves the counters alone, so pressing the button again carries on from the same count.
void AdsWatch::VideoNotAvailable() {
    if (engine::Text* h = HeadingText.Get()) h->SetText(videoNotAvailble);
    if (engine::Image* popup = videoWatchedPopup.Get()) popup->Object().SetActive(true);
    if (engine::Text* t = videoWatchedText.Get()) t->SetText("Please try again later.");
    Play(WrongSound);
}

}  // namespace game
