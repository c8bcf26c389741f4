/*
 * Draws the mode and level buttons from stored progress. OnStart settles the unlocks first, then
 * the mode buttons, then the video counter. A click on an open mode goes to selectMode, which
 * hands the switch to the level list to the loading panel; GenerateLevelButtons then compares each
 * level index with Progress to make it playable, a skip offer or locked. A level click ends in
 * StartLevel or in a rewarded video, whose callback updates PlayerData and rebuilds the list.
 * Between rebuilds the screen itself keeps only instantiatedButtons.
 */
#include "game/flow/cl_manager.hpp"

#include <algorithm>
#include <climits>

#include "game/ads/ad_load.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "game/flow/player_data.hpp"
#include "game/ui_motion/scale_animation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CLManager);

namespace {

// UpdateAdsUI spells the total "2" out in its label, so a change here needs the same change there.
constexpr int kVideosToUnlock = 2;

void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
// Overload for component references: it switches the whole object that carries the component and
// skips an empty reference.
template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->Object().SetActive(shown);
}

engine::Image* ImageOf(engine::Button& button) {
    return button.Object().GetComponent<engine::Image>();
}

engine::Text* LabelOf(engine::Button& button) {
    return button.Object().GetComponentInChildren<engine::Text>(true);
}

void ShowLargeBanner() {
    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowLargeBanner();
}
void HideLargeBanner() {
    if (AdManager* ads = AdManager::Instance.Get()) ads->HideLargeBanner();
}

}  // namespace

void CLManager::OnStart() {
    Instance = this;
    instantiatedButtons.clear();
    // This has to come before the two calls below, which read the unlock state; otherwise a mode 1
    // unlocked just now would still be drawn with its lock and counter.
    AutoUnlockModes();
    ModeUIButton();
    UpdateAdsUI();
}

void CLManager::OnDestroy() {
    // A newer screen may already have taken Instance over, and its entry must survive this one's
    // end.
    if (Instance.Get() == this) Instance = nullptr;
}

int CLManager::ModeCount() const {
    const GameData* data = gameData.Get();
    return data ? static_cast<int>(data->gameModes.size()) : 0;
}

int CLManager::LevelCount(int modeIndex) const {
    const GameData* data = gameData.Get();
    if (!data || modeIndex < 0 || modeIndex >= ModeCount()) return 0;
    return std::max(0, data->gameModes[modeIndex].levels.count);
}

// With 17 levels a stored 40 reads as 17 and -3 as 0. The top is one past the last level index, so
// at 17 all levels are playable and none pulses or is offered as a skip.
int CLManager::Progress(int modeIndex) const {
    const int stored = PlayerData::CurrentLevelOfMode(modeIndex);
    // Beyond the last level it makes no difference how far, and it must not overflow when the
    // next level is worked out.
    return std::clamp(stored, 0, std::max(LevelCount(modeIndex), 1));
}

void CLManager::ButtonClickSound() {
    // Any value but 0 mutes the click; an absent key reads 0, so the sound is on by default.
    if (GetWorld().Prefs().GetInt(keys::sound, 0) != 0) return;
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(ButonClick, 0.5f);
}

void CLManager::ClosePopup(engine::SceneObject* popup) {
    ButtonClickSound();
    SetShown(popup, false);
}

void CLManager::AutoUnlockModes() {
    if (ModeCount() < 2) return;
    // Reaching the last level is enough, without finishing it: with 17 levels the bound is index
    // 16.
    if (Progress(0) >= LevelCount(0) - 1 && !PlayerData::IsModeUnlocked(1))
        PlayerData::UnlockMode(1);
}

void CLManager::ModeUIButton() {
    const GameData* data = gameData.Get();
    if (!data) return;
    engine::Ref<CLManager> self(this);
    // Stops at the shorter list: with three modes and two buttons only modes 0 and 1 are set up.
    const int modes = std::min(ModeCount(), static_cast<int>(modeButton.size()));
    for (int i = 0; i < modes; ++i) {
        engine::Button* button = modeButton[i].Get();
        if (!button) continue;
        engine::SceneObject* lockIcon = button->Object().Child(0);
        // This method runs again after an unlock, so the old listeners go first; otherwise one
        // click would run both the old action and the new one.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, i] {
            if (CLManager* me = self.Get()) me->selectMode(i);
        });
        if (PlayerData::IsModeUnlocked(i)) {
            if (engine::Image* image = ImageOf(*button))
                image->SetSprite(data->gameModes[i].modeButtonSprite);
            SetShown(lockIcon, false);
            button->SetInteractable(true);
            continue;
        }
        SetShown(lockIcon, true);
        if (i == 1) {
            button->SetInteractable(true);
            // Drops the selectMode listener added above, so a click on the locked mode 1 starts
            // only the video.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self] {
                if (CLManager* me = self.Get()) me->UnlockModeWithAds(1);
            });
        } else if (i == 0) {
            // Mode 0 keeps its selectMode listener and loses its lock icon even when the store
            // does not list it as unlocked.
            button->SetInteractable(true);
            SetShown(lockIcon, false);
        } else {
            button->SetInteractable(false);
        }
    }
}

void CLManager::UpdateAdsUI() {
    for (size_t i = 0; i < modeAdsText.size(); ++i) {
        engine::Text* text = modeAdsText[i].Get();
        if (!text) continue;
        // Only mode 1 can be bought with videos, so the other counters are hidden.
        const bool shown = i == 1 && !PlayerData::IsModeUnlocked(1);
        text->Object().SetActive(shown);
        if (shown) text->SetText(std::to_string(PlayerData::GetAdCount(1)) + "/" + "2");
    }
}

void CLManager::UnlockModeWithAds(int modeIndex) {
    engine::Ref<CLManager> self(this);
    WatchVideo::WatchRewardedVideo(
        "UnlockModesLvlSelection_Reward",
        [self, modeIndex] {
            CLManager* me = self.Get();
            if (!me) return;
            // The first video takes the counter from 0 to 1 and the label to "1/2"; the second
            // reaches 2 and goes on to unlock the mode.
            PlayerData::IncrementAdCount(modeIndex);
            me->UpdateAdsUI();
            if (PlayerData::GetAdCount(modeIndex) >= kVideosToUnlock) {
                // Stored before the redraws below, which read the unlock state to change the
                // button's action and hide the counter.
                PlayerData::UnlockMode(modeIndex);
                PlayerData::ResetAdCount(modeIndex);
                me->ModeUIButton();
                me->UpdateAdsUI();
                SetShown(me->CongratulationPopup, true);
            }
        },
        [self] {
            if (CLManager* me = self.Get()) me->ShowVideoNotAvailable();
        });
}

void CLManager::ShowVideoNotAvailable() {
    SetShown(VideoNotAvailble, true);
}

void CLManager::selectMode(int modeIndex) {
    ButtonClickSound();
    ShowLargeBanner();
    // The panels are not swapped here: the swap is passed on as an action for the loading panel,
    // which hands the manager back as `me`.
    ShowLoadingPanelFor(
        *this,
        [modeIndex](CLManager& me) {
            HideLargeBanner();
            me.ClearLevelButtons();
            SetShown(me.ModesPanels.Get(), false);
            SetShown(me.levelsPanels.Get(), true);
            me.GenerateLevelButtons(modeIndex);
        },
        false);
}

void CLManager::GenerateLevelButtons(int modeIndex) {
    ClearLevelButtons();
    engine::Button* templ = levelSelectionTemplate.Get();
    if (!templ) {
        GetWorld().GetLog().Error("[CLManager] No level button template is set.");
        return;
    }
    templ->Object().SetActive(false);
    // The setup methods index gameModes without a check of their own, so the range is settled
    // here. Without a catalogue ModeCount is 0 and every index is refused.
    if (modeIndex < 0 || modeIndex >= ModeCount()) {
        GetWorld().GetLog().Error("[CLManager] Mode {} is not in the catalogue.", modeIndex);
        return;
    }
    // Example with p = 3 and 17 levels: indices 0 to 3 are playable, 4 is the skip offer, and 5 to
    // 16 are locked.
    const int p = Progress(modeIndex);
    const int count = LevelCount(modeIndex);
    for (int k = 0; k < count; ++k) {
        engine::SceneObject& clone = GetWorld().Clone(templ->Object(), templ->Object().Parent());
        clone.SetName("Level" + std::to_string(k + 1));
        clone.SetActive(true);
        engine::Button* button = clone.GetComponent<engine::Button>();
        if (k <= p) {
            SetupPlayableButton(*button, modeIndex, k);
            // Has to follow SetupPlayableButton, which switches the pulse off on each button it
            // sets up.
            if (k == p)
                if (auto* pulse = clone.GetComponent<ScaleAnimation>()) pulse->SetEnabled(true);
        } else if (k == p + 1) {
            SetupSkipButton(*button, modeIndex, k);
        } else {
            SetupLockedButton(*button, modeIndex, k);
        }
        instantiatedButtons.emplace_back(button);
    }
}

void CLManager::SetupPlayableButton(engine::Button& button, int modeIndex, int levelIndex) {
    if (engine::Image* image = ImageOf(button))
        image->SetSprite(gameData->gameModes[modeIndex].levels.levelIcon);
    if (engine::Text* label = LabelOf(button)) {
        label->Object().SetActive(true);
        label->SetText(std::to_string(levelIndex + 1));
    }
    engine::Ref<CLManager> self(this);
    button.onClick.AddListener([self, modeIndex, levelIndex] {
        if (CLManager* me = self.Get()) me->StartLevel(modeIndex, levelIndex);
    });
    if (auto* pulse = button.Object().GetComponent<ScaleAnimation>()) pulse->SetEnabled(false);
}

void CLManager::SetupLockedButton(engine::Button& button, int modeIndex, int levelIndex) {
    if (engine::Image* image = ImageOf(button))
        image->SetSprite(gameData->gameModes[modeIndex].levels.lockImage);
    if (engine::Text* label = LabelOf(button)) {
        label->Object().SetActive(true);
        label->SetText(std::to_string(levelIndex + 1));
    }
    button.SetInteractable(false);
}

void CLManager::SetupSkipButton(engine::Button& button, int modeIndex, int levelIndex) {
    if (engine::Image* image = ImageOf(button))
        image->SetSprite(gameData->gameModes[modeIndex].levels.SkipLevelImage);
    if (engine::Text* label = LabelOf(button)) label->Object().SetActive(false);
    ButtonClickSound();
    engine::Ref<CLManager> self(this);
    button.onClick.AddListener([self, modeIndex, levelIndex] {
        if (!self) return;
        WatchVideo::WatchRewardedVideo(
            "SkipLvlSelection_Reward",
            [self, modeIndex, levelIndex] {
                CLManager* me = self.Get();
                if (!me) return;
                // The skip opens the level without starting it. The rebuild below reads the
                // progress again: once it has gone from 3 to 4, index 4 is playable and 5 becomes
                // the next offer.
                PlayerData::IncrementLevel(modeIndex);
                engine::PrefStore& prefs = me->GetWorld().Prefs();
                prefs.SetInt(keys::SelectedLevels, levelIndex);
                prefs.SetInt(keys::SelectedMode, modeIndex);
                me->GenerateLevelButtons(modeIndex);
            },
            [self] {
                if (CLManager* me = self.Get()) me->ShowVideoNotAvailable();
            });
    });
}

void CLManager::ClearLevelButtons() {
    for (const auto& ref : instantiatedButtons)
        if (engine::Button* button = ref.Get()) {
            // Out of the layout and the way at once; gone at the end of the frame.
            button->Object().SetActive(false);
            GetWorld().Destroy(button->Object());
        }
    // Emptied at once, although the objects last until the end of the frame, so LevelButtons never
    // lists a button on its way out.
    instantiatedButtons.clear();
}

void CLManager::StartLevel(int modeIndex, int levelIndex) {
    ButtonClickSound();
    engine::PrefStore& prefs = GetWorld().Prefs();
    // LoadScene is given only a scene name, so the level and mode travel in the preferences and
    // are written first.
    prefs.SetInt(keys::SelectedLevels, levelIndex);
    prefs.SetInt(keys::SelectedMode, modeIndex);
    GetWorld().Scenes().LoadScene("Loading");
}

// The level buttons are left in place; the next selectMode clears and rebuilds them.
void CLManager::Back_TO_Mode() {
    ButtonClickSound();
    ShowLargeBanner();
    ShowLoadingPanelFor(
        *this,
        [](CLManager& me) {
            HideLargeBanner();
            SetShown(me.levelsPanels.Get(), false);
            SetShown(me.ModesPanels.Get(), true);
        },
        false);
}

// Unlike the two panel switches, this action leaves the scene, and it alone passes true as the
// last argument.
void CLManager::Back_TO_Inapp() {
    ButtonClickSound();
    ShowLargeBanner();
    ShowLoadingPanelFor(
        *this,
        [](CLManager& me) {
            HideLargeBanner();
            me.GetWorld().Scenes().LoadScene("inapp");
        },
        true);
}

}  // namespace game
