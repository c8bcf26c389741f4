#include "game/flow/on_boarding.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(OnBoarding);

}  // namespace game
