#pragma once
// StaticNavMesh: a navigation mesh built at once, on the calling thread, from a list of boxes,
// to be looked at rather than walked on: where the nearest walkable place is, whether one place
// can be reached from another and how far the walk is. The content checks use it
// (content_checks.hpp) to see a level as the game's Navigation service would build it, without a
// physics world and without running anything.
//
// The boxes are the static colliders as the Navigation service counts them (the caller picks
// them); the mesh is cut into the same tiles (NavTileGrid, counted from the lowest corner of all
// boxes) and each tile is built by BuildNavTile with the given NavigationSettings. Carving
// obstacles are not modelled. Past `maxTiles` nothing is built and Error() says why.
//
// A plain value that owns its Detour mesh; queries keep a small cache of what they found (the
// places reachable from a start), so they are not safe to run from two threads at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/navigation_settings.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

class StaticNavMesh {
  public:
    explicit StaticNavMesh(const std::vector<OrientedBox>& boxes,
                           const NavigationSettings& settings = {});
    ~StaticNavMesh();
    StaticNavMesh(const StaticNavMesh&) = delete;
    StaticNavMesh& operator=(const StaticNavMesh&) = delete;

    // At least one tile has walkable polygons.
    bool HasMesh() const;
    // Why the mesh could not be built (empty when it was, or when nothing is walkable).
    const std::string& Error() const { return error_; }
    int Polygons() const { return polygons_; }

    // The nearest point on the mesh within the settings' query extents of `position`.
    std::optional<glm::vec3> Nearest(const glm::vec3& position) const;
    // The length of the shortest walk from `from` to `to` (each taken to its nearest point on
    // the mesh), or nothing when there is no way.
    std::optional<float> PathLength(const glm::vec3& from, const glm::vec3& to) const;
    // The place nearest `target` (straight line) among all that can be walked to from `from`'s
    // nearest point on the mesh; nothing when `from` is off the mesh.
    std::optional<glm::vec3> NearestReachable(const glm::vec3& from, const glm::vec3& target) const;

  private:
    struct Mesh;
    using PolyRef = uint64_t;
    bool NearestPoly(const glm::vec3& position, glm::vec3& onMesh, PolyRef& ref) const;
    const std::vector<PolyRef>& Region(PolyRef start) const;

    NavigationSettings settings_;
    std::unique_ptr<Mesh> mesh_;
    std::string error_;
    int polygons_ = 0;
    // The polygons reachable from a start polygon, by the start's index in `regionOf_`.
    mutable std::unordered_map<PolyRef, int> regionOf_;
    mutable std::vector<std::vector<PolyRef>> regions_;
};

}  // namespace engine
