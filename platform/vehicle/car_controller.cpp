/*
 * Drives a rigid body as an arcade car by rewriting its velocity on fixed steps while it is on the
 * ground. FixedUpdate flattens the forward axis, probes for ground, gets throttle and steering
 * through ReadInputs, then splits the velocity into forward, sideways and vertical parts, changes
 * the first two and joins them again. The turn rate depends on the new forward speed, so it is
 * computed last.
 */
#include "platform/vehicle/car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"

namespace engine {

namespace {

constexpr float kDefaultFriction = 0.5f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Moves `value` towards `target` by at most `step`.
float Toward(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

// Copies the authored fields only: a clone starts with its engine running, not grounded and with
// zero supplied inputs, whatever the original's state. A new authored field must be added here as
// well.
CarController::CarController(const CarController& other)
    : Component(other),
      maxSpeed(other.maxSpeed),
      maxReverseSpeed(other.maxReverseSpeed),
      acceleration(other.acceleration),
      braking(other.braking),
      rolling(other.rolling),
      maxSteerAngle(other.maxSteerAngle),
      wheelBase(other.wheelBase),
      grip(other.grip),
      groundCheck(other.groundCheck),
      controlEnabled(other.controlEnabled),
      readInput(other.readInput) {}

void CarController::OnEnable() {
    if (auto* body = GetComponent<RigidBody>()) {
        body->SetFriction(0.0f);  // the controller does the tyres' work
        body->SetAngularFactor(glm::vec3(0.0f, 1.0f, 0.0f));
    }
}

void CarController::OnDisable() {
    if (auto* body = GetComponent<RigidBody>()) {
        body->SetFriction(kDefaultFriction);
        body->SetAngularFactor(glm::vec3(1.0f));
    }
    grounded_ = false;
}

void CarController::SetInputs(float throttle, float steering) {
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    steering_ = std::clamp(steering, -1.0f, 1.0f);
}

void CarController::ReadInputs(float& throttle, float& steering) const {
    if (!readInput) {
        throttle = throttle_;
        steering = steering_;
        return;
    }
    const Input& in = GetWorld().GetInput();
    auto button = [&](const char* name) { return in.GetButton(name) ? 1.0f : 0.0f; };
    // Axis and buttons add up before clamping, so Accelerate with Brake cancels out and a full
    // axis plus a button still gives 1.
    throttle =
        std::clamp(in.GetAxis("Vertical") + button("Accelerate") - button("Brake"), -1.0f, 1.0f);
    steering = std::clamp(in.GetAxis("Horizontal") + button("Right") - button("Left"), -1.0f, 1.0f);
}

float CarController::ForwardSpeed() const {
    const auto* body = GetComponent<RigidBody>();
    if (!body) return 0.0f;
    glm::vec3 forward = GetTransform().Forward();
    forward.y = 0.0f;
    const float len = glm::length(forward);
    return len > 1e-4f ? glm::dot(body->Velocity(), forward / len) : 0.0f;
}

void CarController::FixedUpdate() {
    auto* body = GetComponent<RigidBody>();
    if (!body || body->isKinematic || !body->IsActiveAndEnabled()) return;
    const float dt = GetTime().fixedDeltaTime;
    const Transform& t = GetTransform();
    glm::vec3 forward = t.Forward();
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) return;  // standing on its nose
    forward = glm::normalize(forward);
    const glm::vec3 right = glm::cross(kUp, forward);

    RaycastHit hit;
    // The ray starts 0.5 above the origin and is longer by the same amount, so with groundCheck
    // 0.6 it runs 1.1 and ends 0.6 below the origin.
    grounded_ = GetWorld().Get<Physics>().Raycast(
        t.Position() + kUp * 0.5f, -kUp, 0.5f + groundCheck, hit, kAllLayers, false, &Object());
    if (!grounded_) return;  // in the air Bullet alone moves it

    float throttle = 0.0f, steering = 0.0f;
    const bool driven = controlEnabled && engineRunning_;
    if (driven) ReadInputs(throttle, steering);

    const glm::vec3 v = body->Velocity();
    float along = glm::dot(v, forward);
    float across = glm::dot(v, right);
    if (!driven) {
        along = Toward(along, 0.0f, braking * dt);
    } else if (throttle > 0.01f) {
        // Throttle against backward motion brakes first; a speed already above maxSpeed is left
        // alone rather than pulled down.
        along = along < -0.05f
                    ? Toward(along, 0.0f, braking * throttle * dt)
                    : (along < maxSpeed ? Toward(along, maxSpeed, acceleration * throttle * dt)
                                        : along);
    } else if (throttle < -0.01f) {
        along = along > 0.05f ? Toward(along, 0.0f, braking * -throttle * dt)
                              : Toward(along, -maxReverseSpeed, acceleration * -throttle * dt);
    } else {
        along = Toward(along, 0.0f, rolling * dt);
    }
    // At grip 10 and a 0.02 s step the slide keeps 1 - 0.2 = 0.8 of its speed; the floor of 0
    // stops a long step from reversing it.
    across *= std::max(0.0f, 1.0f - grip * dt);
    body->SetVelocity(forward * along + right * across + kUp * v.y);

    // A car of this wheel base turns at speed * tan(steer angle) / wheel base.
    const float steer = glm::radians(std::clamp(steering, -1.0f, 1.0f) * maxSteerAngle);
    // At 10 m/s and 35 degrees this is 10 * 0.70 / 2.6, about 2.7 radians per second; driving
    // backwards flips the sign. The 0.1 floor avoids division by zero.
    const float yawRate = along * std::tan(steer) / std::max(0.1f, wheelBase);
    body->SetAngularVelocity(glm::vec3(0.0f, yawRate, 0.0f));
}

ENGINE_REGISTER_COMPONENT(CarController);

}  // namespace engine
