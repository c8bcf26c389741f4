#pragma once
// CLManager: the mode and level selection screen ("LevelSelector"). It builds the mode buttons
// from the unlock state (mode 0 always playable, mode 1 offered for two rewarded videos with its
// counter, the others locked), unlocks mode 1 by itself once mode 0's progress has reached its
// last level, and, for the chosen mode, clones one level button per level of the catalogue:
// playable (the newest one pulsing), the next one as a rewarded-video skip offer, the rest
// locked. A playable level starts by writing "SelectedMode" and "SelectedLevels" and loading
// "Loading". Mode changes and the way back to the wardrobe go behind the ad-loading panel with
// the large banner up.
//
// A stored progress value outside what an int can count up from (negative, or near the top of
// the range) is read as 0 and as the catalogue's last level, so a damaged store never hides
// level 1 or overflows.
//
// Lifecycle: one per selection scene, owned by its scene object. Instance (newest wins) is set
// before the first frame and read by the single-mode video unlock panel. The level buttons are
// clones of the inactive template under the template's parent, owned by the scene and destroyed
// when the list is rebuilt. Callbacks given to the ad panel and to rewarded videos hold a
// Ref<CLManager> and do nothing once it is gone.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "game/flow/game_data.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

class CLManager : public engine::Component {
  public:
    static inline engine::StaticInstance<CLManager> Instance;

    engine::Asset<GameData> gameData;
    engine::Ref<engine::SceneObject> levelsPanels;
    engine::Ref<engine::SceneObject> ModesPanels;
    std::vector<engine::Ref<engine::Button>> modeButton;  // first child of each: its lock icon
    std::vector<engine::Ref<engine::Text>> modeAdsText;
    engine::Ref<engine::Button> levelSelectionTemplate;
    engine::Asset<engine::AudioClip> ButonClick;
    engine::Ref<engine::Image> VideoNotAvailble;
    engine::Ref<engine::Image> CongratulationPopup;

    void ModeUIButton();
    void UnlockModeWithAds(int modeIndex);
    void Back_TO_Mode();
    void Back_TO_Inapp();
    void ButtonClickSound();
    // A popup's close button: the click and the popup hidden.
    void ClosePopup(engine::SceneObject* popup);

    // The level buttons of the list as built last.
    const std::vector<engine::Ref<engine::Button>>& LevelButtons() const {
        return instantiatedButtons;
    }

    void OnStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(CLManager, (),
                         (gameData, levelsPanels, ModesPanels, modeButton, modeAdsText,
                          levelSelectionTemplate, ButonClick, VideoNotAvailble, CongratulationPopup,
                          ModeUIButton, UnlockModeWithAds, Back_TO_Mode, Back_TO_Inapp,
                          ButtonClickSound, ClosePopup),
                         (), ())

  private:
    int ModeCount() const;
    int LevelCount(int modeIndex) const;
    // The progress value of a mode, kept inside 0 and the mode's level count.
    int Progress(int modeIndex) const;

    void AutoUnlockModes();
    void selectMode(int modeIndex);
    void UpdateAdsUI();
    void GenerateLevelButtons(int modeIndex);
    void SetupSkipButton(engine::Button& button, int modeIndex, int levelIndex);
    void SetupPlayableButton(engine::Button& button, int modeIndex, int levelIndex);
    void SetupLockedButton(engine::Button& button, int modeIndex, int levelIndex);
    void ClearLevelButtons();
    void StartLevel(int modeIndex, int levelIndex);
    void ShowVideoNotAvailable();

    std::vector<engine::Ref<engine::Button>> instantiatedButtons;
};

}  // namespace game
