#pragma once
// Navigation: the navigation mesh of the loaded scene and the agents walking on it, on
// Recast/Detour (a tiled Detour mesh, DetourCrowd for the agents). A Service: reach it with
// world.Get<engine::Navigation>(); the World owns it.
//
// The mesh: built from the scene's static colliders — every enabled, non-trigger box, sphere or
// capsule collider on an active object whose layer is in `layerMask` and that has no RigidBody
// at or above it (character controllers never count). Each collider counts as its box (spheres
// and capsules by their bounding box); only surfaces that face up, no steeper than
// `agentMaxSlope`, are walkable, and the mesh keeps `agentRadius` away from walls.
// It is built when first needed after a scene load (the first frame with an agent, or the first
// query) and stays as it is: colliders switched on or off later do not change it until
// Rebuild() (or MarkDirty()) is called. Put moving things such as door leaves on a layer outside
// `layerMask` so that they do not cut the mesh.
//
// Agents (NavMeshAgent components) are moved in the Navigation phase of the frame, after
// Update and routines, by game time. See nav_mesh_agent.hpp.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/service.hpp"
#include "platform/physics/layers.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class World;
class NavMeshAgent;

struct NavigationSettings {
    float cellSize = 0.15f;  // horizontal voxel size, metres
    float cellHeight = 0.1f;
    float agentHeight = 1.8f;
    float agentRadius = 0.3f;
    float agentMaxClimb = 0.35f;  // highest step walked up
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 256;           // cells per side of one mesh tile
    int layerMask = kAllLayers;   // colliders on these layers make the mesh
    // Half sizes of the box in which the nearest point on the mesh is looked for.
    glm::vec3 queryExtents{2.0f, 3.0f, 2.0f};
    int maxAgents = 128;
};

struct NavMeshBuildStats {
    int triangles = 0;  // input triangles from the colliders
    int tiles = 0;      // tiles that got polygons
    int polygons = 0;
    double milliseconds = 0.0;
};

class Navigation : public Service {
  public:
    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void OnPhase(FramePhase phase) override;
    void OnSceneUnloaded() override;

    // Changes take effect at the next build.
    NavigationSettings& Settings() { return settings_; }

    // Builds the mesh now from the colliders as they are; false when nothing is walkable.
    bool Rebuild();
    // The mesh is built again before its next use.
    void MarkDirty() { dirty_ = true; }
    bool HasMesh();
    const NavMeshBuildStats& LastBuild() const { return stats_; }

    // The corners of the shortest path from `from` to `to` (both taken to the nearest point on
    // the mesh), first and last included. Empty when either end is off the mesh or `to` cannot
    // be reached from `from`.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to);
    // The nearest point on the mesh within `maxDistance` (straight line) of `position`.
    bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& hit);

  private:
    friend class NavMeshAgent;
    struct Mesh;

    bool EnsureMesh();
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
    NavigationSettings settings_;
    std::unique_ptr<Mesh> mesh_;
    NavMeshBuildStats stats_;
    std::vector<NavMeshAgent*> agents_;
    bool dirty_ = true;
};

}  // namespace engine
