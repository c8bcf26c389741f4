#include "game/characters/player_input_controller_c.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerInputControllerC);

}  // namespace game
