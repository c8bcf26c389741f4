#pragma once
// TargetMove: moves its object at constant speeds along its own axes, every frame by the frame
// time: the net local velocity is (rightSpeed - leftSpeed, upSpeed - downSpeed,
// forwardSpeed - backSpeed) units per second, turned with the object (its scale plays no part).
//
// Lifecycle: a component with authored speeds only (all 0 unless set).
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class TargetMove : public engine::Component {
  public:
    void Update() override;

  private:
    float forwardSpeed = 0.0f;
    float backSpeed = 0.0f;
    float rightSpeed = 0.0f;
    float leftSpeed = 0.0f;
    float upSpeed = 0.0f;
    float downSpeed = 0.0f;

    BOOST_DESCRIBE_CLASS(TargetMove, (), (), (),
                         (forwardSpeed, backSpeed, rightSpeed, leftSpeed, upSpeed, downSpeed))
};

}  // namespace game
