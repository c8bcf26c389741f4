#pragma once
// WheelAutoRotate: a wheel that turns for a while, rests, and turns again, for ever. The timed
// routine RotateCycle, started before the first frame, switches the turning on for `moveTime`
// and off for `stopTime` seconds of game time, again and again; every frame while it is on the
// object turns about its own x axis by `rotationSpeed` × the frame's game time (900 degrees in
// each 3-second run with the defaults).
//
// Lifecycle: a component on the wheel; the routine stops with its object's deactivation.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/time/routine.hpp"

namespace game {

class WheelAutoRotate : public engine::Component {
  public:
    float rotationSpeed = 300.0f;  // degrees per second
    float moveTime = 3.0f;         // seconds of turning
    float stopTime = 2.0f;         // seconds of rest

    bool IsRotating() const { return isRotating; }

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(WheelAutoRotate, (), (rotationSpeed, moveTime, stopTime), (), ())

  private:
    engine::Routine RotateCycle();

    bool isRotating = true;
};

}  // namespace game
