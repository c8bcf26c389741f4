/*
 * Turns world boxes into ranges of tile coordinates, tiles back into squares on the ground, and
 * collects tiles up to a limit. RangeOf and TouchedBy share Range and differ just in the border:
 * without it a box counts for the squares it lies in, with it also for the neighbours whose build
 * reads that far. Ranges stay in 64 bits until NavTileSet has checked their size, and the clamp in
 * TileIndex makes the later narrowing to int lossless.
 */
#include "platform/nav/nav_tile_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/common.hpp>

namespace engine {

namespace {

// Tile coordinates are kept well inside an int (Detour stores them as ints).
constexpr double kMaxTileCoord = 1 << 30;

// Rounds down, not towards zero: with tiles of 38.4 m, -0.1 m lies in tile -1. The clamp has to
// come before the cast, as converting a double beyond the integer's range is undefined.
int64_t TileIndex(double world, double origin, double tileWorld) {
    const double t = std::floor((world - origin) / tileWorld);
    return static_cast<int64_t>(std::clamp(t, -kMaxTileCoord, kMaxTileCoord));
}

}  // namespace

NavBounds NavBounds::Union(const NavBounds& o) const {
    return {glm::min(min, o.min), glm::max(max, o.max)};
}

NavTileGrid::NavTileGrid(const NavigationSettings& s, glm::vec2 origin)
    : cellSize_(std::max(0.01f, s.cellSize)),
      tileCells_(std::max(16, s.tileSize)),
      origin_(origin) {
    // Rounded up to whole cells: a radius of 0.5 m with cells of 0.15 m gives 4, so the border
    // becomes 7 cells.
    const int walkableRadius =
        static_cast<int>(std::ceil(std::max(0.0f, s.agentRadius) / cellSize_));
    borderCells_ = walkableRadius + 3;
}

namespace {

TileRange Range(const NavBounds& box, double border, double tile, glm::vec2 origin_) {
    TileRange r;
    const double lo[2] = {box.min.x - border, box.min.z - border};
    const double hi[2] = {box.max.x + border, box.max.z + border};
    // A NaN would pass through the clamp and reach the cast.
    for (int i = 0; i < 2; ++i)
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return r;  // empty
    r.x0 = TileIndex(lo[0], origin_.x, tile);
    r.x1 = TileIndex(hi[0], origin_.x, tile);
    r.z0 = TileIndex(lo[1], origin_.y, tile);
    r.z1 = TileIndex(hi[1], origin_.y, tile);
    return r;
}

NavBounds Square(const TileCoord& t, float border, float tile, glm::vec2 origin) {
    const float x = origin.x + t.x * tile, z = origin.y + t.z * tile;
    constexpr float kHigh = std::numeric_limits<float>::max();
    return {{x - border, -kHigh, z - border}, {x + tile + border, kHigh, z + tile + border}};
}

}  // namespace

TileRange NavTileGrid::RangeOf(const NavBounds& box) const {
    return Range(box, 0.0, TileWorld(), origin_);
}

TileRange NavTileGrid::TouchedBy(const NavBounds& box) const {
    return Range(box, BorderWorld(), TileWorld(), origin_);
}

NavBounds NavTileGrid::TileBounds(const TileCoord& t) const {
    return Square(t, 0.0f, TileWorld(), origin_);
}

NavBounds NavTileGrid::InputBounds(const TileCoord& t) const {
    return Square(t, BorderWorld(), TileWorld(), origin_);
}

std::string DescribeTooLarge(const NavTileGrid& grid, const NavigationSettings& s,
                             const NavBounds& box, bool alone) {
    const double tile = grid.TileWorld();
    // The side of a square of that many tiles: 1024 tiles of 38.4 m give 32 * 38.4, about 1229 m.
    const double side = std::sqrt(static_cast<double>(std::max(1, s.maxTiles))) * tile;
    const std::string limit =
        fmt::format("the navigation mesh's limit of {} tiles of {:.1f} m (a square of {:.0f} m)",
                    s.maxTiles, tile, side);
    const double width = static_cast<double>(box.max.x) - box.min.x;
    const double depth = static_cast<double>(box.max.z) - box.min.z;
    if (alone)
        return fmt::format("covers {:.0f} x {:.0f} m, {:.0f} tiles, more than {}", width, depth,
                           grid.RangeOf(box).Count(), limit);
    return fmt::format(
        "takes the static colliders, which reach from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}), past "
        "{}",
        box.min.x, box.min.z, box.max.x, box.max.z, limit);
}

bool NavTileSet::Add(const TileRange& r) {
    if (r.Empty()) return true;
    // Refused before the loops, with nothing inserted. Tiles shared with earlier ranges count
    // once: under a limit of 4, two ranges of 3 tiles that share 2 both fit.
    if (r.Count() > static_cast<double>(limit_)) return false;
    for (int64_t z = r.z0; z <= r.z1; ++z)
        for (int64_t x = r.x0; x <= r.x1; ++x) {
            tiles_.insert({static_cast<int>(x), static_cast<int>(z)});
            if (tiles_.size() > static_cast<size_t>(limit_)) return false;
        }
    return true;
}

}  // namespace engine
