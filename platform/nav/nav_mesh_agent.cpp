/*
 * Keeps an agent's destination and state, and leaves path finding and movement to the Navigation
 * service. `nav_` is set only while the agent is registered: without it, calls just update the
 * stored state or use the world's service for mesh queries.
 */
#include "platform/nav/nav_mesh_agent.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/navigation.hpp"

namespace engine {

// Copies the authored fields only; registration, destination and stopped state start from their
// defaults, so a copy never shares the original's place in the crowd.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      updateRotation(other.updateRotation) {}

void NavMeshAgent::OnEnable() {
    GetWorld().Get<Navigation>().Register(*this);
}

// `stopped_` is left alone, so an agent stopped before being disabled is still stopped when
// enabled again.
void NavMeshAgent::OnDisable() {
    if (nav_) nav_->Unregister(*this);
    hasDestination_ = false;
    arrived_ = false;
    needsRequest_ = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    Navigation& nav = nav_ ? *nav_ : GetWorld().Get<Navigation>();
    glm::vec3 onMesh;
    const bool found = nav.Nearest(target, onMesh);
    // While the tiles there are still being built the destination is kept, and decided on once
    // they are in.
    if (!found && !nav.Pending(target)) return false;
    // The same destination again (a walker sets it every frame) keeps the path it has.
    if (hasDestination_ && glm::length(target - destination_) < 0.01f) return true;
    hasDestination_ = true;
    arrived_ = false;
    destination_ = target;
    // Until the tiles are in there is no mesh point to aim at, so the raw target stands in for it.
    target_ = found ? onMesh : target;
    if (nav_) nav_->Request(*this);
    return true;
}

float NavMeshAgent::RemainingDistance() const {
    if (nav_) return nav_->RemainingDistance(*this);
    return hasDestination_ ? glm::length(destination_ - GetTransform().Position()) : 0.0f;
}

glm::vec3 NavMeshAgent::Velocity() const {
    return nav_ ? nav_->AgentVelocity(*this) : glm::vec3(0.0f);
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Repeating the current state must not reset or request the path again.
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    if (!nav_) return;
    if (stopped)
        nav_->Reset(*this);
    else
        nav_->Request(*this);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (nav_) nav_->Reset(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    Navigation& nav = nav_ ? *nav_ : GetWorld().Get<Navigation>();
    glm::vec3 onMesh;
    // The mesh point only decides whether the place is acceptable; the object goes to `position`
    // itself.
    if (!nav.Nearest(position, onMesh) && !nav.Pending(position)) return false;
    GetTransform().SetPosition(position);
    if (nav_) nav_->Place(*this, GetTransform().Position());
    return true;
}

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

}  // namespace engine
