/*
 * Keeps the stop reasons as bits in one mask and rewrites the time scale after each change, so
 * time runs again once the last bit is cleared.
 */
#include "game/flow/game_clock.hpp"

#include "platform/core/world.hpp"

namespace game {

void GameClock::Hold(Reason reason) {
    held_ |= static_cast<uint8_t>(reason);
    Apply();
}

void GameClock::Release(Reason reason) {
    held_ &= static_cast<uint8_t>(~static_cast<uint8_t>(reason));
    Apply();
}

bool GameClock::Holds(Reason reason) const {
    return (held_ & static_cast<uint8_t>(reason)) != 0;
}

void GameClock::StartScene() {
    held_ = 0;
    Apply();
}

void GameClock::Apply() {
    world_.GetTime().timeScale = Stopped() ? 0.0f : 1.0f;
}

}  // namespace game
