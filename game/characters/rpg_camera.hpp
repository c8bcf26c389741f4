#pragma once
// RPGCamera: the orbit camera behind the player, on the main camera. Stand-in: the hand-over
// call that others make after turning the player; `startRotatingCalls` counts them until the
// orbit camera itself lands.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class RPGCamera : public engine::Component {
  public:
    // Re-aims the camera behind its target's heading.
    void StartRotating();

    int startRotatingCalls = 0;  // not authored

    BOOST_DESCRIBE_CLASS(RPGCamera, (), (StartRotating), (), ())
};

}  // namespace game
