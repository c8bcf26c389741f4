/*
 * Keeps the motion asked of a component in a BodyState made on first use, and hands it on to the
 * Bullet body while that is in the world. Setters store the value first, so a request made before
 * the body joins is not dropped; getters read Bullet when they can and the stored value otherwise.
 * Physics learns of the component through OnEnable and OnDisable.
 */
#include "platform/physics/rigid_body.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/bullet_state.hpp"
#include "platform/physics/physics.hpp"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

RigidBody::RigidBody() = default;
// Copies the authored fields only. state_ stays null, so the copy makes its own BodyState and
// never shares a Bullet body with the source.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation) {}
RigidBody::~RigidBody() = default;

physics_detail::BodyState& RigidBody::State() const {
    if (!state_) state_ = std::make_unique<physics_detail::BodyState>();
    return *state_;
}

void RigidBody::OnEnable() {
    GetWorld().Get<Physics>().Register(*this);
}

void RigidBody::OnDisable() {
    if (auto* physics = GetWorld().Find<Physics>()) physics->Unregister(*this);
}

bool RigidBody::InWorld() const {
    return state_ && state_->inWorld;
}

glm::vec3 RigidBody::Velocity() const {
    auto& s = State();
    if (isKinematic) return glm::vec3(0.0f);
    if (s.body && s.inWorld) return ToGlm(s.body->getLinearVelocity());
    return s.velocity;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    auto& s = State();
    s.velocity = v;
    if (s.body && s.inWorld && !s.kinematic) {
        s.body->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so without the wake-up the new velocity would have
        // no effect yet.
        s.body->activate(true);
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    auto& s = State();
    if (isKinematic) return glm::vec3(0.0f);
    if (s.body && s.inWorld) return ToGlm(s.body->getAngularVelocity());
    return s.angularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    auto& s = State();
    s.angularVelocity = w;
    if (s.body && s.inWorld && !s.kinematic) {
        s.body->setAngularVelocity(ToBt(w));
        s.body->activate(true);
    }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    auto& s = State();
    switch (mode) {
        case ForceMode::Force:
            s.pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // Scaled here because Bullet divides by mass: an acceleration of 10 on a mass of 2 is
            // stored as a force of 20.
            s.pendingForce += force * mass;
            break;
        case ForceMode::Impulse:
            s.pendingImpulse += force;
            break;
        case ForceMode::VelocityChange:
            s.pendingImpulse += force * mass;
            break;
    }
    // Impulses change the velocity at once when the body is in the world.
    if (s.body && s.inWorld && !s.kinematic && s.pendingImpulse != glm::vec3(0.0f)) {
        // The sum includes impulses gathered before the body joined the world; it is zeroed below
        // so none is applied twice.
        s.body->applyCentralImpulse(ToBt(s.pendingImpulse));
        s.body->activate(true);
        s.pendingImpulse = glm::vec3(0.0f);
    }
}

void RigidBody::SetAngularFactor(const glm::vec3& factor) {
    auto& s = State();
    s.angularFactor = factor;
    if (s.body && !freezeRotation) s.body->setAngularFactor(ToBt(factor));
}

void RigidBody::SetFriction(float friction) {
    auto& s = State();
    s.friction = friction;
    if (s.body) s.body->setFriction(friction);
}

ENGINE_REGISTER_COMPONENT(RigidBody);

}  // namespace engine
