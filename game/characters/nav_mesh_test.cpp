/*
 * Registers NavMeshTest as a component and defines no frame logic.
 */
#include "game/characters/nav_mesh_test.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(NavMeshTest);

}  // namespace game
