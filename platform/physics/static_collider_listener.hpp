#pragma once
// StaticColliderListener: told by the Physics service when the static solid geometry of the
// world changes, so that what is built from it (the navigation mesh) can follow.
//
// A static solid collider is a collider in the physics world with no rigid body at or above its
// object, that is not a trigger and not a character controller. The listener hears of one when
// it joins the world, leaves it, moves or changes shape, with the world-space box it covered
// (a leave, and the old place of a move) or covers now (a join, and the new place of a move).
// Leaving is told at once (a collider leaves when it is disabled, deactivated or destroyed);
// joining, moving and reshaping are told at the next sync of the physics world (the next fixed
// step or query), since that is when Physics sees them.
//
// Lifecycle: an interface. Physics holds plain pointers to its listeners and never owns them; a
// listener removes itself (Physics::RemoveStaticListener) before it goes. Calls come from inside
// the physics service's own work: a listener must not change the physics world from them, nor add
// or remove listeners.
#include <glm/vec3.hpp>

namespace engine {

class Collider;

class StaticColliderListener {
  public:
    virtual void OnStaticColliderChanged(const Collider& collider, const glm::vec3& min,
                                         const glm::vec3& max) = 0;

  protected:
    ~StaticColliderListener() = default;
};

}  // namespace engine
