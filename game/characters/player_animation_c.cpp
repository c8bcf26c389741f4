#include "game/characters/player_animation_c.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerAnimationC);

}  // namespace game
