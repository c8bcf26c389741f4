/*
 * Cuts the area under a list of boxes into tiles, builds a Detour mesh tile by tile, then answers
 * distance and reachability questions about it. The constructor does all the building; mesh_ is
 * set only at its end, so an early return leaves an object whose queries find nothing. Every query
 * first snaps its positions to polygons through NearestPoly, which also guards against a mesh that
 * is absent or empty. PathLength then asks Detour for a route, while NearestReachable scans the
 * polygon list that Region gathers and caches for each start polygon.
 */
#include "platform/nav/static_nav_mesh.hpp"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "platform/nav/nav_tile_builder.hpp"
#include "platform/nav/nav_tile_grid.hpp"

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxPathPolys = 2048;
// Detour's polygon references hold the tile and the polygon in 22 bits (10 are the salt).
constexpr int kRefBits = 22;
// Leaves at least 22 - 14 = 8 bits for the polygon, so 256 polygons per tile at the highest tile
// count.
constexpr int kMaxTileBits = 14;

// Detour allocates these objects with its own allocator, so they must go back through its free
// functions, not delete.
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

}  // namespace

// The query keeps a raw pointer to the mesh. Members are destroyed in reverse order, so nav must
// stay declared before query.
struct StaticNavMesh::Mesh {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> nav;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
};

StaticNavMesh::StaticNavMesh(const std::vector<OrientedBox>& boxes,
                             const NavigationSettings& settings)
    : settings_(settings) {
    // No boxes means no mesh and no error; the code below needs at least one box for
    // bounds.front().
    if (boxes.empty()) return;
    // Kept parallel to boxes: bounds[i] belongs to boxes[i] in the tile loop.
    std::vector<NavBounds> bounds;
    bounds.reserve(boxes.size());
    for (const OrientedBox& b : boxes)
        bounds.push_back(BoundsOf(b));
    NavBounds all = bounds.front();
    for (const NavBounds& b : bounds)
        all = all.Union(b);
    const NavTileGrid grid(settings_, {all.min.x, all.min.z});
    NavTileSet covered(settings_.maxTiles);
    for (const NavBounds& b : bounds) {
        const TileRange range = grid.RangeOf(b);
        if (covered.Add(range)) continue;
        // Tells whether this one box exceeds the limit by itself or only together with the others,
        // so the message describes either the box or the whole area.
        const bool alone = range.Count() > settings_.maxTiles;
        error_ = DescribeTooLarge(grid, settings_, alone ? b : all, alone);
        return;
    }

    const int maxTiles = std::clamp(settings_.maxTiles, 1, 1 << kMaxTileBits);
    // Tiles and polygons share the reference bits, so the tile count is rounded up to a power of
    // two: 100 tiles become 128, which takes 7 bits and leaves 15, or 32768 polygons per tile.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(maxTiles))));
    auto mesh = std::make_unique<Mesh>();
    mesh->nav.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    // Must be the same corner the grid was given, or the tile coordinates would not match
    // Detour's.
    params.orig[0] = all.min.x;
    params.orig[1] = 0.0f;
    params.orig[2] = all.min.z;
    params.tileWidth = grid.TileWorld();
    params.tileHeight = grid.TileWorld();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kRefBits - tileBits);
    mesh->query.reset(dtAllocNavMeshQuery());
    if (!mesh->nav || dtStatusFailed(mesh->nav->init(&params)) || !mesh->query ||
        dtStatusFailed(mesh->query->init(mesh->nav.get(), 4096))) {
        error_ = fmt::format("the mesh for {} tiles could not be set up", maxTiles);
        return;
    }
    mesh->filter.setIncludeFlags(kWalkableFlag);
    mesh->filter.setExcludeFlags(0);

    // Tiles in a fixed order, so that two builds of the same boxes are the same mesh.
    std::vector<TileCoord> tiles(covered.Tiles().begin(), covered.Tiles().end());
    std::sort(tiles.begin(), tiles.end(), [](const TileCoord& a, const TileCoord& b) {
        return a.z != b.z ? a.z < b.z : a.x < b.x;
    });
    for (const TileCoord& t : tiles) {
        NavTileInput in;
        in.tile = t;
        in.grid = grid;
        in.settings = settings_;
        in.maxPolygons = params.maxPolys;
        const NavBounds area = grid.InputBounds(t);
        const NavBounds square = grid.TileBounds(t);
        bool inside = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!bounds[i].Overlaps(area)) continue;
            // Boxes that reach only the input area still go into the build, but the tile is built
            // only if some box overlaps its own square.
            inside = inside || bounds[i].Overlaps(square);
            in.AddBox(boxes[i]);
        }
        if (!inside) continue;
        NavTileOutput out;
        BuildNavTile(in, out);
        // A failed tile does not stop the others, so HasMesh() can be true while Error() holds the
        // latest failure.
        if (!out.error.empty()) {
            error_ = fmt::format("tile {},{} could not be built: {}", t.x, t.z, out.error);
            continue;
        }
        if (!out.data) continue;
        // With DT_TILE_FREE_DATA Detour owns the buffer once addTile succeeds. On failure it does
        // not take it, so it is freed here.
        unsigned char* data = out.data.release();
        if (dtStatusFailed(mesh->nav->addTile(data, out.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            error_ = fmt::format("tile {},{} could not be added to the mesh", t.x, t.z);
            continue;
        }
        polygons_ += out.polygons;
    }
    mesh_ = std::move(mesh);
}

// Defined here because destroying mesh_ needs the complete Mesh type.
StaticNavMesh::~StaticNavMesh() = default;

bool StaticNavMesh::HasMesh() const {
    return mesh_ && polygons_ > 0;
}

bool StaticNavMesh::NearestPoly(const glm::vec3& position, glm::vec3& onMesh, PolyRef& ref) const {
    if (!HasMesh()) return false;
    dtPolyRef found = 0;
    float nearest[3];
    const float extents[3] = {settings_.queryExtents.x, settings_.queryExtents.y,
                              settings_.queryExtents.z};
    // The search succeeds with a zero reference when no polygon is in the box, so both are
    // checked. The outputs are written only on success.
    if (dtStatusFailed(
            mesh_->query->findNearestPoly(&position.x, extents, &mesh_->filter, &found, nearest)) ||
        found == 0)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    ref = found;
    return true;
}

std::optional<glm::vec3> StaticNavMesh::Nearest(const glm::vec3& position) const {
    glm::vec3 onMesh;
    PolyRef ref;
    if (!NearestPoly(position, onMesh, ref)) return std::nullopt;
    return onMesh;
}

std::optional<float> StaticNavMesh::PathLength(const glm::vec3& from, const glm::vec3& to) const {
    glm::vec3 start, end;
    PolyRef startRef, endRef;
    if (!NearestPoly(from, start, startRef) || !NearestPoly(to, end, endRef)) return std::nullopt;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status = mesh_->query->findPath(
        static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef), &start.x, &end.x,
        &mesh_->filter, polys.data(), &count, kMaxPathPolys);
    // When the goal cannot be reached, findPath still succeeds with a partial path to the polygon
    // nearest it. Only a path ending in endRef counts as a way.
    if (dtStatusFailed(status) || count == 0 || polys[count - 1] != endRef) return std::nullopt;
    std::vector<float> corners(kMaxPathPolys * 3);
    int ncorners = 0;
    if (dtStatusFailed(mesh_->query->findStraightPath(&start.x, &end.x, polys.data(), count,
                                                      corners.data(), nullptr, nullptr, &ncorners,
                                                      kMaxPathPolys)))
        return std::nullopt;
    // Sums the legs between corners, three floats each: (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
    float length = 0.0f;
    for (int i = 1; i < ncorners; ++i)
        length += std::sqrt(dtVdistSqr(&corners[(i - 1) * 3], &corners[i * 3]));
    return length;
}

// The returned reference points into regions_, so it holds only until a call with a new start adds
// another list.
const std::vector<StaticNavMesh::PolyRef>& StaticNavMesh::Region(PolyRef start) const {
    if (auto it = regionOf_.find(start); it != regionOf_.end()) return regions_[it->second];
    // Every polygon linked to the start, breadth first over the polygons' links.
    std::vector<PolyRef> region{start};
    std::unordered_map<PolyRef, bool> seen{{start, true}};
    const dtNavMesh& nav = *mesh_->nav;
    // Goes by index because region grows during the loop, which would invalidate iterators. It
    // ends when no unseen neighbour is left.
    for (size_t i = 0; i < region.size(); ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(
                nav.getTileAndPolyByRef(static_cast<dtPolyRef>(region[i]), &tile, &poly)))
            continue;
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtPolyRef next = tile->links[l].ref;
            if (next && seen.emplace(next, true).second) region.push_back(next);
        }
    }
    // The index is taken before the push, so it is the new list's position: 2 when two are stored.
    regionOf_.emplace(start, static_cast<int>(regions_.size()));
    regions_.push_back(std::move(region));
    return regions_.back();
}

std::optional<glm::vec3> StaticNavMesh::NearestReachable(const glm::vec3& from,
                                                         const glm::vec3& target) const {
    glm::vec3 start;
    PolyRef startRef;
    if (!NearestPoly(from, start, startRef)) return std::nullopt;
    std::optional<glm::vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (PolyRef ref : Region(startRef)) {
        float closest[3];
        if (dtStatusFailed(mesh_->query->closestPointOnPoly(static_cast<dtPolyRef>(ref), &target.x,
                                                            closest, nullptr)))
            continue;
        const glm::vec3 p(closest[0], closest[1], closest[2]);
        const float d = glm::distance(p, target);
        // On equal distances the earlier polygon wins, which is the one fewer links from the start
        // or found first.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

}  // namespace engine
