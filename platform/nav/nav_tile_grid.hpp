#pragma once
// The tile grid of a navigation mesh, and a bounded set of its tiles. Plain values with no
// lifecycle; the Navigation service and the content check use them.
//
// The mesh is cut into square tiles of `tileSize` cells, counted from an origin on the ground
// plane (x, z). A tile is built from the geometry inside its square and a border around it (the
// agent's radius and a few cells), so a change anywhere in that band changes the tile.
#include <cstdint>
#include <string>
#include <unordered_set>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/nav/navigation_settings.hpp"

namespace engine {

struct TileCoord {
    int x = 0;
    int z = 0;
    bool operator==(const TileCoord&) const = default;
};

struct TileCoordHash {
    size_t operator()(const TileCoord& t) const {
        return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(t.x)) << 32) |
                                     static_cast<uint32_t>(t.z));
    }
};

// An axis-aligned box in world space.
struct NavBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const NavBounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    NavBounds Union(const NavBounds& o) const;
};

// The tiles from (x0, z0) to (x1, z1), both included. Held in 64 bits so that the range of a
// collider of any size (a floor of 1,000 km) can be counted without overflow.
struct TileRange {
    int64_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;

    bool Empty() const { return x1 < x0 || z1 < z0; }
    // The number of tiles, as a double: it may be larger than any int.
    double Count() const {
        return Empty() ? 0.0 : static_cast<double>(x1 - x0 + 1) * static_cast<double>(z1 - z0 + 1);
    }
    bool Contains(const TileCoord& t) const {
        return t.x >= x0 && t.x <= x1 && t.z >= z0 && t.z <= z1;
    }
};

class NavTileGrid {
  public:
    NavTileGrid() = default;
    NavTileGrid(const NavigationSettings& settings, glm::vec2 origin);

    float CellSize() const { return cellSize_; }
    int TileCells() const { return tileCells_; }
    int BorderCells() const { return borderCells_; }
    float TileWorld() const { return tileCells_ * cellSize_; }
    float BorderWorld() const { return borderCells_ * cellSize_; }
    glm::vec2 Origin() const { return origin_; }

    // The tiles whose squares overlap `box`: those that geometry there can give polygons to.
    TileRange RangeOf(const NavBounds& box) const;
    // The tiles whose build reads something inside `box` (squares and bands around them): those
    // that a change there touches.
    TileRange TouchedBy(const NavBounds& box) const;
    // A tile's square on the ground (y unbounded).
    NavBounds TileBounds(const TileCoord& tile) const;
    // A tile's square with the band around it that its build reads (y unbounded).
    NavBounds InputBounds(const TileCoord& tile) const;

  private:
    float cellSize_ = 0.15f;
    int tileCells_ = 256;
    int borderCells_ = 5;
    glm::vec2 origin_{0.0f};
};

// A set of tiles that stops growing at a limit: Add says false once the tiles it was given
// would be more than the limit, and the set then holds a part of them only. The work is bounded
// by the limit, never by the size of a range.
class NavTileSet {
  public:
    explicit NavTileSet(int limit) : limit_(limit) {}

    bool Add(const TileRange& range);
    bool Contains(const TileCoord& t) const { return tiles_.count(t) != 0; }
    size_t Size() const { return tiles_.size(); }
    const std::unordered_set<TileCoord, TileCoordHash>& Tiles() const { return tiles_; }

  private:
    int limit_;
    std::unordered_set<TileCoord, TileCoordHash> tiles_;
};

// Says what is too large for the mesh, for an error line: a box that covers more tiles than the
// limit by itself (`alone`), or the bounds of all the geometry, which together cover more.
std::string DescribeTooLarge(const NavTileGrid& grid, const NavigationSettings& settings,
                             const NavBounds& box, bool alone);

}  // namespace engine
