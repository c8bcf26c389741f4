#include "game/characters/success_camera.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SuccessCamera);

}  // namespace game
