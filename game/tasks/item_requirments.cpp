#include "game/tasks/item_requirments.hpp"

#include "platform/content/content_checks.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ItemRequirments);
// Fills no item panel yet: the content checks refuse a level that requires items.
ENGINE_REGISTER_STAND_IN(ItemRequirments);

}  // namespace game
