#pragma once
// PlayerData: the saved progress of each play mode, through static calls on the preference store
// of the current World. It owns the names of the per-mode keys; no other class builds a progress,
// mode or ad-count key name itself. No instances.
//
// Modes are 0, 1 and 2; the ad-count calls also take 3 (a fourth counter kept in the saved
// layout). An index outside those is logged and ignored (reads give 0) instead of reading past
// the key lists.
//
// Damaged values (stored_values.hpp): a negative progress reads as 0 for every reader, with one
// log line, and the key is left as it is until the mode advances; the progress and the video
// counters stop at the largest int instead of wrapping round. No upper bound is applied to the
// progress otherwise (the unlock-all-levels reward writes 16, whatever the level count).
#include <array>
#include <string_view>

namespace game {

class PlayerData {
  public:
    PlayerData() = delete;

    // Progress of a mode: the index of the highest level of it the player may play.
    static int CurrentLevelOfMode(int modexIndex);
    static void IncrementLevel(int modexIndex);
    static bool IsModeUnlocked(int modeIndex);
    // Unlocks a mode and writes 1 under "SelectedMode" (always 1, whichever mode it unlocks).
    static void UnlockMode(int modeIndex);
    static int GetAdCount(int modeIndex);
    static void IncrementAdCount(int modeIndex);
    static void ResetAdCount(int modeIndex);

  private:
    static constexpr std::array<std::string_view, 3> Levels{"CareerModeLevels", "PrankModeLevels",
                                                            "FamilyModeLevels"};
    static constexpr std::array<std::string_view, 3> Modes{"CareerMode", "PrankMode", "FamilyMode"};
    static constexpr std::array<std::string_view, 4> ModeAds{"Mode1Ads", "Mode2Ads", "Mode3Ads",
                                                             "Mode4Ads"};
};

// The other keys of the saved layout, named once for the classes that read and write them.
namespace keys {
inline constexpr std::string_view SelectedMode = "SelectedMode";
inline constexpr std::string_view SelectedLevels = "SelectedLevels";
inline constexpr std::string_view TotalCoins = "TotalCoins";
inline constexpr std::string_view TotalScore = "TotalScore";
inline constexpr std::string_view Get500Coin = "Get500Coin";
inline constexpr std::string_view TotalLevelsVideo = "TotalLevelsVideo";
inline constexpr std::string_view TotalModesVideo = "TotalModesVideo";
inline constexpr std::string_view UnlockAllPlayerVideo = "UnlockAllPlayerVideo";
inline constexpr std::string_view TotalVideoHuntingMode = "TotalVideoHuntingMode";
inline constexpr std::string_view NextDay = "NextDay";
inline constexpr std::string_view CollectedDay = "CollectedDay";
inline constexpr std::string_view NextDayspin = "NextDayspin";
inline constexpr std::string_view rabitbuy = "rabitbuy";
inline constexpr std::string_view DressTextureID = "DressTextureID";
inline constexpr std::string_view HeadphoneTextureID = "HeadphoneTextureID";
inline constexpr std::string_view WristWatchTextureID = "WristWatchTextureID";
inline constexpr std::string_view HeadPhone = "HeadPhone";
inline constexpr std::string_view WristWatch = "WristWatch";
inline constexpr std::string_view Drees1 = "Drees1";
inline constexpr std::string_view MusicOnPref = "MusicOnPref";  // float, absent reads 1.0
inline constexpr std::string_view SoundOnPref = "SoundOnPref";  // absent reads 1
inline constexpr std::string_view sound = "sound";
inline constexpr std::string_view C_Num = "C_Num";
inline constexpr std::string_view OnGameStart = "OnGameStart";
inline constexpr std::string_view tutroilValue = "tutroilValue";
inline constexpr std::string_view FirstDrag = "FirstDrag";
inline constexpr std::string_view Rated = "Rated";
inline constexpr std::string_view SavedLevel = "SavedLevel";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view UnlockAllLevels = "UnlockAllLevels";
inline constexpr std::string_view UnlockAllMode = "UnlockAllMode";
inline constexpr std::string_view SurvivalMode = "SurvivalMode";
inline constexpr std::string_view SurvivalModeLevels = "SurvivalModeLevels";
inline constexpr std::string_view UnlockAlldreeses = "UnlockAlldreeses";
inline constexpr std::string_view HuntingMode = "HuntingMode";
inline constexpr std::string_view InPlayMode = "InPlayMode";
inline constexpr std::string_view ByAnimal = "ByAnimal";
inline constexpr std::string_view water = "water";
// Written by name by the unlock-all-levels video reward.
inline constexpr std::string_view CareerModeLevels = "CareerModeLevels";
}  // namespace keys

}  // namespace game
