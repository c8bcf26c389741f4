#pragma once
// NavMeshObstacle: marks an object whose colliders cut a hole in the navigation mesh (the parked
// car, furniture that a task moves about), so that agents walk around it and paths go another
// way. Removing it (disabling it, deactivating or destroying its object) fills the hole again.
//
// Lifecycle: a component. While enabled on an active object it is an obstacle of the Navigation
// service (world.Get<Navigation>()), which reads it in the Navigation phase of each frame.
//
// What it cuts: the boxes of the enabled, solid colliders on its object and its children (a
// sphere or capsule by its bounding box), on the layers of the mesh's layer mask, with a rigid
// body or without one; around them the mesh keeps the agents' radius. Those colliders never make
// walkable floor themselves while the obstacle is enabled, and with `carve` off they leave the
// mesh alone. Colliders on the "Ignore NavMesh" layer never carve: door leaves, which open for
// whoever walks up, go there.
//
// Moving: an obstacle carves where it is when it is enabled. Once it moves more than
// `moveThreshold` from where it carved (a car that drives off), the hole is filled, and it is cut
// again where the obstacle stands once it has not moved for `timeToStationary` seconds of game
// time; so a moving obstacle costs no rebuild per frame. The new holes are in the mesh a few
// frames later (the tiles are built by worker threads).
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/nav/nav_tile_grid.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

class Navigation;

class NavMeshObstacle : public Component {
  public:
    bool carve = true;
    float moveThreshold = 0.1f;     // metres
    float timeToStationary = 0.5f;  // seconds still before a moved obstacle carves again

    NavMeshObstacle() = default;
    NavMeshObstacle(const NavMeshObstacle& other);

    void OnEnable() override;
    void OnDisable() override;

    // True while its hole is cut (or being cut) in the mesh.
    bool IsCarving() const { return carving_; }

    BOOST_DESCRIBE_CLASS(NavMeshObstacle, (), (carve, moveThreshold, timeToStationary), (), ())

  private:
    friend class Navigation;
    Navigation* nav_ = nullptr;  // while registered
    bool fresh_ = true;          // registered and not looked at yet
    bool carving_ = false;
    float still_ = 0.0f;                    // seconds without moving
    bool hasSeen_ = false;                  // `seen_` holds something
    NavBounds seen_;                        // its bounds when last looked at
    NavBounds carved_;                      // the bounds of its hole
    std::vector<OrientedBox> carvedBoxes_;  // the boxes of its hole
};

}  // namespace engine
