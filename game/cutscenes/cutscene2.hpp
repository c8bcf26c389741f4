#pragma once
// Cutscene2: the second cutscene camera behaviour on the main camera. Stand-in: GameManager
// only switches it off at the end of a level; its camera work comes with the cutscenes.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class Cutscene2 : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(Cutscene2, (), (), (), ())
};

}  // namespace game
