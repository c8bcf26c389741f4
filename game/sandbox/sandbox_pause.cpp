/*
 * Each toggle flips one flag, and the game clock's Pause hold and the optional panel follow it.
 */
#include "game/sandbox/sandbox_pause.hpp"

#include "game/flow/game_clock.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SandboxPause);

void SandboxPause::OnCreate() {
    Instance = this;
    if (pausedPanel) pausedPanel->SetActive(false);
}

void SandboxPause::OnDestroy() {
    // A newer instance may already hold the slot, and clearing it then would lose that one.
    if (Instance == this) Instance = nullptr;
}

void SandboxPause::TogglePause() {
    paused_ = !paused_;
    GameClock& clock = GetWorld().Get<GameClock>();
    if (paused_)
        clock.Hold(GameClock::Reason::Pause);
    else
        clock.Release(GameClock::Reason::Pause);
    if (pausedPanel) pausedPanel->SetActive(paused_);
}

}  // namespace game
