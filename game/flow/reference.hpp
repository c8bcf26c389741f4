#pragma once
// Reference: marks the scene object that carries the dialogue box (GameManager.RF) and points
// back at the game manager.
//
// Lifecycle: a component with one authored field, owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class GameManager;

class Reference : public engine::Component {
  public:
    engine::Ref<GameManager> GM;

    BOOST_DESCRIBE_CLASS(Reference, (), (GM), (), ())
};

}  // namespace game
