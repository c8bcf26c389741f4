#include "game/minimap/map_canvas_controller.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MapCanvasController);

}  // namespace game
