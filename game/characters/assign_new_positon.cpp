/*
 * Registers the component with the engine and defines no behaviour here.
 */
#include "game/characters/assign_new_positon.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AssignNewPositon);

}  // namespace game
