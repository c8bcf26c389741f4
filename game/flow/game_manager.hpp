#pragma once
// GameManager: the one per-level manager of the gameplay scene ("MainScene"). It starts the
// level chosen by "SelectedMode" and "SelectedLevels" (or by playModeNo/playLevelNo while
// isTesting): picks the player character, activates the level's data object and takes its
// LevelManager and LevelButtons, types the instruction and hands control over at the OK step.
// It ends the level: completion (200 coins, the success camera, the rating prompt or the
// success panel, progress advanced or the next mode unlocked, an interstitial), failure (the
// failure panel after 2 s, the time scale at 0), restart, home, next level, next mode and the
// rewarded-video skip, and it logs the level's analytics events.
//
// Its other half is the in-level HUD: the HUD switch (GuiOn/GuiOff, with the minimap), the pause,
// settings and wardrobe steps behind the timed loading panel (AdLoad), the centre popups and the
// notification bar, the fades, the hand-over between walking controls (CharacterControls: one
// frame later, controls()) and driving controls (CarControls/CarControlsOff), the onboarding
// hooks, the sounds other parts play through it and a few small operations for level events.
//
// A level runs through: set-up → opening (instruction box, cutscene or character show) → item
// requirements (when the level has them) → play (inlevel) → completion (levelCompleted,
// optional rating prompt) → success panel (isGameFinished) → next level, next mode or home; or
// play → failure → restart or home. The pause panel interrupts play with the time scale at 0
// until Resume. Every exit loads a scene, so this state ends with the scene; only the preference
// keys last.
//
// The time scale belongs to the game clock (GameClock): the manager starts its scene with the
// clock running, the failure panel holds it with its Failure reason, the pause panel with the
// Pause reason, and Resume and GuiOn release the pause only, so neither can restart a failed
// level's clock. A pause is refused once the level has ended (its own panel is the way on), while
// a pause is up or on its way, and while something else holds the clock; a pause whose loading
// panel finishes after the level has ended opens nothing. The failure panel waits for a loading
// panel that is still running, since the shade of a panel that cannot advance any more (the clock
// stopped) would cover Restart and Home for good. A panel step asked for while the clock is
// stopped (the settings from the pause panel) runs at once (ShowLoadingPanel), and the settings
// panel closes back to the pause panel it was opened from.
//
// Order of the set-up: the level is chosen when the manager is created (before any component of
// the scene has its first frame), and an orbit camera created earlier is re-aimed at that
// level's starting yaw then; the rest of the level start runs before the manager's first frame.
//
// Lifecycle: a component in the gameplay scene; the static Instance is set on creation (a newer
// one takes over) and cleared on destruction when it still names this one. Like every static
// instance of the game it resolves in the current world only and reads empty once its manager is
// destroyed (docs/architecture.md lists them). Completions left
// with the loading panel (which outlives the scene) hold a weak handle to the manager and do
// nothing once it is gone.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "game/flow/game_data.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/on_boarding.hpp"
#include "game/flow/reference.hpp"
#include "game/tasks/level_buttons.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace game {

// The authored fields of GameManager, in the order the scene lists them, with the records of
// the scene's level lists. They sit in two plain bases only because one description holds a
// limited number of members; code names them as GameManager's own (GameManager::levels,
// gm.LevelPlayer).
struct GameManagerSetup {
    // One level of a mode, as the scene authors it.
    struct levels {
        // Which character the player controls; also the index into GameManager::Players.
        enum class LevelPlayer {
            WifePlayer = 0,
            OtherPlayer = 1,
            CarPlayer = 2,
            DadPlayer = 3,
            BoyPlayer = 4
        };
        BOOST_DESCRIBE_NESTED_ENUM(LevelPlayer, WifePlayer, OtherPlayer, CarPlayer, DadPlayer,
                                   BoyPlayer)
        enum class LevelRated { NoneRated = 0, Rated = 1 };
        BOOST_DESCRIBE_NESTED_ENUM(LevelRated, NoneRated, Rated)

        engine::Ref<engine::SceneObject> levelsData;  // inactive until its level starts
        std::string LevelsIns;                        // the instruction typed at the start
        engine::Ref<engine::SceneObject> PlayerPos;   // the player's start pose
        LevelRated levelRated = LevelRated::NoneRated;
        LevelPlayer levelPlayer = LevelPlayer::WifePlayer;

        BOOST_DESCRIBE_CLASS(levels, (),
                             (levelsData, LevelsIns, PlayerPos, levelRated, levelPlayer), (), ())
    };

    // The scene's level list of one mode (index = level index of the mode).
    struct GameMode {
        std::string modeName;
        std::vector<GameManagerSetup::levels> levels;

        BOOST_DESCRIBE_CLASS(GameMode, (), (modeName, levels), (), ())
    };

    bool isTesting = false;
    int playModeNo = 0;
    int playLevelNo = 0;
    engine::Asset<GameData> gameData;
    std::vector<GameMode> gameModes;
    engine::Ref<LevelManager> LM;                           // set at level start
    std::vector<engine::Ref<engine::SceneObject>> Players;  // by levels::LevelPlayer
    std::vector<engine::Ref<engine::SceneObject>> Tutorial;
    engine::Ref<engine::SceneObject> Controls;
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::SceneObject> DrivingCamera;
    int ControlNumber = 0;
    engine::Asset<engine::AudioClip> Click;
    engine::Asset<engine::AudioClip> Pick;
    engine::Asset<engine::AudioClip> Door_S;
    engine::Ref<engine::SceneObject> Joystick;
    std::vector<engine::Ref<engine::SceneObject>> PlayModeGUI;
    std::vector<engine::Ref<engine::SceneObject>> CharacterGUI;
    engine::Ref<engine::Image> f_Image;    // with a CanvasGroup on its object
    engine::Ref<engine::Image> StartView;  // with a CanvasGroup on its object
    engine::Ref<engine::Text> StatementText;
    engine::Ref<engine::SceneObject> OkButton;
    engine::Ref<engine::Canvas> DrivingCanvas;
    engine::Ref<engine::SceneObject> Map;
    engine::Ref<engine::SceneObject> EyeCutScene;
    engine::Ref<engine::SceneObject> sprint;
    engine::Ref<engine::Canvas> RateUs;
    engine::Ref<engine::Canvas> MainCanvas;
    engine::Ref<engine::SceneObject> Instruction;
    engine::Ref<engine::SceneObject> Win;
    engine::Ref<engine::SceneObject> Loose;
    engine::Ref<engine::SceneObject> Pause;
    engine::Ref<engine::Text> PauseText;
    engine::Ref<engine::SceneObject> settingCan;
    engine::Ref<engine::Image> SuccessBanner;
    engine::Ref<engine::Button> CutSceneSkipButton;
    engine::Ref<Reference> RF;
    engine::Ref<LevelButtons> LB;  // set at level start
    engine::Ref<engine::SceneObject> Video_Not_Available;

    BOOST_DESCRIBE_CLASS(GameManagerSetup, (),
                         (isTesting, playModeNo, playLevelNo, gameData, gameModes, LM, Players,
                          Tutorial, Controls, MainCamera, DrivingCamera, ControlNumber, Click, Pick,
                          Door_S, Joystick, PlayModeGUI, CharacterGUI, f_Image, StartView,
                          StatementText, OkButton, DrivingCanvas, Map, EyeCutScene, sprint, RateUs,
                          MainCanvas, Instruction, Win, Loose, Pause, PauseText, settingCan,
                          SuccessBanner, CutSceneSkipButton, RF, LB, Video_Not_Available),
                         (), ())
};

struct GameManagerPanels {
    engine::Ref<engine::Button> SkipLevelBtn;
    engine::Ref<engine::Image> ItemRequirmentPop;
    std::vector<engine::Ref<engine::Image>> BuyItems;
    std::vector<engine::Ref<engine::Image>> ItemRequirmentTick;
    std::vector<engine::Ref<engine::Button>> buy_Buttons;
    std::vector<engine::Ref<engine::Text>> ItemRequirmentPrice;
    engine::Ref<engine::Button> FreeButton;
    engine::Ref<engine::Button> RuquirmentDon;
    engine::Ref<engine::SceneObject> MystryBox;
    engine::Ref<engine::SceneObject> Headphone;
    engine::Ref<engine::SceneObject> Glasses;
    int CurrentLevelID = 0;
    int CurrentModeID = 0;
    engine::Ref<engine::Button> SP_NextLevelButton;
    engine::Ref<engine::Button> SP_NextModeButton;
    engine::Ref<engine::Image> UnlockNewModeBox;
    engine::Ref<engine::Image> CompleteGame;
    engine::Ref<engine::Image> Notification;
    engine::Ref<engine::Button> SkipButton;
    engine::Ref<engine::Image> SKipBox;
    engine::Ref<engine::SceneObject> LevelPlayer;
    engine::Ref<engine::Image> CenterWatchVideoPopop;
    engine::Ref<engine::Text> CenterWatchVideoText;
    engine::Ref<engine::Text> CenterHeadingText;
    engine::Ref<OnBoarding> onBoarding;
    engine::Asset<engine::AudioClip> ItempickClip;
    engine::Ref<engine::SceneObject> DragTutorial;
    engine::Ref<engine::SceneObject> TrackPad;
    engine::Ref<engine::SceneObject> carleavePos;
    engine::Ref<engine::SceneObject> carleavobj;
    engine::Ref<engine::Button> TaskPerfrome;
    engine::Ref<engine::SceneObject> TasProPar;
    engine::Ref<engine::Text> Textshow;
    // The HUD's tag of the level in play, "Mode 2 · Level 3" (counted from 1, as the selection
    // screen and --level count), filled when the level starts.
    engine::Ref<engine::Text> ModeLevelText;
    // Release settings: the game's store page (rateUs) and the publisher's games (MoreGames).
    std::string rateUsLink;
    std::string moreGamesLink;
    // The development shortcut: the key X leaves for the wardrobe ("InApp"). Off in release
    // scenes.
    bool keyboardShortcuts = false;

    BOOST_DESCRIBE_CLASS(GameManagerPanels, (),
                         (SkipLevelBtn, ItemRequirmentPop, BuyItems, ItemRequirmentTick,
                          buy_Buttons, ItemRequirmentPrice, FreeButton, RuquirmentDon, MystryBox,
                          Headphone, Glasses, CurrentLevelID, CurrentModeID, SP_NextLevelButton,
                          SP_NextModeButton, UnlockNewModeBox, CompleteGame, Notification,
                          SkipButton, SKipBox, LevelPlayer, CenterWatchVideoPopop,
                          CenterWatchVideoText, CenterHeadingText, onBoarding, ItempickClip,
                          DragTutorial, TrackPad, carleavePos, carleavobj, TaskPerfrome, TasProPar,
                          Textshow, ModeLevelText, rateUsLink, moreGamesLink, keyboardShortcuts),
                         (), ())
};

class GameManager : public engine::Component, public GameManagerSetup, public GameManagerPanels {
  public:
    static inline engine::StaticInstance<GameManager> Instance;

    // --- level start ----------------------------------------------------------------------------
    void LevelPlayerSelection();
    void LevelEnable();
    void LevelPlayerPosition();
    // Opens the instruction box and types the instruction.
    void ShowInfoBox();
    // The instruction panel's OK button.
    void ShowLevelRequirment();
    // Begins play (the OK step, or the item-requirements panel's done button).
    void StartOk();

    // --- level end ------------------------------------------------------------------------------
    // The level's last task is done; only the first call of a level (and none after a failure)
    // has an effect.
    void LevelComplete();
    void levelup();
    void ShowLevelScucsses();
    void ShowAd();
    void SuccessNext();
    void SuccessNextMode();
    // The level is lost; ignored once the level has ended (won, or lost already).
    void failLevel();
    void Restart();
    void Home();
    void Skiplevel();

    // --- in-level HUD and controls --------------------------------------------------------------
    // The HUD and the minimap on, and the time scale at 1 / the HUD and the minimap off.
    void GuiOn();
    void GuiOff();
    // Pause: the HUD off, then the pause panel (with the level's instruction) behind the loading
    // panel, and the clock held by the pause. Nothing happens when the level cannot be paused
    // now (CanPause). Resume: the pause panel closed and the pause released; the HUD comes back
    // once play has begun.
    void PauseMenu();
    void Resume();
    // The settings panel behind the loading panel (at once while the clock is stopped), in place
    // of the main canvas, and back: to play with the HUD, or to the pause panel when the game is
    // paused, or to the level's end panel when the level ended meanwhile.
    void Setting();
    void SettingOff();
    void ShowNotEnoughCoins();
    void ShowVideoNotAvailable();
    // The notification bar, for 1.3 s of game time (from the latest call).
    void ShowNotificationBar();
    void HideNotificationBar();
    // The full-screen fade out and back in (InFadeON with the HUD off first); the HUD comes back
    // at its end once play has begun.
    void ImageFade();
    void InFadeON();
    // Fades the opening view out, one hundredth per frame.
    void LetsView();
    // Walking control back one frame later (controls()).
    void CharacterControls();
    // The orbit camera on, the scripted camera cleared and off, the minimap on the player, the
    // joystick and walking controls on, the sprint button (or, before the player has walked, the
    // joystick hint).
    void controls();
    void CharacterControlsOn();
    void CharacterControlsOff();
    // Driving control one frame later: the level car, the driving camera and canvas, the minimap
    // on the car. CarControlsOff gives walking view back (not walking control).
    void CarControls();
    void CarControlsOff();
    void ShowOnBoarding();
    // The player's first walk: "OnGameStart" = 1, the joystick hint off, the sprint button on.
    void HideJostickOnBoarding();
    // The first-run panel's button: the panel off, walking control one frame later.
    void HideTrackPadOnBoarding();
    void ButtonClick();
    void PickSound();
    void DoorSound();
    void ItemPickSound();
    // The eye-blink cutscene with its sentence and how long the sentence stays.
    void EyeBlinkCutScene(const std::string& statement, float time);
    void HideObject(engine::SceneObject* target);
    // Destroys `target`; the first call of the level also activates the object given to nexon.
    void hideTarget(engine::SceneObject* target);
    void nexon(engine::SceneObject* net);
    void petchange(int x);
    // Leaves the level for the wardrobe behind the loading panel.
    void DressUp();
    void rateUs();
    void MoreGames();

    // --- queries ---------------------------------------------------------------------------------
    // The running level's record, or null when no level could be chosen.
    const levels* CurrentLevel() const;
    bool InLevel() const { return inlevel; }
    bool LevelCompleted() const { return levelCompleted; }
    bool IsGameFinished() const { return isGameFinished; }
    bool LevelFailed() const { return levelFailed; }
    // Won or lost: the success or failure step has begun.
    bool LevelEnded() const { return levelCompleted || isGameFinished || levelFailed; }
    // The pause panel is up (the clock holds the pause).
    bool Paused() const;
    // A pause may open now: the level has not ended, no pause is up or on its way, and nothing
    // else holds the clock.
    bool CanPause() const;
    bool SettingsShown() const;
    // The mode and level are chosen (from creation on); false when the scene has no level.
    bool LevelChosen() const { return levelChosen_; }
    engine::SceneObject* Tagia() const { return tagia.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void LateUpdate() override;

    BOOST_DESCRIBE_CLASS(GameManager, (GameManagerSetup, GameManagerPanels),
                         (LevelPlayerSelection, LevelEnable, LevelPlayerPosition, ShowInfoBox,
                          ShowLevelRequirment, StartOk, LevelComplete, levelup, ShowLevelScucsses,
                          ShowAd, SuccessNext, SuccessNextMode, failLevel, Restart, Home, Skiplevel,
                          GuiOn, GuiOff, PauseMenu, Resume, Setting, SettingOff, ShowNotEnoughCoins,
                          ShowVideoNotAvailable, ShowNotificationBar, HideNotificationBar,
                          ImageFade, InFadeON, LetsView, CharacterControls, controls,
                          CharacterControlsOn, CharacterControlsOff, CarControls, CarControlsOff,
                          ShowOnBoarding, HideJostickOnBoarding, HideTrackPadOnBoarding,
                          ButtonClick, PickSound, DoorSound, ItemPickSound, HideObject, hideTarget,
                          nexon, petchange, DressUp, rateUs, MoreGames),
                         (), ())

  private:
    void SetWalkingControls(bool on);
    // Picks the mode and level (falling back to a playable level when the stored or testing
    // indices lie outside the scene lists); false when the scene has no level at all.
    bool ChooseLevel();
    levels* Current();
    engine::SceneObject* PlayerAt(levels::LevelPlayer which) const;
    // Level counts from the catalogue asset, or from the scene lists when it is missing.
    int LevelCountOfMode(int mode) const;
    int ModeCount() const;
    // The newest playable level of a mode, inside the mode's levels (a progress written past
    // them, such as the unlock-all-levels reward's 16, reads as the last level).
    int NewestLevelOfMode(int mode) const;
    void LogLevelEvent(const char* what);
    void SetMapShown(bool shown);
    void MapTracks(engine::SceneObject* object);
    void PlayOneShot(const engine::Asset<engine::AudioClip>& clip, float volume);
    void ReaimOrbitCamera();
    void OpenLink(const std::string& link, const char* what);
    void SetCarDriven(bool driven);

    engine::Routine TypeInstruction();
    engine::Routine LevelCompleteRoutine();
    engine::Routine FailRoutine();
    engine::Routine FadeRoutine();
    engine::Routine ControlsNextFrame();
    engine::Routine CarControlsNextFrame();
    engine::Routine LetsViewRoutine();

    bool levelChosen_ = false;
    int levelIndex_ = -1;  // into gameModes[CurrentModeID].levels; -1 before a level is chosen
    bool inlevel = false;
    bool levelCompleted = false;
    bool isGameFinished = false;
    bool levelFailed = false;
    bool pauseRequested_ = false;  // PauseMenu's loading panel is running
    engine::Ref<engine::SceneObject> tagia;
    int tf = 0;
    engine::RoutineHandle instructionRoutine_;
};

}  // namespace game
