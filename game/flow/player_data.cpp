#include "game/flow/player_data.hpp"

#include "game/flow/stored_values.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

namespace {

engine::World& CurrentWorld() {
    // Dereferenced without a test: a current World must exist before any PlayerData call.
    return *engine::World::Current();
}
engine::PrefStore& Prefs() {
    return CurrentWorld().Prefs();
}

// The key of `index` in `list`, or empty (with a log line) when the index is outside it.
template <size_t N>
std::string_view KeyAt(const std::array<std::string_view, N>& list, int index, const char* what) {
    // The negative test comes first because the cast would turn -1 into a huge number. With three
    // keys, index 3 is refused and logged as outside 0..2.
    if (index >= 0 && static_cast<size_t>(index) < N) return list[index];
    CurrentWorld().GetLog().Error("[PlayerData] {} index {} is outside 0..{}", what, index, N - 1);
    return {};
}

}  // namespace

int PlayerData::CurrentLevelOfMode(int modexIndex) {
    const auto key = KeyAt(Levels, modexIndex, "mode");
    if (key.empty()) return 0;
    const int stored = Prefs().GetInt(key, 0);
    if (stored >= 0) return stored;
    // No play writes a negative progress; it reads as the first level everywhere (the key stays
    // as it is until the mode advances).
    ReportDamagedValue(CurrentWorld(), key, stored, "a progress below 0 counts as 0");
    return 0;
}

void PlayerData::IncrementLevel(int modexIndex) {
    const auto key = KeyAt(Levels, modexIndex, "mode");
    if (!key.empty())
        Prefs().SetInt(key,
                       AddToStoredCount(CurrentWorld(), key, CurrentLevelOfMode(modexIndex), 1));
}

bool PlayerData::IsModeUnlocked(int modeIndex) {
    const auto key = KeyAt(Modes, modeIndex, "mode");
    // A refused index counts as locked.
    return !key.empty() && Prefs().GetInt(key, 0) == 1;
}

void PlayerData::UnlockMode(int modeIndex) {
    const auto key = KeyAt(Modes, modeIndex, "mode");
    if (key.empty()) return;
    Prefs().SetInt(key, 1);
    Prefs().SetInt(keys::SelectedMode, 1);
}

int PlayerData::GetAdCount(int modeIndex) {
    const auto key = KeyAt(ModeAds, modeIndex, "ad count");
    return key.empty() ? 0 : Prefs().GetInt(key, 0);
}

void PlayerData::IncrementAdCount(int modeIndex) {
    const auto key = KeyAt(ModeAds, modeIndex, "ad count");
    if (!key.empty())
        Prefs().SetInt(key, AddToStoredCount(CurrentWorld(), key, GetAdCount(modeIndex), 1));
}

void PlayerData::ResetAdCount(int modeIndex) {
    const auto key = KeyAt(ModeAds, modeIndex, "ad count");
    if (!key.empty()) Prefs().SetInt(key, 0);
}

}  // namespace game
