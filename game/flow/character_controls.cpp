/*
 * Saves the chosen control scheme, shows its first object and tells the game manager, whose HUD it
 * also switches around the panel. Without a manager the choice is still saved and shown.
 */
#include "game/flow/character_controls.hpp"

#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CharacterControls);

void CharacterControls::OnStart() {
    GM = GameManager::Instance.Get();
}

GameManager* CharacterControls::Manager() {
    // The cached reference is looked up again whenever it is empty, which covers a manager that
    // registers after OnStart.
    if (!GM) GM = GameManager::Instance.Get();
    return GM.Get();
}

void CharacterControls::SettingPopUp() {
    if (GameManager* gm = Manager()) gm->GuiOff();
}

void CharacterControls::ControlsChange(int ControlValue) {
    if (ControlValue < 0 || ControlValue >= static_cast<int>(Controls.size())) {
        GetWorld().GetLog().Error(
            "[CharacterControls] {}: control scheme {} does not exist (the panel has {}).",
            Object().Path(), ControlValue, Controls.size());
        return;
    }
    auto& prefs = GetWorld().Prefs();
    prefs.SetInt(keys::C_Num, ControlValue);
    const auto& scheme = Controls[ControlValue].PControl;
    // A scheme may be authored without objects, and front() on an empty vector is undefined.
    if (!scheme.empty())
        if (engine::SceneObject* first = scheme.front().Get()) first->SetActive(true);
    if (GameManager* gm = Manager()) gm->ControlNumber = prefs.GetInt(keys::C_Num, 0);
}

void CharacterControls::ControlsOk() {
    if (GameManager* gm = Manager()) gm->GuiOn();
}

}  // namespace game
