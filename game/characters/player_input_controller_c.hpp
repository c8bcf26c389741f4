#pragma once
// PlayerInputControllerC: turns joystick input into the player's moves. Stand-in: a component
// that GameManager and LevelManager switch on and off.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class PlayerInputControllerC : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(PlayerInputControllerC, (), (), (), ())
};

}  // namespace game
