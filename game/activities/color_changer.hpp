#pragma once
// ColorChanger: highlights an object by changing its colour. Stand-in: a component that
// LevelManager's drag sequence switches on.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class ColorChanger : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(ColorChanger, (), (), (), ())
};

}  // namespace game
