/*
 * Switches the sandbox between paused and running, and gives one entry point that pauses whichever
 * scene is loaded.
 */
#include "game/sandbox/sandbox_pause.hpp"

#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SandboxPause);

void SandboxPause::OnCreate() {
    Instance = this;
    if (pausedPanel) pausedPanel->SetActive(false);
}

void SandboxPause::OnDestroy() {
    // A newer component may have taken over `Instance`; only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void SandboxPause::TogglePause() {
    paused_ = !paused_;
    GetWorld().GetTime().timeScale = paused_ ? 0.0f : 1.0f;
    if (pausedPanel) pausedPanel->SetActive(paused_);
}

bool OpenPausePanel() {
    // A level's GameManager takes precedence: while one exists, the sandbox is not consulted, even
    // when the level is already paused.
    if (GameManager* gm = GameManager::Instance.Get()) {
        if (gm->Pause && gm->Pause->ActiveSelf()) return false;
        gm->PauseMenu();
        return true;
    }
    if (SandboxPause* sandbox = SandboxPause::Instance.Get()) {
        if (sandbox->Paused()) return false;
        sandbox->TogglePause();
        return true;
    }
    return false;
}

}  // namespace game
