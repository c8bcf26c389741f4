#pragma once
// Navigation: the navigation mesh of the loaded scene and the agents walking on it, on
// Recast/Detour (a tiled Detour mesh, DetourCrowd for the agents). A Service: reach it with
// world.Get<engine::Navigation>(); the World owns it. It makes the Physics service first, so it
// goes before Physics does.
//
// The mesh is made of the scene's static colliders: every enabled, non-trigger box, sphere or
// capsule collider on an active object whose layer is in `layerMask`, with no RigidBody at or
// above it and no NavMeshObstacle at or above it (character controllers never count). Each
// collider counts as its box (spheres and capsules by their bounding box); only surfaces that face
// up, no steeper than `agentMaxSlope`, are walkable, and the mesh keeps `agentRadius` away from
// walls. Carving obstacles (NavMeshObstacle) cut holes in it.
//
// Building: the mesh is wanted from the first frame with an agent or the first query after a
// scene load. It is cut into tiles (NavigationSettings::tileSize cells), built by worker threads
// and put into the mesh in the Navigation phase of later frames, nearest the agents first; until
// then queries answer from the tiles already in. A tile sent to the workers is in within
// `maxBuildFrames` frames (that frame waits for it if need be). The mesh follows the level: a
// static collider that joins, leaves, moves or changes shape (Physics tells), and an obstacle
// that carves or stops carving, mark the region it covered or covers as dirty, and only the tiles
// that region touches are built again. Agents keep walking while tiles are rebuilt and are steered
// onto the new tiles as they come in. A change made during a frame is seen by the Navigation
// phase of that frame or, for a collider that joins the physics world lazily, of the next one.
// Rebuild() builds everything at once instead (tools, benchmarks); MarkDirty() rebuilds
// everything in the background. The worker threads start with the first tile and are joined at
// the World's end, before any service goes (StopThreads; each finishes the tile it is on).
//
// Limits: the mesh never holds more than `maxTiles` tiles. When the colliders of a scene need
// more, nothing is built and an error names a collider that takes it past the limit; when a later
// change would, its new tiles are left out with such an error. The work of a build and of a
// change is bounded by the limit, never by the size of a collider. The content check reports the
// scenes whose colliders could not fit (nav_mesh_check.hpp).
//
// Put things that move out of the way of whoever walks up (door leaves) on the "Ignore NavMesh"
// layer (kIgnoreNavMeshLayer): they neither block the mesh nor carve it. Changing a collider's
// layer at run time is not seen: call MarkDirty(min, max) over it.
//
// Agents (NavMeshAgent components) are moved in the Navigation phase of the frame, after
// Update and routines, by game time. See nav_mesh_agent.hpp.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/object_table.hpp"
#include "platform/core/service.hpp"
#include "platform/nav/nav_tile_grid.hpp"
#include "platform/nav/navigation_settings.hpp"
#include "platform/physics/static_collider_listener.hpp"

namespace engine {

class World;
class Physics;
class Collider;
class NavMeshAgent;
class NavMeshObstacle;
class NavBuildWorkers;
struct NavTileJob;
struct NavTileInput;
struct OrientedBox;

// What the tiles of the last build were made of. A build runs from a change (or the first need)
// until every tile it touched is in.
struct NavMeshBuildStats {
    int triangles = 0;  // input triangles of the tiles built
    int tiles = 0;      // tiles built with polygons
    int polygons = 0;
    double milliseconds = 0.0;  // from the first tile sent to the workers to the last one in
};

class Navigation : public Service, private StaticColliderListener {
  public:
    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void OnPhase(FramePhase phase) override;
    void OnSceneUnloaded() override;
    void StopThreads() override;

    // Changes to the mesh's values (all but the query extents and the build's threads and
    // frames) rebuild it from scratch at the next Navigation phase.
    NavigationSettings& Settings() { return settings_; }

    // Builds the whole mesh now from the colliders as they are, waiting for the workers (agents
    // are put back on it); false when nothing is walkable or the mesh would pass its limit.
    bool Rebuild();
    // Everything is built again, in the background.
    void MarkDirty();
    // The tiles touching the box from `min` to `max` are built again, in the background.
    void MarkDirty(const glm::vec3& min, const glm::vec3& max);
    // True while some tile waits to be built or put in.
    bool IsBuilding() const;
    // At least one tile is in the mesh.
    bool HasMesh() const;
    int TileCount() const;
    const NavMeshBuildStats& LastBuild() const { return stats_; }

    // The corners of the shortest path from `from` to `to` (both taken to the nearest point on
    // the mesh), first and last included. Empty when either end is off the mesh or `to` cannot
    // be reached from `from`.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to);
    // The nearest point on the mesh within `maxDistance` (straight line) of `position`.
    bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& hit);

  private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    struct Mesh;
    struct Tile {
        bool built = false;     // in the mesh
        bool dirty = false;     // to be built again
        bool inFlight = false;  // with the workers
    };
    struct InFlight {
        uint64_t id;
        TileCoord tile;
        int submitFrame;
    };
    struct Mark {
        NavBounds bounds;
        ObjectTable::Id collider;  // the collider that changed, if any
    };

    // The mesh.
    void Want();
    void Advance(bool block);
    bool MeshSettingsChanged() const;
    void ResetMesh();
    bool CreateMesh(glm::vec2 origin);
    void ScanAll();
    void ApplyMarks();
    void MarkTiles(const TileRange& range);
    void UpdateObstacles(float dt);
    void Collect(bool block);
    void Apply(NavTileJob& job);
    void Submit();
    bool Gather(const TileCoord& tile, NavTileInput& input);
    void RemoveTile(const TileCoord& tile);
    void FinishBuildIfDone();
    void DropLostDestinations();
    bool Pending(const glm::vec3& position);
    bool Counts(const Collider& c) const;
    bool UnderObstacle(const Collider& c) const;
    void TooLarge(const Collider* c, const NavBounds& box, bool alone, const char* outcome);
    void OnStaticColliderChanged(const Collider& collider, const glm::vec3& min,
                                 const glm::vec3& max) override;

    // Obstacles.
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);
    bool ObstacleBoxes(const NavMeshObstacle& o, NavBounds& bounds,
                       std::vector<OrientedBox>* boxes) const;

    // Agents.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool Nearest(const glm::vec3& position, glm::vec3& onMesh, unsigned int* ref = nullptr);
    bool Place(NavMeshAgent& agent, const glm::vec3& position);
    void RemoveFromCrowd(NavMeshAgent& agent);
    void Request(NavMeshAgent& agent);
    void Reset(NavMeshAgent& agent);
    void Approach(NavMeshAgent& agent);
    void ApplyParams(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    glm::vec3 AgentVelocity(const NavMeshAgent& agent) const;
    float GroundHeight(const NavMeshAgent& agent, const glm::vec3& onMesh) const;
    void MoveAgents(float dt);

    World& world_;
    Physics& physics_;
    NavigationSettings settings_;
    NavigationSettings built_;  // the settings the mesh was made with
    std::unique_ptr<Mesh> mesh_;
    NavTileGrid grid_;
    std::unordered_map<TileCoord, Tile, TileCoordHash> tiles_;
    std::vector<Mark> marks_;
    std::vector<InFlight> inFlight_;
    std::unique_ptr<NavBuildWorkers> workers_;
    uint64_t generation_ = 1;  // of the mesh: tiles built for an older one are dropped
    uint64_t nextJob_ = 1;
    bool wanted_ = false;
    bool scanDue_ = true;   // every tile is to be found anew
    bool refused_ = false;  // the last scan found more than the limit: changes scan again
    bool tilesChanged_ = false;
    bool settleDue_ = false;  // destinations are to be looked at once the build settles
    bool building_ = false;
    double buildStarted_ = 0.0;
    NavMeshBuildStats stats_;
    std::string lastLimitError_;  // said once until the mesh fits again
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<Collider*> found_;  // scratch for physics overlaps
};

}  // namespace engine
