/*
 * Polls reachability and stops the game clock behind a panel; a network that returns by itself
 * ends nothing here, as only Restore_Connection releases the hold.
 */
#include "game/ads/check_connectivity.hpp"

#include "game/flow/game_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/network_reachability.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CheckConnectivity);

void CheckConnectivity::Update() {
    // With no panel set the clock is not held either.
    if (Editor || !Connection_Canvas) return;
    if (GetWorld().Get<engine::NetworkReachability>().Reachable()) return;
    Connection_Canvas->SetActive(true);
    GetWorld().Get<GameClock>().Hold(GameClock::Reason::NoConnection);
}

void CheckConnectivity::Restore_Connection() {
    if (!GetWorld().Get<engine::NetworkReachability>().Reachable()) return;
    if (Connection_Canvas) Connection_Canvas->SetActive(false);
    GetWorld().Get<GameClock>().Release(GameClock::Reason::NoConnection);
}

}  // namespace game
