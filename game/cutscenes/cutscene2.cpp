/*
 * Registers the component with the engine and adds no behaviour.
 */
#include "game/cutscenes/cutscene2.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Cutscene2);

}  // namespace game
