/*
 * Registers the obstacle with the Navigation service while it is enabled.
 */
#include "platform/nav/nav_mesh_obstacle.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/navigation.hpp"

namespace engine {

// Only the authored settings are copied; a copy starts unregistered, with no hole of its own.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other)
    : Component(other),
      carve(other.carve),
      moveThreshold(other.moveThreshold),
      timeToStationary(other.timeToStationary) {}

void NavMeshObstacle::OnEnable() {
    GetWorld().Get<Navigation>().Register(*this);
}

void NavMeshObstacle::OnDisable() {
    if (nav_) nav_->Unregister(*this);
}

ENGINE_REGISTER_COMPONENT(NavMeshObstacle);

}  // namespace engine
