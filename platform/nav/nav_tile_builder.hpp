#pragma once
// Building one tile of the navigation mesh with Recast: from the triangles of the static geometry
// around the tile and the footprints of the obstacles that carve it, to the Detour data of the
// tile. BuildNavTile reads only its input and writes only its output, so worker threads run it
// side by side (nav_build_workers.hpp); the main thread gathers the input from the world and adds
// the output to the mesh. Plain values: the output owns the tile data until the mesh takes it.
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_tile_grid.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

// The footprint of a carving obstacle: a convex polygon on the ground (x, z) and the heights
// between which the walkable surface under it is cut away.
struct NavCarve {
    std::vector<float> verts;  // x, y, z per corner (y unused)
    float minY = 0.0f;
    float maxY = 0.0f;
};

struct NavTileInput {
    TileCoord tile;
    NavTileGrid grid;
    NavigationSettings settings;
    int maxPolygons = 0;  // what one tile may hold in the mesh's polygon references
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<NavCarve> carves;

    // The twelve triangles of a box, wound so that their normals face outwards.
    void AddBox(const OrientedBox& box);
    // The walkable surface under a box goes, down to an agent's height below its bottom.
    void AddCarve(const OrientedBox& box);
    bool Empty() const { return tris.empty(); }
};

struct DetourDataDeleter {
    void operator()(unsigned char* data) const;
};

struct NavTileOutput {
    std::unique_ptr<unsigned char, DetourDataDeleter> data;  // null: the tile has no polygons
    int size = 0;
    int polygons = 0;
    int triangles = 0;  // input triangles
    std::string error;  // why a tile with geometry could not be built
};

void BuildNavTile(const NavTileInput& input, NavTileOutput& output);

// The axis-aligned bounds of a box.
NavBounds BoundsOf(const OrientedBox& box);

}  // namespace engine
