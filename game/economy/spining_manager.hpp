#pragma once
// SpiningManager: the prize wheel of the main menu. Stand-in: only spinStart, which the main
// menu calls to start a wheel run; the wheel, its runs, sounds and prizes land with the spin
// wheel. The body does nothing.
//
// Lifecycle: a component on the wheel's scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class SpiningManager : public engine::Component {
  public:
    // Starts a wheel run.
    void spinStart() {}

    BOOST_DESCRIBE_CLASS(SpiningManager, (), (spinStart), (), ())
};

}  // namespace game
