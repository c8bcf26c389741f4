#pragma once
// PlayerMove: the player's walking. Stand-in: a component that GameManager and LevelManager
// switch on and off; the movement comes with the player character.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class PlayerMove : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(PlayerMove, (), (), (), ())
};

}  // namespace game
