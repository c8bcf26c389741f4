#include "game/characters/players_came_cangfigratons.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayersCameCangfigratons);

void PlayersCameCangfigratons::cameCongfiger() {
    ++cameCongfigerCalls;
}

}  // namespace game
