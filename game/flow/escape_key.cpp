/*
 * Routes a pause request to the scene instance that exists, trying the level's manager before the
 * sandbox. PressEscape looks at the settings panel before the pause, since settings opened from
 * the pause panel leave the pause held underneath.
 */
#include "game/flow/escape_key.hpp"

#include "game/flow/game_manager.hpp"
#include "game/sandbox/sandbox_pause.hpp"

namespace game {

bool OpenPausePanel() {
    if (GameManager* gm = GameManager::Instance.Get()) {
        if (!gm->CanPause()) return false;
        gm->PauseMenu();
        return true;
    }
    if (SandboxPause* sandbox = SandboxPause::Instance.Get()) {
        // TogglePause works both ways, so a sandbox already paused is left alone here.
        if (sandbox->Paused()) return false;
        sandbox->TogglePause();
        return true;
    }
    return false;
}

bool PressEscape() {
    if (GameManager* gm = GameManager::Instance.Get()) {
        if (gm->SettingsShown()) {
            gm->SettingOff();
            return true;
        }
        if (gm->Paused()) {
            gm->Resume();
            return true;
        }
        return OpenPausePanel();
    }
    if (SandboxPause* sandbox = SandboxPause::Instance.Get()) {
        sandbox->TogglePause();
        return true;
    }
    return false;
}

}  // namespace game
