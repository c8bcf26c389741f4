/*
 * Registers DragObjectsUniversal as a component and defines no frame logic.
 */
#include "game/characters/drag_objects_universal.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(DragObjectsUniversal);

}  // namespace game
