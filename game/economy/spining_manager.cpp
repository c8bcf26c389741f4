/*
 * Registers the wheel component, whose one method is inline in the class.
 */
#include "game/economy/spining_manager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SpiningManager);

}  // namespace game
