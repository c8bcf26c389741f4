/*
 * Registers ColorChanger with the engine; no behaviour is defined here.
 */
#include "game/activities/color_changer.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ColorChanger);

}  // namespace game
