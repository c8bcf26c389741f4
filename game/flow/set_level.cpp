/*
 * Jumps the saved progress to a fixed level: setLevel stores it, passes it to the CLProgress on
 * the game manager's object, then destroys the button.
 */
#include "game/flow/set_level.hpp"

#include "game/flow/cl_progress.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SetLevel);

namespace {
constexpr int kShortcutLevel = 25;
}

void SetLevel::OnStart() {
    // Looked up once here; setLevel tests it again at each press.
    GM = GameManager::Instance.Get();
}

void SetLevel::setLevel() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.SetInt(keys::Level, kShortcutLevel);
    const int level = prefs.GetInt(keys::Level, 0);
    if (GameManager* gm = GM.Get()) {
        if (auto* progress = gm->Object().GetComponent<CLProgress>())
            progress->UpdateLevel(std::string(keys::Level), level);
        else
            GetWorld().GetLog().Warning("[SetLevel] The game manager's object has no CLProgress.");
    } else {
        GetWorld().GetLog().Warning("[SetLevel] There is no game manager.");
    }
    // Reached on the warning paths too, so the button goes even when no CLProgress was updated.
    if (engine::SceneObject* button = btn.Get()) GetWorld().Destroy(*button);
}

}  // namespace game
