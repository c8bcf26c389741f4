/*
 * Polls reachability each frame and freezes the time scale while offline; only Restore_Connection
 * undoes that, so regaining the network alone does not resume play.
 */
#include "game/ads/check_connectivity.hpp"

#include "platform/core/world.hpp"
#include "platform/sdk/network_reachability.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CheckConnectivity);

void CheckConnectivity::Update() {
    if (Editor || !Connection_Canvas) return;
    if (GetWorld().Get<engine::NetworkReachability>().Reachable()) return;
    Connection_Canvas->SetActive(true);
    float& scale = GetWorld().GetTime().timeScale;
    // Saved on the first offline frame only: 0.5 is stored, then the scale becomes 0; saving again
    // next frame would store 0 and leave the retry nothing to resume.
    if (!pausedFrom_) pausedFrom_ = scale;
    scale = 0.0f;
}

void CheckConnectivity::Restore_Connection() {
    if (!GetWorld().Get<engine::NetworkReachability>().Reachable()) return;
    if (Connection_Canvas) Connection_Canvas->SetActive(false);
    if (!pausedFrom_) return;
    GetWorld().GetTime().timeScale = *pausedFrom_;
    pausedFrom_.reset();
}

}  // namespace game
