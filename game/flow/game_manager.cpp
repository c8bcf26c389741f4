/*
 * Runs one level from its choice to its result. OnCreate picks the mode and level, OnStart
 * prepares the player, HUD and level data, ShowInfoBox types the instruction and StartOk begins
 * play. LevelComplete and failLevel end the level through routines, and flags shared between them
 * let one outcome win. Pausing and failing stop time through GameClock, while the next mode and
 * level are handed to the next scene as preferences. Scene objects are held as weak references and
 * tested before use, so an optional one can be left out.
 */
#include "game/flow/game_manager.hpp"

#include <algorithm>

#include "game/ads/ad_load.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/watch_video.hpp"
#include "game/characters/cutsceen_came.hpp"
#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "game/characters/players_came_cangfigratons.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/characters/success_camera.hpp"
#include "game/cutscenes/chat_box.hpp"
#include "game/cutscenes/cutscene2.hpp"
#include "game/economy/change_texture.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_clock.hpp"
#include "game/flow/named_calls.hpp"
#include "game/flow/player_data.hpp"
#include "game/minimap/map_canvas_controller.hpp"
#include "game/tasks/item_requirments.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/open_link.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {

using engine::SceneObject;
using LevelPlayerKind = GameManager::levels::LevelPlayer;

// A null or expired reference is skipped, so callers can switch optional scene objects without
// testing them first.
void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
// Takes a reference to a component but switches the whole object it sits on, not just the
// component's enabled flag.
template <class C>
void SetActive(const engine::Ref<C>& component, bool active) {
    if (C* c = component.Get()) c->Object().SetActive(active);
}

// An object that lacks the component is left alone, so the same calls serve characters and cameras
// that are built differently.
template <class C>
void SetEnabledOn(SceneObject* object, bool enabled) {
    if (!object) return;
    if (C* c = object->GetComponent<C>()) c->SetEnabled(enabled);
}

// Does nothing for a null player or one without the component, so the result of PlayerAt can be
// passed in directly.
void RunCameraConfiguration(SceneObject* player) {
    if (!player) return;
    if (auto* config = player->GetComponent<PlayersCameCangfigratons>()) config->cameCongfiger();
}

// The length in bytes of the UTF-8 character that starts with `lead` (1 for a stray byte), so
// the instruction is typed one character at a time, not one byte.
size_t Utf8Length(unsigned char lead) {
    // Tested from the longest down, since a lead such as 0xF0 would also pass the 0xE0 test. The
    // lead 0xC3 of "é" gives 2, the lead 0xE2 of a long dash gives 3, and a continuation byte such
    // as 0xA9 gives 1.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    return 1;
}

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void GameManager::OnCreate() {
    Instance = this;
    // The level is chosen here, before any component of the scene has its first frame, so that
    // everything created from now on (the orbit camera above all) reads the right mode and level.
    levelChosen_ = ChooseLevel();
    if (levelChosen_) ReaimOrbitCamera();
}

// Handles two candidates: the camera on MainCamera, and the one registered last, which may sit on
// another object. Created() is tested because a camera still to be created will read the chosen
// level by itself. The world comparison keeps out a registered camera that belongs to a different
// World, and the `onMain` comparison avoids aiming the same camera twice.
void GameManager::ReaimOrbitCamera() {
    // An orbit camera created before this manager could not read its starting yaw yet.
    RPGCamera* onMain = MainCamera ? MainCamera->GetComponent<RPGCamera>() : nullptr;
    if (onMain && onMain->Created()) onMain->callAngle();
    RPGCamera* latest = RPGCamera::RPG.Get();
    if (latest && latest != onMain && latest->Created() && &latest->GetWorld() == &GetWorld())
        latest->callAngle();
}

void GameManager::OnDestroy() {
    // A scene left from the pause panel or an end panel still has the large banner up, so it is
    // taken down with the manager.
    if (AdManager::Instance) AdManager::Instance->HideLargeBanner();
    // The next scene's manager may already hold the slot by now, so it is cleared only when it
    // still points here.
    if (Instance == this) Instance = nullptr;
}

void GameManager::OnStart() {
    // Comes before the early return below, so time runs even in a scene that has no level to
    // start.
    GetWorld().Get<GameClock>().StartScene();
    // Past this check levelIndex_ has been set by ChooseLevel, so Current() is not null and can be
    // dereferenced.
    if (!levelChosen_) return;
    levels& level = *Current();
    // The indices count from 0 and the label from 1: mode 0, level 2 reads "Mode 1 · Level 3".
    if (engine::Text* tag = ModeLevelText.Get())
        tag->SetText("Mode " + std::to_string(CurrentModeID + 1) + " · Level " +
                     std::to_string(CurrentLevelID + 1));
    SetActive(TrackPad, false);
    LevelPlayerSelection();
    SetMapShown(false);
    ControlNumber = GetWorld().Prefs().GetInt(keys::C_Num, 0);
    // The HUD waits for StartOk, so the instruction or an opening cutscene plays without it.
    GuiOff();
    LevelEnable();
    SceneObject* data = level.levelsData.Get();
    LM = data ? data->GetComponent<LevelManager>() : nullptr;
    LB = data ? data->GetComponent<LevelButtons>() : nullptr;
    if (!data) {
        GetWorld().GetLog().Error("[GameManager] Mode {} level {} has no level data object.",
                                  CurrentModeID, CurrentLevelID);
    } else {
        if (!LM)
            GetWorld().GetLog().Error(
                "[GameManager] {} has no LevelManager; the level cannot start.", data->Path());
        if (!LB) GetWorld().GetLog().Warning("[GameManager] {} has no LevelButtons.", data->Path());
        if (!data->GetComponent<ItemRequirments>())
            GetWorld().GetLog().Warning("[GameManager] {} has no ItemRequirments.", data->Path());
    }
    if (LM && LM->LevelBegin == LevelManager::LevelStart::Instruction) LM->LevelRequirement();
    // Replaying an older level offers no skip: with progress at 5, levels 0 to 4 disable the
    // button and level 5 enables it. Skiplevel tests the progress again when the reward arrives.
    if (engine::Button* skip = SkipLevelBtn.Get())
        skip->SetInteractable(CurrentLevelID >= PlayerData::CurrentLevelOfMode(CurrentModeID));
    LogLevelEvent("Start");
}

// In testing, playModeNo and playLevelNo replace the stored selection, but they go through the
// same range checks. It returns false only when the mode it falls back to lists no level, and then
// CurrentModeID, CurrentLevelID and levelIndex_ are left untouched.
bool GameManager::ChooseLevel() {
    auto& prefs = GetWorld().Prefs();
    const int mode = isTesting ? playModeNo : prefs.GetInt(keys::SelectedMode, 0);
    const int level = isTesting ? playLevelNo : prefs.GetInt(keys::SelectedLevels, 0);
    int m = mode;
    int l = level;
    // The mode is tested before the level, because gameModes[mi] may be indexed only once mi is
    // known to be in range.
    const auto fits = [&](int mi, int li) {
        return mi >= 0 && mi < static_cast<int>(gameModes.size()) && li >= 0 &&
               li < static_cast<int>(gameModes[mi].levels.size());
    };
    if (!fits(m, l)) {
        // A stored index outside the scene's lists (old saves, a catalogue larger than the
        // scene): start the newest playable level of the mode instead, or of mode 0.
        if (m < 0 || m >= static_cast<int>(gameModes.size())) m = 0;
        // gameModes may be empty, in which case even mode 0 is out of range and the count becomes
        // 0.
        const int count = m < static_cast<int>(gameModes.size())
                              ? static_cast<int>(gameModes[m].levels.size())
                              : 0;
        if (count == 0) {
            GetWorld().GetLog().Error(
                "[GameManager] Mode {} level {} cannot start: the scene lists no level for it.",
                mode, level);
            return false;
        }
        // With 5 levels in the scene, a stored progress of 9 starts level 4 and a negative one
        // starts level 0. The count is above 0 here, so the upper bound stays valid.
        l = std::clamp(PlayerData::CurrentLevelOfMode(m), 0, count - 1);
        GetWorld().GetLog().Warning(
            "[GameManager] Mode {} level {} is not in the scene's level lists; starting mode {} "
            "level {} instead.",
            mode, level, m, l);
    }
    CurrentModeID = m;
    CurrentLevelID = l;
    levelIndex_ = l;
    return true;
}

// Returns null while levelIndex_ is negative, which is how the other methods tell that no level
// was chosen. The pointer reaches into gameModes, so it must not be kept across a change to that
// list.
GameManager::levels* GameManager::Current() {
    if (levelIndex_ < 0) return nullptr;
    return &gameModes[CurrentModeID].levels[levelIndex_];
}

const GameManager::levels* GameManager::CurrentLevel() const {
    // The const is cast away only to share the lookup in Current(), which modifies nothing, and
    // the result is const again for the caller.
    return const_cast<GameManager*>(this)->Current();
}

// The enum's numeric value is the index into Players, so the list must follow the order of
// LevelPlayer. An entry that is missing or null logs a warning and gives null.
SceneObject* GameManager::PlayerAt(levels::LevelPlayer which) const {
    const size_t index = static_cast<size_t>(which);
    if (index < Players.size() && Players[index]) return Players[index].Get();
    GetWorld().GetLog().Warning("[GameManager] Players has no character {}.", index);
    return nullptr;
}

// The catalogue, when set, decides alone: a mode it does not have counts 0, even if the scene
// lists levels for it. The two sources can differ, which is why ChooseLevel checks a stored level
// against the scene's lists and not against this count.
int GameManager::LevelCountOfMode(int mode) const {
    if (const GameData* data = gameData.Get()) {
        if (mode >= 0 && mode < static_cast<int>(data->gameModes.size()))
            return data->gameModes[mode].levels.count;
        return 0;
    }
    return mode >= 0 && mode < static_cast<int>(gameModes.size())
               ? static_cast<int>(gameModes[mode].levels.size())
               : 0;
}

// Uses the same source as LevelCountOfMode, so that the limits for modes and for levels agree.
int GameManager::ModeCount() const {
    if (const GameData* data = gameData.Get()) return static_cast<int>(data->gameModes.size());
    return static_cast<int>(gameModes.size());
}

void GameManager::LogLevelEvent(const char* what) {
    // Modes 0 and 1 report their levels as "Mode1LevelStart3", "Mode2LevelEnd0" ...; mode 2
    // reports nothing.
    if (CurrentModeID != 0 && CurrentModeID != 1) return;
    // The mode is counted from 1 but the level from 0: "Mode1LevelStart3" is the fourth level of
    // mode 0.
    const std::string name = "Mode" + std::to_string(CurrentModeID + 1) + "Level" + what +
                             std::to_string(CurrentLevelID);
    GetWorld().Get<engine::Analytics>().LogEvent(name);
}

// --- level start ------------------------------------------------------------------------------

void GameManager::LevelPlayerSelection() {
    const levels* level = Current();
    if (!level) return;
    const LevelPlayerKind kind = level->levelPlayer;
    LevelPlayer = PlayerAt(kind);
    // The kinds differ in which camera they switch on. WifePlayer and DadPlayer run the camera
    // configuration but leave MainCamera's active state as it is until ShowInfoBox turns it on.
    // OtherPlayer and BoyPlayer turn it on right away, and the car uses DrivingCamera with no
    // configuration step.
    switch (kind) {
        case LevelPlayerKind::WifePlayer:
        case LevelPlayerKind::DadPlayer:
            RunCameraConfiguration(LevelPlayer.Get());
            break;
        case LevelPlayerKind::OtherPlayer:
        case LevelPlayerKind::BoyPlayer:
            RunCameraConfiguration(LevelPlayer.Get());
            SetActive(MainCamera, true);
            break;
        case LevelPlayerKind::CarPlayer:
            SetActive(DrivingCamera, true);
            break;
    }
    MapTracks(LevelPlayer.Get());
}

void GameManager::LevelEnable() {
    if (const levels* level = Current()) SetActive(level->levelsData, true);
}

void GameManager::LevelPlayerPosition() {
    const levels* level = Current();
    SceneObject* player = LevelPlayer.Get();
    if (!level || !player) return;
    // The pose is applied before the character is activated, so it appears already in place.
    // Without a PlayerPos it is shown where it stands.
    if (const SceneObject* pose = level->PlayerPos.Get())
        player->GetTransform().SetPositionAndRotation(pose->GetTransform().Position(),
                                                      pose->GetTransform().Rotation());
    player->SetActive(true);
}

void GameManager::ShowInfoBox() {
    const levels* level = Current();
    if (!level) return;
    SetActive(SKipBox, false);
    // Repeats the camera choice of LevelPlayerSelection, so the right camera is on when the box
    // opens, whatever was switched since OnStart. For a car level it also makes the car the
    // LevelPlayer again, which LevelPlayerPosition then places.
    if (level->levelPlayer == LevelPlayerKind::CarPlayer) {
        LevelPlayer = PlayerAt(LevelPlayerKind::CarPlayer);
        SetActive(DrivingCamera, true);
    } else {
        SetActive(MainCamera, true);
    }
    LevelPlayerPosition();
    // The box may be opened again (a cutscene that ends after the level start opened it):
    // the newer typing replaces the older one instead of interleaving with it.
    StopRoutine(instructionRoutine_);
    instructionRoutine_ = StartRoutine(TypeInstruction());
}

engine::Routine GameManager::TypeInstruction() {
    SetActive(Instruction, true);
    if (StatementText) StatementText->SetText("");
    // Copied before the first wait, so the typing does not depend on the level entry while the
    // routine is suspended.
    const std::string text = Current() ? Current()->LevelsIns : std::string();
    co_await engine::Wait(1.0);
    for (size_t i = 0; i < text.size();) {
        // Limited to the bytes that remain, so a character cut off at the end of the text cannot
        // carry `i` past its size.
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        if (StatementText) StatementText->SetText(StatementText->GetText() + text.substr(i, n));
        i += n;
        ButtonClick();
        co_await engine::Wait(0.05);
    }
    // Shown for an empty instruction too: without the OK button the level could never start.
    SetActive(OkButton, true);
}

void GameManager::ShowLevelRequirment() {
    const levels* level = Current();
    const SceneObject* data = level ? level->levelsData.Get() : nullptr;
    const ItemRequirments* requirements = data ? data->GetComponent<ItemRequirments>() : nullptr;
    // A level without level data, without ItemRequirments or with nothing required goes straight
    // into play. Otherwise the instruction gives way to the item popup, and play begins when
    // StartOk is called and closes that popup.
    if (!requirements || !requirements->IsItemRequired) {
        StartOk();
        return;
    }
    SetActive(Instruction, false);
    SetActive(ItemRequirmentPop, true);
    SetActive(TrackPad, true);
}

void GameManager::StartOk() {
    ButtonClick();
    // The clock runs again with GuiOn below, which releases the pause (and nothing else).
    SetActive(Instruction, false);
    SetActive(ItemRequirmentPop, false);
    SetActive(MainCanvas, true);
    SetActive(TrackPad, true);
    GuiOn();
    // Marks that play has begun: Resume and FadeRoutine bring the HUD back only when this is set.
    inlevel = true;
    SetMapShown(true);
    LevelManager* lm = LM.Get();
    if (!lm) {
        GetWorld().GetLog().Error("[GameManager] StartOk: the level has no LevelManager.");
        return;
    }
    // Offers the controls the level begins with. A missing helper such as the ChatBox or
    // LevelButtons is skipped, and LevelPositions below still runs.
    switch (lm->TypeofControl) {
        case LevelManager::controlsType::PlayerCont:
            SetActive(onBoarding, true);
            break;
        case LevelManager::controlsType::chat:
            if (Reference* rf = RF.Get()) {
                if (auto* chat = rf->Object().GetComponent<ChatBox>()) chat->LevelStatements();
            }
            break;
        case LevelManager::controlsType::button:
            if (LB) LB->OnButton();
            break;
        case LevelManager::controlsType::carCont:
            break;  // the level's tasks switch to driving
    }
    if (lm->onPic) SetActive(lm->picusp, true);
    lm->LevelPositions();
    if (lm->changeDress && LevelPlayer) {
        // Looks on the character itself first and then among its children, since the component may
        // sit on a part of the model.
        auto* changer = LevelPlayer->GetComponent<changeTexture>();
        if (!changer) changer = LevelPlayer->GetComponentInChildren<changeTexture>(true);
        if (changer) changer->dressIs(lm->dresNum);
    }
}

// --- level end --------------------------------------------------------------------------------

void GameManager::LevelComplete() {
    if (levelCompleted) return;
    if (levelFailed) {
        // A task that ends after the level was lost must not pay out or open the success panel
        // over the failure panel.
        GetWorld().GetLog().Info("[GameManager] LevelComplete ignored: the level has failed.");
        return;
    }
    // Raised at once, before the routine and its waits, so that a second report in the meantime
    // cannot pay the points again or open the panel twice.
    levelCompleted = true;
    SetMapShown(false);
    CharacterControlsOff();
    GetWorld().Prefs().SetInt(keys::tutroilValue, 1);
    StartRoutine(LevelCompleteRoutine());
}

// In mode 0 it waits 1.3 s, hides the HUD, picks a closing camera by character and holds it for 2
// s, so levelup comes about 3.3 s after the win. Other modes hide the HUD and go on at once.
engine::Routine GameManager::LevelCompleteRoutine() {
    if (ScoreManager::instance) ScoreManager::instance->AddPoints(200);
    GetWorld().GetLog().Info("Call Time:");
    if (CurrentModeID == 0) {
        co_await engine::Wait(1.3);
        GuiOff();
        const levels* level = Current();
        // A missing level falls back to WifePlayer, whose case needs nothing but MainCamera.
        const LevelPlayerKind kind = level ? level->levelPlayer : LevelPlayerKind::WifePlayer;
        switch (kind) {
            case LevelPlayerKind::WifePlayer:
            case LevelPlayerKind::DadPlayer:
                if (SceneObject* cam = MainCamera.Get()) {
                    // The three other components are disabled before SuccessCamera is enabled, so
                    // that they do not compete with it for the same camera.
                    SetEnabledOn<CutsceenCame>(cam, false);
                    SetEnabledOn<RPGCamera>(cam, false);
                    SetEnabledOn<Cutscene2>(cam, false);
                    SetEnabledOn<SuccessCamera>(cam, true);
                }
                break;
            case LevelPlayerKind::OtherPlayer:
            case LevelPlayerKind::BoyPlayer:
                LevelPlayer = PlayerAt(kind);
                RunCameraConfiguration(LevelPlayer.Get());
                SetActive(MainCamera, true);
                break;
            case LevelPlayerKind::CarPlayer:
                LevelPlayer = PlayerAt(kind);
                SetActive(DrivingCamera, true);
                break;
        }
        co_await engine::Wait(2.0);
    } else {
        GuiOff();
    }
    levelup();
}

// Comes between the closing camera and the success panel. A stored Rated of 1 skips the prompt, so
// later wins go straight to the panel.
void GameManager::levelup() {
    LogLevelEvent("End");
    const levels* level = Current();
    if (level && level->levelRated == levels::LevelRated::Rated &&
        GetWorld().Prefs().GetInt(keys::Rated, 0) != 1) {
        // The prompt calls ShowLevelScucsses when it closes. Without one nothing would, and the
        // won level would never show its panel nor move progress on.
        if (RateUs) {
            SetActive(RateUs, true);
            return;
        }
        GetWorld().GetLog().Warning(
            "[GameManager] mode {} level {} asks for a rating, but the scene has no RateUs "
            "prompt; showing the success panel.",
            CurrentModeID, CurrentLevelID);
    }
    ShowLevelScucsses();
}

void GameManager::ShowLevelScucsses() {
    GuiOff();
    // The rating prompt or a closing cutscene may ask for the panel again. A second pass would
    // advance progress twice and add each button handler twice, so only the hiding of the HUD is
    // repeated.
    if (isGameFinished) return;
    isGameFinished = true;
    // The buttons are the panel's and may be pressed after this manager is gone: their handlers
    // hold a weak handle, not `this`.
    const engine::Ref<GameManager> self(this);
    if (SP_NextLevelButton)
        SP_NextLevelButton->onClick.AddListener([self] {
            if (GameManager* gm = self.Get()) gm->SuccessNext();
        });
    if (SP_NextModeButton)
        SP_NextModeButton->onClick.AddListener([self] {
            if (GameManager* gm = self.Get()) gm->SuccessNextMode();
        });
    // Progress moves only when the level just won is the newest one; winning an older level again
    // shows the Win panel and changes nothing stored.
    if (CurrentLevelID == NewestLevelOfMode(CurrentModeID)) {
        // The newest level of the mode: advance the mode, or unlock the next one.
        if (CurrentLevelID < LevelCountOfMode(CurrentModeID) - 1) {
            // With 17 levels, winning level 15 moves the progress on. Level 16 is the last, so it
            // unlocks the next mode instead, or shows CompleteGame when there is no further mode.
            PlayerData::IncrementLevel(CurrentModeID);
            SetActive(Win, true);
        } else if (CurrentModeID < ModeCount() - 1) {
            PlayerData::UnlockMode(CurrentModeID + 1);
            SetActive(UnlockNewModeBox, true);
            GetWorld().GetLog().Info("Mode Unlocked: {}", CurrentModeID + 1);
        } else {
            SetActive(CompleteGame, true);
        }
    } else {
        SetActive(Win, true);
    }
    SetActive(SuccessBanner, true);
    if (AdManager::Instance) AdManager::Instance->ShowLargeBanner();
    // The interstitial follows a second later, so the success panel and its buttons appear first.
    Invoke("ShowAd", 1.0f, [this] { ShowAd(); });
}

void GameManager::ShowAd() {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitial("level_up");
}

// Stores the next selection and leaves the start to the "Loading" scene. With 17 levels, level 3
// leads to level 4, and level 16 leads to level 0 of the next mode when that mode is unlocked.
// Otherwise the mode's newest level is selected.
void GameManager::SuccessNext() {
    ButtonClick();
    auto& prefs = GetWorld().Prefs();
    const int next = CurrentLevelID + 1;
    if (next < LevelCountOfMode(CurrentModeID)) {
        prefs.SetInt(keys::SelectedLevels, next);
    } else if (CurrentModeID + 1 < ModeCount() && PlayerData::IsModeUnlocked(CurrentModeID + 1)) {
        // Past the mode's last level: on to the next mode, when it is open.
        prefs.SetInt(keys::SelectedMode, CurrentModeID + 1);
        prefs.SetInt(keys::SelectedLevels, 0);
    } else {
        GetWorld().GetLog().Warning(
            "[GameManager] Mode {} has no level after {}; starting its newest level instead.",
            CurrentModeID, CurrentLevelID);
        prefs.SetInt(keys::SelectedLevels, NewestLevelOfMode(CurrentModeID));
    }
    GetWorld().Scenes().LoadScene("Loading");
}

int GameManager::NewestLevelOfMode(int mode) const {
    const int count = LevelCountOfMode(mode);
    // Progress 20 in a mode of 17 levels still names level 16. For a mode without levels the upper
    // bound would be -1, below the lower one, which std::clamp does not allow; std::max raises it
    // to 0.
    return std::clamp(PlayerData::CurrentLevelOfMode(mode), 0, std::max(count - 1, 0));
}

// Relies on the next mode being unlocked already, as ShowLevelScucsses does before it shows
// UnlockNewModeBox.
void GameManager::SuccessNextMode() {
    ButtonClick();
    GetWorld().Prefs().SetInt(keys::SelectedMode, CurrentModeID + 1);
    GetWorld().Prefs().SetInt(keys::SelectedLevels, 0);
    GetWorld().Scenes().LoadScene("Loading");
}

void GameManager::failLevel() {
    // A level ends once: after a completion (or a success panel opened by a closing cutscene)
    // or a first failure, a late prank failure is ignored.
    if (levelCompleted || isGameFinished || levelFailed) {
        GetWorld().GetLog().Info("[GameManager] failLevel ignored: the level has already ended.");
        return;
    }
    // Set before the routine starts, so a completion reported during its two-second wait is
    // refused by LevelComplete.
    levelFailed = true;
    StartRoutine(FailRoutine());
}

engine::Routine GameManager::FailRoutine() {
    // The orbit camera, the character's own GUI and the HUD stop at once, while the panel comes
    // two seconds later, so the moment of failure stays in view undisturbed.
    SetEnabledOn<RPGCamera>(MainCamera.Get(), false);
    for (auto& gui : CharacterGUI)
        SetActive(gui, false);
    GuiOff();
    co_await engine::Wait(2.0);
    // A loading panel still running (a pause or the settings asked for just before the failure)
    // finishes first: once the clock stops it could never finish, and its shade would cover
    // Restart and Home.
    co_await engine::WaitUntil([this] { return !LoadingPanelBusy(GetWorld()); });
    SetActive(Loose, true);
    if (AdManager::Instance) {
        AdManager::Instance->ShowLargeBanner();
        AdManager::Instance->ShowInterstitial("level_failed");
    }
    // Restart and Home need not release this reason: StartScene drops it when the next level
    // begins.
    GetWorld().Get<GameClock>().Hold(GameClock::Reason::Failure);
}

// Leaves SelectedMode and SelectedLevels as they are, so the next start reads the same selection.
void GameManager::Restart() {
    ButtonClick();
    GetWorld().Scenes().LoadScene("Loading");
}

void GameManager::Home() {
    ButtonClick();
    GetWorld().Scenes().LoadScene("SplashScene");
}

void GameManager::Skiplevel() {
    // The reward may arrive a frame later: the callbacks hold a weak handle, not `this`.
    engine::Ref<GameManager> self(this);
    WatchVideo::WatchRewardedVideo(
        "SkipLevelMainS_Reward",
        [self] {
            GameManager* gm = self.Get();
            if (!gm) return;
            const int mode = gm->CurrentModeID;
            const int level = gm->CurrentLevelID;
            if (level != PlayerData::CurrentLevelOfMode(mode)) return;  // an older level
            auto& prefs = gm->GetWorld().Prefs();
            // Moves on as a win of the newest level would, without points or a panel. With 17
            // levels, skipping level 15 selects level 16, and skipping level 16 unlocks the next
            // mode and selects its level 0.
            if (level < gm->LevelCountOfMode(mode) - 1) {
                PlayerData::IncrementLevel(mode);
                prefs.SetInt(keys::SelectedLevels, level + 1);
            } else if (mode < gm->ModeCount() - 1) {
                PlayerData::UnlockMode(mode + 1);
                prefs.SetInt(keys::SelectedLevels, 0);
                prefs.SetInt(keys::SelectedMode, mode + 1);
            } else {
                return;  // the last level of the last mode: nothing to skip to
            }
            // Reloads the scene that is playing. ChooseLevel reads the preferences when the new
            // manager is created, so they must be written before this.
            auto& scenes = gm->GetWorld().Scenes();
            scenes.LoadScene(scenes.ActiveSceneIndex());
        },
        [self] {
            // Nothing is stored on this path: the notice opens and the level stays as it was.
            if (GameManager* gm = self.Get()) SetActive(gm->Video_Not_Available, true);
        });
}

// --- in-level HUD and controls ------------------------------------------------------------------

void GameManager::GuiOn() {
    // Only the pause: a failed level or a lost network keeps the clock stopped.
    GetWorld().Get<GameClock>().Release(GameClock::Reason::Pause);
    for (auto& gui : PlayModeGUI)
        SetActive(gui, true);
    SetMapShown(true);
}

// Hides the HUD without touching the clock. A caller that also wants time stopped must hold a
// reason itself, as PauseMenu and FailRoutine do.
void GameManager::GuiOff() {
    for (auto& gui : PlayModeGUI)
        SetActive(gui, false);
    SetMapShown(false);
}

void GameManager::SetMapShown(bool shown) {
    // Sets the animator's "on" flag and leaves the map object's active state alone, so GuiOn and
    // GuiOff call this separately from their loops over PlayModeGUI.
    if (SceneObject* map = Map.Get()) SetAnimatorBool(*map, "on", shown);
}

void GameManager::MapTracks(SceneObject* object) {
    SceneObject* map = Map.Get();
    if (!map) return;
    if (auto* controller = map->GetComponent<MapCanvasController>())
        controller->SetTrackedObject(object);
}

// --- pause, settings, popups ------------------------------------------------------------------

bool GameManager::Paused() const {
    return GetWorld().Get<GameClock>().Holds(GameClock::Reason::Pause);
}

bool GameManager::CanPause() const {
    // pauseRequested_ covers the time between the request and the panel, when the clock is not
    // held yet. Without it a second press would start another loading panel and another pause.
    return !LevelEnded() && !pauseRequested_ && !GetWorld().Get<GameClock>().Stopped();
}

bool GameManager::SettingsShown() const {
    const SceneObject* settings = settingCan.Get();
    return settings && settings->ActiveSelf();
}

// The pause takes effect in the callback, after the loading panel. The level's state is therefore
// tested twice: here when the pause is asked for, and again when it arrives.
void GameManager::PauseMenu() {
    if (!CanPause()) {
        GetWorld().GetLog().Info(
            "[GameManager] PauseMenu ignored: the level has ended, a pause is up or on its way, "
            "or the game is stopped already.");
        return;
    }
    ButtonClick();
    GuiOff();
    if (AdManager::Instance) AdManager::Instance->ShowLargeBanner();
    pauseRequested_ = true;
    ShowLoadingPanelFor(
        *this,
        [](GameManager& gm) {
            // Cleared before the early return, so the request does not stay pending when the level
            // has ended in the meantime.
            gm.pauseRequested_ = false;
            // A level that ended meanwhile shows its own panel, which holds the clock itself.
            if (gm.LevelEnded()) return;
            SetActive(gm.Pause, true);
            if (engine::Text* text = gm.PauseText.Get())
                text->SetText(gm.CurrentLevel() ? gm.CurrentLevel()->LevelsIns : std::string());
            gm.GetWorld().Get<GameClock>().Hold(GameClock::Reason::Pause);
        },
        false);
}

void GameManager::Resume() {
    ButtonClick();
    // The HUD only once play has begun: a pause during the instruction or an opening cutscene
    // goes back to it without the HUD.
    if (inlevel && !LevelEnded()) GuiOn();
    if (AdManager::Instance) AdManager::Instance->HideLargeBanner();
    SetActive(Pause, false);
    pauseRequested_ = false;
    // GuiOn has released the pause only if play had begun, so this covers a pause made during the
    // instruction. After GuiOn it clears a bit that is already clear and changes nothing.
    GetWorld().Get<GameClock>().Release(GameClock::Reason::Pause);
}

// Holds no clock reason of its own: time stays stopped when the settings are opened from the pause
// panel, and goes on when they are opened during play. SettingOff relies on this when it asks
// Paused() where to return.
void GameManager::Setting() {
    ButtonClick();
    if (AdManager::Instance) AdManager::Instance->ShowLargeBanner();
    ShowLoadingPanelFor(
        *this,
        [](GameManager& gm) {
            SetActive(gm.MainCanvas, false);
            SetActive(gm.settingCan, true);
            gm.GuiOff();
        },
        false);
}

void GameManager::SettingOff() {
    ButtonClick();
    SetActive(MainCanvas, true);
    SetActive(settingCan, false);
    // Opened from the pause panel: back to it, still paused (GuiOn would release the pause
    // behind it). A level that ended while the panel was up: back to its end panel, without the
    // HUD. Both keep the large banner they show.
    if (Paused() || LevelEnded()) return;
    if (AdManager::Instance) AdManager::Instance->HideLargeBanner();
    GuiOn();
}

// Shares its popup with ShowVideoNotAvailable, so each of the two writes both texts and the later
// notice replaces the earlier one.
void GameManager::ShowNotEnoughCoins() {
    SetActive(CenterWatchVideoPopop, true);
    if (CenterWatchVideoText) CenterWatchVideoText->SetText("Please! try again later.");
    if (CenterHeadingText) CenterHeadingText->SetText("Not Enough coins");
}

void GameManager::ShowVideoNotAvailable() {
    SetActive(CenterWatchVideoPopop, true);
    if (CenterHeadingText) CenterHeadingText->SetText("Video Not Available");
    if (CenterWatchVideoText) CenterWatchVideoText->SetText("Please! try again later.");
}

void GameManager::ShowNotificationBar() {
    SetActive(Notification, true);
    // A newer notice keeps the bar up for its own 1.3 s instead of being cut short by the older.
    CancelInvoke("HideNotificationBar");
    Invoke("HideNotificationBar", 1.3f, [this] { HideNotificationBar(); });
}

void GameManager::HideNotificationBar() {
    SetActive(Notification, false);
}

// --- fades --------------------------------------------------------------------------------------

void GameManager::ImageFade() {
    StartRoutine(FadeRoutine());
}

// Unlike ImageFade, which leaves the HUD up, this hides it before the fade. FadeRoutine shows it
// again at the end of either one, once play has begun.
void GameManager::InFadeON() {
    GuiOff();
    StartRoutine(FadeRoutine());
}

engine::Routine GameManager::FadeRoutine() {
    // The image and its canvas group belong to the canvas, so they are weak handles tested at
    // every step: a fade whose image goes keeps its timing and still brings the HUD back.
    const engine::Ref<engine::CanvasGroup> group =
        f_Image ? f_Image->GetComponent<engine::CanvasGroup>() : nullptr;
    SetActive(f_Image, true);
    if (group) group->SetAlpha(0.0f);
    // 21 steps of 0.05 add up to 1.05, one step more than needed, so rounding in the sum cannot
    // leave the image short of opaque. With a step taking at least a frame, this lasts about 0.35
    // s at 60 frames a second.
    for (int i = 0; i < 21; ++i) {
        if (group) group->SetAlpha(group->alpha + 0.05f);
        co_await engine::Wait(0.005);
    }
    co_await engine::Wait(1.4);
    SetActive(f_Image, true);
    // Starts the way down from exactly 1 instead of the summed value, so that 21 steps of 0.05
    // bring it to 0 or below.
    if (group) group->SetAlpha(1.0f);
    for (int i = 0; i < 21; ++i) {
        if (group) group->SetAlpha(group->alpha - 0.05f);
        co_await engine::Wait(0.005);
    }
    SetActive(f_Image, false);
    if (inlevel) GuiOn();
}

void GameManager::LetsView() {
    engine::Image* view = StartView.Get();
    if (!view) return;
    // An earlier run leaves the view at alpha 0, so it is made opaque before it is shown again.
    if (auto* group = view->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
    view->Object().SetActive(true);
    StartRoutine(LetsViewRoutine());
}

engine::Routine GameManager::LetsViewRoutine() {
    const engine::Ref<engine::CanvasGroup> group =
        StartView ? StartView->GetComponent<engine::CanvasGroup>() : nullptr;
    // One hundredth per step, each step at least a frame; a view destroyed meanwhile ends it.
    while (group) {
        // From 1 down takes about 100 steps, so roughly 1.7 s at 60 frames a second, however short
        // the wait below is.
        group->SetAlpha(group->alpha - 0.01f);
        co_await engine::Wait(0.0005);
        // The group is tested again because the view may have been destroyed during the wait.
        if (group && group->alpha <= 0.0f) break;
    }
    SetActive(StartView, false);
}

// --- walking controls ---------------------------------------------------------------------------

void GameManager::CharacterControls() {
    StartRoutine(ControlsNextFrame());
}

void GameManager::HideTrackPadOnBoarding() {
    if (OnBoarding* ob = onBoarding.Get()) SetActive(ob->OnboardingPanel, false);
    StartRoutine(ControlsNextFrame());
}

engine::Routine GameManager::ControlsNextFrame() {
    // A zero wait resumes in the next frame, so controls() works on the scene as the caller's
    // frame left it.
    co_await engine::Wait(0.0);
    controls();
}

// Hands control to the walking player: the orbit camera, the map target, the joystick and the
// character's components are switched together. It is reached through ControlsNextFrame from
// CharacterControls and HideTrackPadOnBoarding.
void GameManager::controls() {
    SceneObject* camera = MainCamera.Get();
    SetEnabledOn<RPGCamera>(camera, true);
    MapTracks(LevelPlayer.Get());
    if (CutsceenCame* scripted = camera ? camera->GetComponent<CutsceenCame>() : nullptr) {
        // endp and lerpr are reset before the component is disabled, so its next use does not
        // begin with the values of this one. RPGCamera, enabled above, drives the camera from
        // here.
        scripted->endp = nullptr;
        scripted->lerpr = 0.0f;
        scripted->SetEnabled(false);
    }
    SetActive(Joystick, true);
    // OnGameStart becomes 1 in HideJostickOnBoarding. Until then the joystick hint is shown and
    // the sprint button is not switched on here.
    if (GetWorld().Prefs().GetInt(keys::OnGameStart, 0) == 1) {
        SetActive(sprint, true);
        SetActive(onBoarding, false);
    } else if (OnBoarding* ob = onBoarding.Get()) {
        SetActive(ob->JoytstickOnBoarding, true);
    }
    SetActive(Controls, true);
    SceneObject* player = LevelPlayer.Get();
    SetEnabledOn<PlayerInputControllerC>(player, true);
    // SetWalkingControls does not touch this component, so CharacterControlsOff leaves the
    // character's animation enabled while its movement stops.
    SetEnabledOn<PlayerAnimationC>(player, true);
    SetEnabledOn<PlayerMove>(player, true);
    SetEnabledOn<engine::CharacterController>(player, true);
}

void GameManager::CharacterControlsOn() {
    SetWalkingControls(true);
}

void GameManager::CharacterControlsOff() {
    SetWalkingControls(false);
}

// The joystick, the sprint button and the player's movement components, all on or all off.
void GameManager::SetWalkingControls(bool on) {
    SetActive(Joystick, on);
    SetActive(sprint, on);
    SceneObject* player = LevelPlayer.Get();
    SetEnabledOn<PlayerInputControllerC>(player, on);
    SetEnabledOn<PlayerMove>(player, on);
    SetEnabledOn<engine::CharacterController>(player, on);
}

void GameManager::ShowOnBoarding() {
    SetActive(onBoarding, true);
}

void GameManager::HideJostickOnBoarding() {
    // Stored for good, so in later levels controls() shows the sprint button directly and skips
    // the joystick hint.
    GetWorld().Prefs().SetInt(keys::OnGameStart, 1);
    if (OnBoarding* ob = onBoarding.Get()) SetActive(ob->JoytstickOnBoarding, false);
    SetActive(sprint, true);
}

// --- driving controls ---------------------------------------------------------------------------

namespace {
// The level whose car task handles the player itself: no seat or leave step around driving.
constexpr int kLevelWithoutCarSeat = 26;
}  // namespace

// Turns the level's car between driven and parked. The car comes from the LevelManager, so LM must
// have been found in OnStart; without it the call only logs a warning.
void GameManager::SetCarDriven(bool driven) {
    SceneObject* car = LM ? LM->LevelCar.Get() : nullptr;
    if (!car) {
        GetWorld().GetLog().Warning("[GameManager] The level has no car to {}.",
                                    driven ? "drive" : "park");
        return;
    }
    // Code that tests for the "Player" tag reacts to the car while it is driven and stops doing so
    // once it is parked.
    car->SetTag(driven ? "Player" : "Untagged");
    if (driven) car->SetActive(true);
    if (auto* body = car->GetComponent<engine::RigidBody>()) {
        // Forces do not move a kinematic body, so a parked car stays put. Driving makes it dynamic
        // again with little drag.
        body->isKinematic = !driven;
        body->drag = driven ? 0.05f : 8.0f;
    }
    SetEnabledOn<engine::CarController>(car, driven);
    // Parking does not give the map back to the walking character; controls() does that.
    if (driven) MapTracks(car);
}

void GameManager::CarControls() {
    StartRoutine(CarControlsNextFrame());
}

engine::Routine GameManager::CarControlsNextFrame() {
    co_await engine::Wait(0.0);
    GuiOn();
    SetActive(Joystick, false);
    // The new camera comes on before the old one goes off, here and in CarControlsOff, so the
    // switch has no step without a camera.
    SetActive(DrivingCamera, true);
    SetActive(MainCamera, false);
    SetCarDriven(true);
    if (engine::Canvas* canvas = DrivingCanvas.Get()) {
        canvas->SetEnabled(true);
        canvas->Object().SetActive(true);
    }
    // Only the level number is compared, not the mode, so index 26 is treated this way in
    // whichever mode is running. The "carsit" call here has its counterpart in "cartask" in
    // CarControlsOff.
    if (CurrentLevelID != kLevelWithoutCarSeat && carleavobj)
        CallByName(*carleavobj, "carControlsonoff", "carsit");
    GuiOn();
}

// Undoes the driving setup at once, without the frame's wait that CarControls has. The joystick
// and the movement components are not switched on directly here; controls() or CharacterControlsOn
// does that.
void GameManager::CarControlsOff() {
    if (engine::Canvas* canvas = DrivingCanvas.Get()) {
        canvas->Object().SetActive(false);
        canvas->SetEnabled(false);
    }
    SetActive(MainCamera, true);
    SetActive(DrivingCamera, false);
    SetCarDriven(false);
    if (CurrentLevelID != kLevelWithoutCarSeat && carleavobj)
        CallByName(*carleavobj, "carControlsonoff", "cartask");
    GuiOn();
}

// --- sounds -------------------------------------------------------------------------------------

void GameManager::PlayOneShot(const engine::Asset<engine::AudioClip>& clip, float volume) {
    // An unset clip or an object without an AudioSource simply plays nothing, so sounds are
    // optional. The source must sit on the manager's own object.
    if (!clip) return;
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(clip, volume);
}

void GameManager::ButtonClick() {
    PlayOneShot(Click, 0.6f);
}
void GameManager::PickSound() {
    PlayOneShot(Pick, 0.6f);
}
void GameManager::DoorSound() {
    PlayOneShot(Door_S, 1.0f);
}
void GameManager::ItemPickSound() {
    PlayOneShot(ItempickClip, 1.0f);
}

// --- small level operations ---------------------------------------------------------------------

void GameManager::EyeBlinkCutScene(const std::string& statement, float time) {
    SceneObject* eye = EyeCutScene.Get();
    if (!eye) {
        GetWorld().GetLog().Warning("[GameManager] EyeBlinkCutScene: no EyeCutScene object.");
        return;
    }
    eye->SetActive(true);
    // The component and its fields are found by their names as text, so renaming "EyeCutScene",
    // "Statement" or "TextTime" there breaks this link without a compile error.
    SetFieldByName(*eye, "EyeCutScene", "Statement", statement);
    SetFieldByName(*eye, "EyeCutScene", "TextTime", time);
}

void GameManager::HideObject(SceneObject* target) {
    if (target) target->SetActive(false);
}

void GameManager::nexon(SceneObject* net) {
    tagia = net;
}

void GameManager::hideTarget(SceneObject* target) {
    if (target) GetWorld().Destroy(*target);
    // Only the call that finds tf at 0 activates the object given to nexon; later calls just
    // destroy their target. nexon must therefore run before that call.
    if (tf == 0) SetActive(tagia, true);
    ++tf;
}

void GameManager::petchange(int x) {
    GetWorld().Prefs().SetInt(keys::ByAnimal, x);
}

// The cameras, controls and canvases of the level go off first, and the scene change waits in the
// callback until the loading panel has covered it.
void GameManager::DressUp() {
    SetActive(MainCamera, false);
    CharacterControlsOff();
    GuiOff();
    SetActive(MainCanvas, false);
    SetActive(DrivingCamera, false);
    SetActive(DrivingCanvas, false);
    ShowLoadingPanelFor(
        *this,
        [](GameManager& gm) {
            auto& prefs = gm.GetWorld().Prefs();
            // Stores the level that is really running, which can differ from the stored one in
            // testing or after the fallback in ChooseLevel.
            prefs.SetInt(keys::SelectedLevels, gm.CurrentLevelID);
            gm.GetWorld().Scenes().LoadScene("InApp");
            prefs.SetInt(keys::InPlayMode, 1);
        },
        false);
}

// `what` only names the link in the warning; an empty link opens nothing.
void GameManager::OpenLink(const std::string& link, const char* what) {
    if (link.empty()) {
        GetWorld().GetLog().Warning("[GameManager] No {} link is set.", what);
        return;
    }
    GetWorld().Get<engine::OpenLinkService>().Open(link);
}

void GameManager::rateUs() {
    OpenLink(rateUsLink, "store page");
}

void GameManager::MoreGames() {
    OpenLink(moreGamesLink, "more games");
}

void GameManager::LateUpdate() {
    // Unlike DressUp, the shortcut loads "InApp" directly, without a loading panel and without
    // writing SelectedLevels or InPlayMode.
    if (keyboardShortcuts && GetWorld().GetInput().GetKeyDown(engine::Key::X))
        GetWorld().Scenes().LoadScene("InApp");
}

}  // namespace game
