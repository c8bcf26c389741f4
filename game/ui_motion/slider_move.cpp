/*
 * Registers SliderMove with the engine; the component adds no behaviour here.
 */
#include "game/ui_motion/slider_move.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SliderMove);

}  // namespace game
