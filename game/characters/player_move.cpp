#include "game/characters/player_move.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerMove);

}  // namespace game
