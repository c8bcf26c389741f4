#include "game/tasks/level_buttons.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelButtons);

void LevelButtons::OnButton() {
    ++onButtonCalls;
}

}  // namespace game
