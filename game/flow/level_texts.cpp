/*
 * Registers the two text holders with the engine as components.
 */
#include "game/flow/level_texts.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(WinStatement);
ENGINE_REGISTER_COMPONENT(Quest);

}  // namespace game
