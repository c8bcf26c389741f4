#include "game/characters/cutsceen_came.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CutsceenCame);

}  // namespace game
