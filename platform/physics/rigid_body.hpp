#pragma once
// RigidBody: makes its object a body moved by the physics simulation (or, when kinematic, a body
// moved by code that pushes others).
//
// Lifecycle: a component. The body joins the physics world while it is enabled and its object is
// active, built from the non-trigger colliders on its object and on its children (down to any
// child with a RigidBody of its own); without colliders it is a point mass that collides with
// nothing. The body is rebuilt when that set of colliders changes. It leaves the Bullet world
// before its Bullet objects are deleted.
//
// Motion: after each fixed step a dynamic body writes its pose to its object's transform.
// Moving the object by code teleports the body (its velocity is kept). A kinematic body follows
// its transform and is never moved by the simulation.
//
// The authored fields are read before every fixed step, so writing them at run time works as
// assigning a property: `body->isKinematic = false; body->drag = 0.05f;`.
//   drag, angularDrag: velocity is multiplied by 1 / (1 + drag * dt) every step.
//   freezeRotation: the simulation never turns the body.
// Forces (AddForce) gather until the next fixed step, which applies them once and forgets them.
// Velocity and forces of a kinematic body are ignored.
#include <memory>

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"

namespace engine {

class Physics;
namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // mass * distance / s², applied over the next step
    Acceleration,    // distance / s², over the next step, mass ignored
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, mass ignored
};

class RigidBody : public Component {
  public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // Run-time tuning for controllers (not authored): how much the body may turn about each
    // world axis (1 free, 0 locked; freezeRotation locks all), and its surface friction
    // (0.5 by default; contact friction is the product of both surfaces').
    void SetAngularFactor(const glm::vec3& factor);
    void SetFriction(float friction);

    bool InWorld() const;

    BOOST_DESCRIBE_CLASS(RigidBody, (),
                         (mass, drag, angularDrag, useGravity, isKinematic, freezeRotation), (), ())

  private:
    friend class Physics;
    physics_detail::BodyState& State() const;
    mutable std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
