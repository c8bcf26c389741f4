/*
 * Re-aims at the player's current position every late frame, changing rotation but not position.
 */
#include "game/economy/in_app_camera.hpp"

#include "platform/core/transform.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(InAppCamera);

void InAppCamera::LateUpdate() {
    if (engine::SceneObject* player = Player.Get())
        GetTransform().LookAt(player->GetTransform().Position());
}

}  // namespace game
