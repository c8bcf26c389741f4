/*
 * Registers both swing directions as components; their movement comes from CameraSwing.
 */
#include "game/characters/camera_move_left.hpp"
#include "game/characters/camera_move_right.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CameraMoveLeft);
ENGINE_REGISTER_COMPONENT(CameraMoveRight);

}  // namespace game
