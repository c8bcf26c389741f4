/*
 * Registers the component and includes the game manager's header, which its own header only
 * forward-declares.
 */
#include "game/flow/reference.hpp"

#include "game/flow/game_manager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Reference);

}  // namespace game
