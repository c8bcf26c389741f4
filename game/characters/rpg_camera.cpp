#include "game/characters/rpg_camera.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(RPGCamera);

void RPGCamera::StartRotating() {
    ++startRotatingCalls;
}

}  // namespace game
