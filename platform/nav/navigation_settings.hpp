#pragma once
// NavigationSettings: how the navigation mesh is built and how large it may grow. A plain value;
// the Navigation service holds one (Navigation::Settings()), and the content check reads the
// defaults to tell which scenes could never get a mesh.
#include <glm/vec3.hpp>

#include "platform/physics/layers.hpp"

namespace engine {

struct NavigationSettings {
    float cellSize = 0.15f;  // horizontal voxel size, metres
    float cellHeight = 0.1f;
    float agentHeight = 1.8f;
    float agentRadius = 0.3f;
    float agentMaxClimb = 0.35f;     // highest step walked up
    float agentMaxSlope = 45.0f;     // degrees
    int tileSize = 256;              // cells per side of one mesh tile (38.4 m at 0.15 m cells)
    int layerMask = kNavMeshLayers;  // colliders on these layers make and carve the mesh
    // The mesh never holds more tiles than this: 256 tiles of 38.4 m cover a square of 614 m
    // (a neighbourhood of 200 by 200 m needs at most 49). Colliders that would take it further
    // are reported and their tiles are not built.
    int maxTiles = 256;
    // Half sizes of the box in which the nearest point on the mesh is looked for.
    glm::vec3 queryExtents{2.0f, 3.0f, 2.0f};
    int maxAgents = 128;
    // Tiles are built by this many worker threads (at least one), started with the first build.
    int buildThreads = 2;
    // A tile handed to the workers is in the mesh at most this many frames later: when it is
    // late, that frame waits for it.
    int maxBuildFrames = 30;

    bool operator==(const NavigationSettings&) const = default;
};

}  // namespace engine
