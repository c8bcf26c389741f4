/*
 * Picks the controls or the hint panel from one saved number, which reads 0 when absent, so a
 * fresh save gets the panel. A missing game manager only skips the controls call.
 */
#include "game/flow/on_boarding.hpp"

#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(OnBoarding);

void OnBoarding::OnStart() {
    GameManager* gm = GameManager::Instance.Get();
    if (GetWorld().Prefs().GetInt(keys::OnGameStart, 0) == 1) {
        if (gm) gm->CharacterControls();
        Object().SetActive(false);
        return;
    }
    if (engine::Image* panel = OnboardingPanel.Get()) panel->Object().SetActive(true);
    if (gm) gm->CharacterControlsOff();
}

}  // namespace game
