/*
 * Registers the ItemRequirments component with the engine and adds no behaviour.
 */
#include "game/tasks/item_requirments.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ItemRequirments);

}  // namespace game
