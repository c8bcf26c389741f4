/*
 * Turns boxes into one Detour navigation mesh tile. AddBox appends a box's triangles to the input
 * and AddCarve its footprint from above; BuildNavTile then runs the Recast steps on them, from
 * heightfield through compact heightfield, regions and contours to polygons and detail mesh, and
 * packs the result for Detour. It reads only its input and writes only its output, so separate
 * jobs can be built on separate threads. `settings` must be filled in before AddCarve, which uses
 * the agent height.
 */
#include "platform/nav/nav_tile_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/glm.hpp>

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // the default query filter wants a non-zero flag

// Recast's objects must go back through its own free functions. These deleters let every early
// return in BuildNavTile release what was made so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Bits 0, 1 and 2 of the index choose the side in x, y and z: corner 5 (binary 101) is +x, -y, +z
// before the rotation. The face table in AddBox relies on this numbering.
void BoxCorners(const OrientedBox& box, glm::vec3 (&out)[8]) {
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                               (i & 4) ? 1.0f : -1.0f);
        out[i] = box.center + box.rotation * (corner * box.halfExtents);
    }
}

// Positive when the path o, a, b turns left, negative when it turns right, 0 when the three lie on
// one line.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

NavBounds BoundsOf(const OrientedBox& box) {
    glm::vec3 corners[8];
    BoxCorners(box, corners);
    NavBounds b{corners[0], corners[0]};
    for (const glm::vec3& c : corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// Detour allocates the tile data with its own allocator, so `delete` would not match.
void DetourDataDeleter::operator()(unsigned char* data) const {
    dtFree(data);
}

void NavTileInput::AddBox(const OrientedBox& box) {
    // `verts` holds three floats per vertex. With one box already in it, 24 floats, the new
    // corners start at index 8.
    const int base = static_cast<int>(verts.size() / 3);
    glm::vec3 corners[8];
    BoxCorners(box, corners);
    for (const glm::vec3& p : corners)
        verts.insert(verts.end(), {p.x, p.y, p.z});
    auto at = [&](int i) { return corners[i]; };
    // Each face as two triangles. Recast takes a triangle as walkable by the normal
    // (b - a) x (c - a): it must point out of the box.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto addTri = [&](int a, int b, int c) {
        const glm::vec3 n = glm::cross(at(b) - at(a), at(c) - at(a));
        // A normal pointing towards the box's centre means the winding is reversed; swapping two
        // corners turns it outwards. The order of corners in the table therefore need not be
        // consistent.
        if (glm::dot(n, (at(a) + at(b) + at(c)) / 3.0f - box.center) < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {base + a, base + b, base + c});
    };
    for (const auto& f : kFaces) {
        addTri(f[0], f[1], f[2]);
        addTri(f[0], f[2], f[3]);
    }
}

void NavTileInput::AddCarve(const OrientedBox& box) {
    glm::vec3 corners[8];
    BoxCorners(box, corners);
    // The convex hull of the corners seen from above (Andrew's monotone chain).
    std::vector<glm::vec2> points;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const glm::vec3& c : corners) {
        points.emplace_back(c.x, c.z);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // The chain needs its points ordered by x, then by z (held in the vec2's y).
    std::sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    // First half of the hull, left to right. Dropping turns of 0 as well as right turns removes
    // points on a straight edge and duplicates: an upright box gives each footprint corner twice,
    // once from its top and once from its bottom.
    for (const glm::vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    // Second half, back from the last point but one. `lower` keeps the pops from eating into the
    // first half.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The walk ends on the point it began with, so `k` is one more than the number of corners: a
    // rectangle gives 5, and the resize keeps 4.
    if (k < 4) return;  // fewer than three corners: no area to cut
    hull.resize(k - 1);

    NavCarve carve;
    for (const glm::vec2& p : hull)
        carve.verts.insert(carve.verts.end(), {p.x, 0.0f, p.y});
    // An agent standing below the box's bottom, within its height, would walk into it.
    carve.minY = minY - settings.agentHeight;
    carve.maxY = maxY;
    carves.push_back(std::move(carve));
}

// Ends in one of three ways: tile data, an error text, or neither when the tile has nothing to
// walk on. `triangles` is set in each case, `polygons` only along with the data.
void BuildNavTile(const NavTileInput& in, NavTileOutput& out) {
    const NavigationSettings& s = in.settings;
    const NavTileGrid& grid = in.grid;
    const int nv = static_cast<int>(in.verts.size() / 3);
    const int nt = static_cast<int>(in.tris.size() / 3);
    out.triangles = nt;
    if (nt == 0) return;

    // The lower limit on the cell height keeps the divisions by `ch` below from dividing by zero.
    const float cs = grid.CellSize(), ch = std::max(0.01f, s.cellHeight);
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
    // Sizes in cells are rounded to the strict side: height and radius up, climb down. With cells
    // 0.3 wide and 0.2 high, a radius of 0.5 becomes 2 cells, a height of 1.9 becomes 10, and a
    // climb of 0.5 becomes 2, which is 0.4. Recast needs a height of at least 3 cells.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(0.0f, s.agentRadius) / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells: an isolated region under 64 is dropped unless it touches the
    // tile's border, and one under 400 is merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = grid.TileCells();
    cfg.borderSize = grid.BorderCells();
    // The border lies on both sides: 64 cells with a border of 5 make a field 74 wide.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;

    // The tile's square with its border; heights from the geometry, on a grid of whole cells
    // counted from y = 0 so that neighbouring tiles agree on their heights.
    const NavBounds square = grid.InputBounds(in.tile);
    float minY = in.verts[1], maxY = in.verts[1];
    for (int i = 0; i < nv; ++i) {
        minY = std::min(minY, in.verts[i * 3 + 1]);
        maxY = std::max(maxY, in.verts[i * 3 + 1]);
    }
    cfg.bmin[0] = square.min.x;
    // Rounded down to a whole cell, also below zero: -0.3 with cells of 0.2 gives -0.4.
    cfg.bmin[1] = std::floor(minY / ch) * ch;
    cfg.bmin[2] = square.min.z;
    cfg.bmax[0] = square.max.x;
    cfg.bmax[1] = maxY + s.agentHeight;  // room above the highest floor
    cfg.bmax[2] = square.max.z;

    rcContext ctx(false);
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterized, so they block the way as walls.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nv, in.tris.data(), nt,
                            areas.data());

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        out.error = "out of memory for the heightfield";
        return;
    }
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, in.tris.data(), areas.data(), nt, *hf,
                              cfg.walkableClimb)) {
        out.error = "the triangles could not be rasterized";
        return;
    }
    // This filter must come before the ledge filter, whose effect it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        out.error = "out of memory for the compact heightfield";
        return;
    }
    // The compact heightfield replaces this one from here on; freeing it now lowers the peak
    // memory of a build.
    hf.reset();
    // Carved footprints go before the erosion, so that agents keep their radius from them as
    // they do from walls.
    for (const NavCarve& c : in.carves)
        rcMarkConvexPolyArea(&ctx, c.verts.data(), static_cast<int>(c.verts.size() / 3), c.minY,
                             c.maxY, RC_NULL_AREA, *chf);
    // The order matters: regions are grown from the distance field, which must be measured on the
    // eroded area. A failing step skips those after it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        out.error = "the walkable regions could not be built";
        return;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        out.error = "the region contours could not be built";
        return;
    }
    if (cset->nconts == 0) return;  // nothing walkable
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        out.error = "the polygons could not be built";
        return;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        out.error = "the detail mesh could not be built";
        return;
    }
    if (pmesh->npolys == 0) return;
    // Detour refuses this many vertices too; testing here gives an error that names the count.
    if (pmesh->nverts >= 0xffff) {
        out.error = fmt::format("{} vertices, more than a tile holds (65,535)", pmesh->nverts);
        return;
    }
    if (pmesh->npolys > in.maxPolygons) {
        out.error = fmt::format("{} polygons, more than a tile of this mesh holds ({})",
                                pmesh->npolys, in.maxPolygons);
        return;
    }
    // Walkable polygons need a flag, or the query filter rejects every one of them.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag is taken from Recast's area before the next line overwrites that area with 0.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams cp{};
    cp.verts = pmesh->verts;
    cp.vertCount = pmesh->nverts;
    cp.polys = pmesh->polys;
    cp.polyAreas = pmesh->areas;
    cp.polyFlags = pmesh->flags;
    cp.polyCount = pmesh->npolys;
    cp.nvp = pmesh->nvp;
    cp.detailMeshes = dmesh->meshes;
    cp.detailVerts = dmesh->verts;
    cp.detailVertsCount = dmesh->nverts;
    cp.detailTris = dmesh->tris;
    cp.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their namesakes in `cfg`, which are in cells.
    cp.walkableHeight = s.agentHeight;
    cp.walkableRadius = s.agentRadius;
    cp.walkableClimb = s.agentMaxClimb;
    cp.tileX = in.tile.x;
    // Detour's second tile coordinate is the grid's z; y is up.
    cp.tileY = in.tile.z;
    cp.tileLayer = 0;
    rcVcopy(cp.bmin, pmesh->bmin);
    rcVcopy(cp.bmax, pmesh->bmax);
    cp.cs = cfg.cs;
    cp.ch = cfg.ch;
    cp.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&cp, &data, &size)) {
        out.error = "the tile data could not be made";
        return;
    }
    // `out` owns the buffer from here and frees it through DetourDataDeleter.
    out.data.reset(data);
    out.size = size;
    out.polygons = pmesh->npolys;
}

}  // namespace engine
