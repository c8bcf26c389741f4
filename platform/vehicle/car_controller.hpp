#pragma once
// CarController: drives a car made of a RigidBody (with its colliders) on the same object.
//
// The model is a simple arcade car, not Bullet's raycast vehicle (which needs authored wheels,
// suspension tuning and a fixed axis set-up): while the car stands on something (a short ray
// down from its object), every fixed step sets its velocity along its forward axis from throttle
// and brakes, takes out most of its sideways slide (tyre grip), and turns it about the vertical
// axis at the rate a car of `wheelBase` would turn at that speed with its wheels at the steering
// angle. Gravity and collisions stay Bullet's. The body turns only about the vertical axis and
// slides without surface friction while the controller is enabled; both are given back when it
// is disabled.
//
// Input (world.GetInput()), read while `controlEnabled`, the engine runs and `readInput` is set:
//   axis "Vertical"   throttle (+) and brake / reverse (-)
//   axis "Horizontal" steering (+ right)
//   buttons of the driving canvas: "Accelerate" (+1 throttle), "Brake" (-1), "Left", "Right".
// With `readInput` off (computer-driven cars) SetInputs() supplies the same values.
// With control off or the engine stopped the car brakes to a standstill.
//
// Lifecycle: a component; it works from FixedUpdate while enabled. It does nothing to a
// kinematic body (the game parks the car by making it kinematic).
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace engine {

class RigidBody;

class CarController : public Component {
  public:
    float maxSpeed = 18.0f;        // metres per second, forward
    float maxReverseSpeed = 5.0f;  // metres per second
    float acceleration = 6.0f;     // metres per second squared at full throttle
    float braking = 12.0f;        // deceleration of a full brake, and of a car left without control
    float rolling = 1.0f;         // deceleration when coasting
    float maxSteerAngle = 35.0f;  // degrees
    float wheelBase = 2.6f;       // metres
    float grip = 10.0f;           // share of the sideways slide taken out per second
    float groundCheck = 0.6f;     // metres below the object's origin that still count as ground
    bool controlEnabled = true;
    bool readInput = true;

    CarController() = default;
    CarController(const CarController& other);

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // The engine: stopped, the car ignores throttle and brakes to rest until started again.
    void StopEngine() { engineRunning_ = false; }
    void StartEngine() { engineRunning_ = true; }
    bool EngineRunning() const { return engineRunning_; }

    // Throttle and steering for a car that does not read input, each -1 .. 1.
    void SetInputs(float throttle, float steering);
    // Signed speed along the car's forward axis, metres per second.
    float ForwardSpeed() const;
    bool Grounded() const { return grounded_; }

    BOOST_DESCRIBE_CLASS(CarController, (),
                         (maxSpeed, maxReverseSpeed, acceleration, braking, rolling, maxSteerAngle,
                          wheelBase, grip, groundCheck, controlEnabled, readInput, StopEngine,
                          StartEngine),
                         (), ())

  private:
    void ReadInputs(float& throttle, float& steering) const;
    bool engineRunning_ = true;
    bool grounded_ = false;
    float throttle_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace engine
