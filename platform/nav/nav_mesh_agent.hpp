#pragma once
// NavMeshAgent: walks its object over the navigation mesh to a destination, steering around
// walls and other agents (DetourCrowd), turning the object to face where it goes.
//
// Lifecycle: a component. While enabled on an active object it is an agent of the Navigation
// service (world.Get<Navigation>()): it is put on the mesh at its object's position in the next
// Navigation phase and from then on moves its object's transform there, each frame, by game time.
// Moving the object by code teleports the agent (Warp does the same and tells whether the place
// is on the mesh). A disabled agent does nothing and leaves its object alone: a pose set while it
// is disabled holds when it is enabled again. Disabling drops the destination.
//
// On the last straight stretch the agent brakes with its `acceleration` so as to stop at the
// destination (it is put exactly on it once within 5 cm) or, with a `stoppingDistance`, that far
// short of it. The destination may be set at any time, also while disabled; it is taken to the
// nearest point of the mesh. The authored fields are read every frame.
//
// The mesh is built in the background (navigation.hpp). An agent whose ground is not built yet
// stands still until it is; a destination (or a Warp) where the tiles are still on their way is
// taken and decided on once they are in: the agent then walks there, or drops a destination that
// is off the mesh. When tiles change under a walking agent (an obstacle put down on its way) it
// keeps walking and finds its way again on the new ones.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"

namespace engine {

class Navigation;

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second squared
    float stoppingDistance = 0.0f;
    float radius = 0.5f;  // for avoiding other agents; the mesh is made for the settings' radius
    float height = 2.0f;
    bool updateRotation = true;

    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);

    void OnEnable() override;
    void OnDisable() override;

    // False when no point of the mesh lies near `target` and no tile near it is still to be
    // built (the agent then stays where it is).
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& Destination() const { return destination_; }
    // A destination is set and not reached yet.
    bool HasPath() const { return hasDestination_ && !arrived_; }
    // Path length to the destination (straight-line when the path is not known yet); 0 without
    // a destination.
    float RemainingDistance() const;
    glm::vec3 Velocity() const;
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

    // A stopped agent keeps its destination and stands still until resumed.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    void ResetPath();
    bool Warp(const glm::vec3& position);

    BOOST_DESCRIBE_CLASS(NavMeshAgent, (),
                         (speed, angularSpeed, acceleration, stoppingDistance, radius, height,
                          updateRotation),
                         (), ())

  private:
    friend class Navigation;
    Navigation* nav_ = nullptr;  // while registered
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool needsRequest_ = false;
    bool finalApproach_ = false;  // on the last straight, steered by velocity to stop on the spot
    glm::vec3 destination_{0.0f};
    glm::vec3 target_{0.0f};   // the destination on the mesh
    glm::vec3 lastPos_{0.0f};  // where the agent last put its object
    float appliedSpeed_ = -1.0f, appliedAcceleration_ = -1.0f, appliedRadius_ = -1.0f,
          appliedHeight_ = -1.0f;
};

}  // namespace engine
