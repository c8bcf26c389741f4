#pragma once
// PlayerAnimationC: drives the player's animation from its movement. Stand-in: a component
// that GameManager and LevelManager switch on and off.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class PlayerAnimationC : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(PlayerAnimationC, (), (), (), ())
};

}  // namespace game
