/*
 * Writes a level mark and lifts a shared best mark: currentLevel 4 stores 5 under the key, while a
 * SavedLevel of 7 stays 7.
 */
#include "game/flow/cl_progress.hpp"

#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CLProgress);

void CLProgress::UpdateLevel(const std::string& key, int currentLevel) {
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.SetInt(key, currentLevel + 1);
    const int value = prefs.GetInt(key, 0);
    if (prefs.GetInt(keys::SavedLevel, 0) < value) prefs.SetInt(keys::SavedLevel, value);
}

}  // namespace game
