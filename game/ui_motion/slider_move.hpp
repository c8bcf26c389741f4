#pragma once
// SliderMove: a component that scenes still carry; it has no fields and does nothing.
//
// Lifecycle: a component with no state.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class SliderMove : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(SliderMove, (), (), (), ())
};

}  // namespace game
