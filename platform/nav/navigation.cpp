/*
 * Keeps a tiled Detour mesh in step with the world's static colliders and walks agents over it.
 * Changes come in as marked regions or as a due full scan, turn into dirty tiles, go to worker
 * threads as jobs carrying copies of their input, and come back to be swapped into the mesh one
 * tile at a time. Advance runs these steps in a fixed order in the Navigation phase, before the
 * agents move; Rebuild runs them in a loop until nothing is in flight. Agents and obstacles
 * register themselves and hold a back pointer, and a generation number tells jobs made for a
 * discarded mesh from current ones.
 */
#include "platform/nav/navigation.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_build_workers.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_obstacle.hpp"
#include "platform/nav/nav_tile_builder.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // the default query filter wants a non-zero flag
// Sizes both the polygon and the corner buffers in FindPath. A way through more polygons than this
// is cut short by Detour and FindPath then returns nothing.
constexpr int kMaxPathPolys = 512;
constexpr float kArrival = 0.05f;  // an agent this close to its destination is put on it
constexpr float kEverywhere = std::numeric_limits<float>::max();
// Detour's polygon references hold the tile and the polygon in 22 bits (10 are the salt).
constexpr int kRefBits = 22;
// With all 14 bits spent on tiles, 8 of the 22 remain for polygons, which is 256 per tile.
constexpr int kMaxTileBits = 14;

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

float Dist(const float* a, const float* b) {
    return std::sqrt(dtVdistSqr(a, b));
}

double Now() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether `a` and `b` differ by more than `threshold` at any face.
bool Moved(const NavBounds& a, const NavBounds& b, float threshold) {
    // Comparing both corners catches a box that grew, shrank or turned as well as one that
    // shifted.
    for (int i = 0; i < 3; ++i)
        if (std::abs(a.min[i] - b.min[i]) > threshold || std::abs(a.max[i] - b.max[i]) > threshold)
            return true;
    return false;
}

}  // namespace

// The query and the crowd hold pointers into `nav`. Members are destroyed in reverse order, so
// `nav` must stay declared before them.
struct Navigation::Mesh {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> nav;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    // Used by the service's own queries; the crowd has filters of its own, and CreateMesh gives
    // its filter 0 the same include flags.
    dtQueryFilter filter;
    int maxPolygons = 0;  // per tile
};

Navigation::Navigation(World& world) : world_(world), physics_(world.Get<Physics>()) {
    physics_.AddStaticListener(*this);
}

// Listening stops first so that physics cannot call into a half-destroyed service. Resetting the
// pool joins its threads. Clearing the back pointers keeps components that outlive the service
// from reaching it.
Navigation::~Navigation() {
    physics_.RemoveStaticListener(*this);
    workers_.reset();
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
    for (NavMeshObstacle* o : obstacles_)
        o->nav_ = nullptr;
}

void Navigation::StopThreads() {
    workers_.reset();
}

// --- the mesh ----------------------------------------------------------------------------------

bool Navigation::HasMesh() const {
    // `mesh_` exists as soon as CreateMesh has succeeded, before a tile is in it, so a built tile
    // is asked for as well.
    return mesh_ &&
           std::any_of(tiles_.begin(), tiles_.end(), [](const auto& t) { return t.second.built; });
}

int Navigation::TileCount() const {
    return static_cast<int>(
        std::count_if(tiles_.begin(), tiles_.end(), [](const auto& t) { return t.second.built; }));
}

// Work can wait at several stages, and each is checked: a due scan, marks not yet turned into
// tiles, jobs in flight, obstacles that UpdateObstacles has yet to look at, and dirty tiles held
// back by the job cap.
bool Navigation::IsBuilding() const {
    if (!wanted_) return false;
    if (scanDue_ || !marks_.empty() || !inFlight_.empty()) return true;
    if (std::any_of(obstacles_.begin(), obstacles_.end(),
                    [](const NavMeshObstacle* o) { return o->fresh_; }))
        return true;
    return std::any_of(tiles_.begin(), tiles_.end(), [](const auto& t) { return t.second.dirty; });
}

// Until something calls this, OnPhase returns early and collider changes are ignored, so a scene
// without agents or queries builds no mesh.
void Navigation::Want() {
    wanted_ = true;
}

void Navigation::MarkDirty() {
    Want();
    scanDue_ = true;
}

void Navigation::MarkDirty(const glm::vec3& min, const glm::vec3& max) {
    Want();
    marks_.push_back({{min, max}, {}});
}

// Clearing `wanted_` after the reset keeps the next scene from being scanned until an agent, a
// query or a MarkDirty asks for a mesh.
void Navigation::OnSceneUnloaded() {
    ResetMesh();
    wanted_ = false;
}

// Agents renew the wish every frame, which also brings the mesh back after OnSceneUnloaded.
// Advance comes first so that agents walk on the tiles that arrived this frame.
void Navigation::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Navigation) return;
    if (!agents_.empty()) Want();
    if (!wanted_) return;
    Advance(false);
    if (mesh_ && !agents_.empty()) MoveAgents(world_.GetTime().deltaTime);
}

// The order matters. A reset sets `scanDue_`, which tells UpdateObstacles to leave out its marks;
// the scan then needs the obstacles' current holes. Collect precedes Submit so that returned jobs
// free slots under the cap, and a tile that became dirty while in flight can go out again in the
// same frame.
void Navigation::Advance(bool block) {
    if (MeshSettingsChanged()) ResetMesh();
    physics_.SyncTransforms();  // joins and moves of static colliders are told now
    UpdateObstacles(world_.GetTime().deltaTime);
    if (scanDue_) ScanAll();
    ApplyMarks();
    Collect(block);
    Submit();
    FinishBuildIfDone();
    if (settleDue_ && !IsBuilding()) DropLostDestinations();
}

void Navigation::DropLostDestinations() {
    settleDue_ = false;
    // Destinations set while their tiles were on their way: those with no mesh near them now
    // are dropped, as SetDestination would have refused them.
    for (NavMeshAgent* a : agents_) {
        if (!a->hasDestination_ || a->arrived_) continue;
        glm::vec3 onMesh;
        // Without a mesh this fails too, so pending destinations are also dropped when the build
        // ended with none.
        if (Nearest(a->destination_, onMesh)) continue;
        a->hasDestination_ = false;
        a->needsRequest_ = false;
        Reset(*a);
    }
}

// Blocks until the whole mesh is built, starting from a fresh origin. Obstacles are updated with
// zero time so that the call does not count towards their time standing still.
bool Navigation::Rebuild() {
    Want();
    ResetMesh();
    physics_.SyncTransforms();
    UpdateObstacles(0.0f);
    ScanAll();
    // Submit sends no more than its cap, so the loop feeds the rest in as jobs return. With a cap
    // of 8 and 10 tiles, 8 go out first and the other 2 follow. A job of an older generation that
    // finishes in between costs one more turn, since `inFlight_` stays non-empty.
    for (;;) {
        ApplyMarks();
        Submit();
        if (inFlight_.empty()) break;
        workers_->WaitForAny();
        Collect(true);
    }
    FinishBuildIfDone();
    DropLostDestinations();
    // ResetMesh took the agents out of the crowd; they go back now rather than in the next phase.
    // Place also raises `needsRequest_` for those still under way.
    for (NavMeshAgent* a : agents_)
        Place(*a, a->GetTransform().Position());
    return HasMesh();
}

bool Navigation::MeshSettingsChanged() const {
    if (!mesh_) return false;
    // The values that only queries and the build's pace read change nothing built.
    NavigationSettings now = settings_;
    // Copying the built values over these fields hides them from the comparison: going from 2 to 4
    // build threads compares equal, while a new cell size resets the mesh.
    now.queryExtents = built_.queryExtents;
    now.buildThreads = built_.buildThreads;
    now.maxBuildFrames = built_.maxBuildFrames;
    return !(now == built_);
}

// Leaves a clean start for ScanAll: no mesh, no tiles, a scan due. Registered agents and obstacles
// stay registered.
void Navigation::ResetMesh() {
    for (NavMeshAgent* a : agents_) {
        // Must come before `mesh_.reset()`, as taking an agent out needs the crowd that dies with
        // the mesh.
        RemoveFromCrowd(*a);
        a->needsRequest_ = a->hasDestination_ && !a->arrived_;
    }
    mesh_.reset();
    tiles_.clear();
    marks_.clear();
    inFlight_.clear();  // whatever the workers still build for it is dropped when it comes back
    // A job stamped with the previous number is thrown away by Apply, so a tile of the old grid
    // cannot land in the new mesh.
    ++generation_;
    scanDue_ = true;
    refused_ = false;
    building_ = false;
    tilesChanged_ = false;
}

bool Navigation::CreateMesh(glm::vec2 origin) {
    // The settings the mesh is made with are remembered for the tile jobs and for
    // MeshSettingsChanged.
    built_ = settings_;
    grid_ = NavTileGrid(settings_, origin);
    const int maxTiles = std::clamp(settings_.maxTiles, 1, 1 << kMaxTileBits);
    // Rounds the tile limit up to a power of two and gives the remaining bits to polygons. A limit
    // of 1000 becomes 1024 tiles, 10 bits, leaving 12 bits or 4096 polygons per tile. The limit
    // enforced elsewhere is still `settings_.maxTiles`.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(maxTiles))));
    const int polyBits = kRefBits - tileBits;

    auto mesh = std::make_unique<Mesh>();
    mesh->nav.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.orig[0] = origin.x;
    params.orig[1] = 0.0f;
    // `origin` is a point on the ground plane, so its y is the world's z.
    params.orig[2] = origin.y;
    params.tileWidth = grid_.TileWorld();
    params.tileHeight = grid_.TileWorld();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    // Travels with each job, so the builder knows how many polygons a tile may hold in this mesh.
    mesh->maxPolygons = params.maxPolys;
    mesh->query.reset(dtAllocNavMeshQuery());
    mesh->crowd.reset(dtAllocCrowd());
    // Everything is set up in a local first. On failure `mesh_` stays null and the partly made
    // pieces free themselves.
    if (!mesh->nav || dtStatusFailed(mesh->nav->init(&params)) || !mesh->query ||
        dtStatusFailed(mesh->query->init(mesh->nav.get(), 4096)) || !mesh->crowd ||
        !mesh->crowd->init(std::max(1, settings_.maxAgents),
                           std::max(2.0f, settings_.agentRadius * 4), mesh->nav.get())) {
        world_.GetLog().Error("navigation: the mesh for {} tiles could not be set up", maxTiles);
        return false;
    }
    mesh->filter.setIncludeFlags(kWalkableFlag);
    mesh->filter.setExcludeFlags(0);
    // The crowd searches with its own filter, the one Place selects with `queryFilterType` 0. If
    // the two differed, agents and FindPath would disagree on what can be walked.
    mesh->crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    mesh_ = std::move(mesh);
    return true;
}

// Climbs from the collider's object to its root. Comparing `nav_` limits this to obstacles
// registered here, so the colliders of an unregistered one are floor and walls again.
bool Navigation::UnderObstacle(const Collider& c) const {
    for (const SceneObject* o = &c.Object(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* ob = dynamic_cast<const NavMeshObstacle*>(comp.get()); ob && ob->nav_ == this)
                return true;
    return false;
}

// The one rule for what makes floor and walls. The scan, the gathering of tile input and the
// change reports all use it; a difference between them would leave tiles stale or empty.
bool Navigation::Counts(const Collider& c) const {
    return (LayerBit(c.Object().Layer()) & settings_.layerMask) && !UnderObstacle(c);
}

void Navigation::TooLarge(const Collider* c, const NavBounds& box, bool alone,
                          const char* outcome) {
    const std::string what = c ? fmt::format("{} ({})", c->Object().Path(), c->TypeName())
                               : std::string("the region marked dirty");
    const std::string message = fmt::format(
        "navigation: {} {}; {}", what, DescribeTooLarge(grid_, settings_, box, alone), outcome);
    // A refused scan can be repeated whenever something changes, so the same text is logged once
    // in a row. ScanAll clears the memory once everything fits, after which the error can be told
    // again.
    if (message == lastLimitError_) return;  // said already
    lastLimitError_ = message;
    world_.GetLog().Error("{}", message);
}

// Looks at the whole world and marks every tile the mesh needs, or refuses if they exceed the
// limit. Pending marks are dropped because the scan covers them.
void Navigation::ScanAll() {
    scanDue_ = false;
    settleDue_ = true;
    marks_.clear();
    struct Found {
        // Null for an obstacle's hole. TooLarge then speaks of a region instead of a collider.
        const Collider* collider;
        NavBounds bounds;
    };
    std::vector<Found> boxes;
    physics_.OverlapStaticColliders(glm::vec3(-kEverywhere), glm::vec3(kEverywhere), found_);
    for (const Collider* c : found_)
        if (Counts(*c)) boxes.push_back({c, BoundsOf(c->WorldBox())});
    for (const NavMeshObstacle* o : obstacles_)
        if (o->carving_) boxes.push_back({nullptr, o->carved_});
    // With no geometry there is no origin to choose. `mesh_` stays null, and ApplyMarks scans
    // again at the next mark.
    if (boxes.empty() && !mesh_) return;

    NavBounds all = boxes.empty() ? NavBounds{} : boxes.front().bounds;
    for (const Found& f : boxes)
        all = all.Union(f.bounds);
    // The first tile starts where the geometry does, so a small scene sits in as few tiles as
    // it can; tiles further out (a level switched on later) get coordinates on the same grid.
    if (!mesh_ && !CreateMesh({all.min.x, all.min.z})) return;

    NavTileSet covered(settings_.maxTiles);
    for (const Found& f : boxes) {
        const TileRange range = grid_.RangeOf(f.bounds);
        if (!covered.Add(range)) {
            // Chooses what to blame. With a limit of 1024, a collider covering 2000 tiles is too
            // large alone and its own box is reported; two separate ones of 600 each fail
            // together, and the bounds of all geometry are reported.
            const bool alone = range.Count() > settings_.maxTiles;
            TooLarge(f.collider, alone ? f.bounds : all, alone,
                     HasMesh() ? "the mesh stays as it was" : "no mesh is built");
            // While set, the next mark triggers a full scan instead of a local rebuild, since
            // removing one collider may make everything fit.
            refused_ = true;
            // With nothing built, the next try finds its origin anew.
            if (!HasMesh()) {
                for (NavMeshAgent* a : agents_)
                    RemoveFromCrowd(*a);
                mesh_.reset();
                tiles_.clear();
            }
            return;
        }
    }
    refused_ = false;
    lastLimitError_.clear();
    for (auto& [coord, tile] : tiles_)
        tile.dirty = true;  // gone ones are taken out when they are looked at
    // Creates entries for tiles not known before; the loop above reached just those already in the
    // map.
    for (const TileCoord& t : covered.Tiles())
        tiles_[t].dirty = true;
}

void Navigation::OnStaticColliderChanged(const Collider& c, const glm::vec3& min,
                                         const glm::vec3& max) {
    if (!wanted_ || scanDue_) return;  // what is wanted later is found by the first scan
    if (!Counts(c)) return;
    // The mark keeps the collider's id, not a pointer, because the collider may be destroyed
    // before ApplyMarks runs.
    marks_.push_back({{min, max}, c.Id()});
}

void Navigation::ApplyMarks() {
    if (marks_.empty()) return;
    if (!mesh_ || refused_) {
        // Nothing was there to make a mesh of, or too much: look at everything again.
        ScanAll();
        return;
    }
    // Takes the list away in one step, leaving `marks_` empty for whatever is reported next.
    const std::vector<Mark> marks = std::exchange(marks_, {});
    for (const Mark& m : marks) {
        // Two ranges are in play: the tiles whose build reads the region are the ones to rebuild,
        // while the narrower range of squares it overlaps is measured against the limit.
        const TileRange range = grid_.TouchedBy(m.bounds);
        if (grid_.RangeOf(m.bounds).Count() <= settings_.maxTiles) {
            MarkTiles(range);  // a band of tiles around at most the limit: bounded too
            continue;
        }
        // No mesh could hold it: what of it lies in tiles of the mesh is built again, and it is
        // reported if it is still there.
        for (auto& [coord, tile] : tiles_)
            if (range.Contains(coord)) tile.dirty = true;
        // Resolved afresh, as the object may be gone or out of the world by now; then there is
        // nothing to report.
        auto* c = dynamic_cast<Collider*>(world_.Objects().Resolve(m.collider));
        if (c && c->InWorld()) TooLarge(c, m.bounds, true, "its tiles are left out of the mesh");
    }
}

void Navigation::MarkTiles(const TileRange& r) {
    // Both ends are included, so an empty range (x1 below x0) runs no turn. Entries made here for
    // tiles without geometry are erased by Submit when Gather finds nothing.
    for (int64_t z = r.z0; z <= r.z1; ++z)
        for (int64_t x = r.x0; x <= r.x1; ++x)
            tiles_[{static_cast<int>(x), static_cast<int>(z)}].dirty = true;
}

// Copies all a worker needs, since it may not touch the world. Returns false when no counted
// collider reaches the tile's own square. Submit reads `found_` after this call, so it must still
// hold this tile's colliders.
bool Navigation::Gather(const TileCoord& t, NavTileInput& in) {
    in.tile = t;
    in.grid = grid_;
    // The settings the mesh was created with, so that all its tiles are cut alike.
    in.settings = built_;
    in.maxPolygons = mesh_->maxPolygons;
    const NavBounds area = grid_.InputBounds(t);
    const NavBounds square = grid_.TileBounds(t);
    physics_.OverlapStaticColliders(area.min, area.max, found_);
    // Geometry only in the band around the square gives the tile no polygons of its own.
    bool inside = false;
    for (const Collider* c : found_) {
        if (!Counts(*c)) continue;
        const OrientedBox box = c->WorldBox();
        inside = inside || BoundsOf(box).Overlaps(square);
        in.AddBox(box);
    }
    if (!inside) return false;
    // Holes are tested against the area with its band, not the square: one just outside still
    // affects the surface at the tile's edge.
    for (const NavMeshObstacle* o : obstacles_)
        if (o->carving_ && o->carved_.Overlaps(area))
            for (const OrientedBox& box : o->carvedBoxes_)
                in.AddCarve(box);
    return true;
}

void Navigation::RemoveTile(const TileCoord& t) {
    if (!mesh_) return;
    // Gives 0 when no tile is there. The tile's data was added with DT_TILE_FREE_DATA, so Detour
    // frees it on removal.
    if (const dtTileRef ref = mesh_->nav->getTileRefAt(t.x, t.z, 0))
        mesh_->nav->removeTile(ref, nullptr, nullptr);
}

// Sends dirty tiles to the workers up to a cap, nearest to an agent first, and takes out those
// that have lost their geometry.
void Navigation::Submit() {
    if (!mesh_) return;
    // Collected up front because the sending loop below erases entries from `tiles_`.
    std::vector<TileCoord> waiting;
    int reserved = 0;  // tiles in the mesh or on their way into it
    for (const auto& [coord, tile] : tiles_) {
        // A tile that became dirty again while its job is out waits for that job, so a tile has
        // one job at a time and an older result cannot overwrite a newer one.
        if (tile.dirty && !tile.inFlight) waiting.push_back(coord);
        if (tile.built || tile.inFlight) ++reserved;
    }
    if (waiting.empty()) return;
    // Tiles under the agents first, so that they can start walking.
    if (!agents_.empty()) {
        const float tile = grid_.TileWorld();
        auto distance = [&](const TileCoord& t) {
            // The centre of the tile's square. With the grid's default 256 cells of 0.15 m a tile
            // is 38.4 m wide, so from origin (0, 0) tile (1, 0) has its centre at (57.6, 19.2).
            const glm::vec2 mid = grid_.Origin() + (glm::vec2(t.x, t.z) + 0.5f) * tile;
            float best = kEverywhere;
            for (const NavMeshAgent* a : agents_) {
                const glm::vec3 p = a->GetTransform().Position();
                best = std::min(best, glm::length(glm::vec2(p.x, p.z) - mid));
            }
            return best;
        };
        std::vector<std::pair<float, TileCoord>> order;
        for (const TileCoord& t : waiting)
            order.push_back({distance(t), t});
        // Ties are settled by z, then x, so the order does not depend on the hash map's.
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first
                                      : (a.second.z != b.second.z ? a.second.z < b.second.z
                                                                  : a.second.x < b.second.x);
        });
        for (size_t i = 0; i < order.size(); ++i)
            waiting[i] = order[i].second;
    }

    // Two jobs per thread leave a worker something queued when it finishes between frames; 3
    // threads give a cap of 6.
    const size_t cap = 2 * static_cast<size_t>(std::max(1, settings_.buildThreads));
    if (!workers_) workers_ = std::make_unique<NavBuildWorkers>(settings_.buildThreads);
    for (const TileCoord& t : waiting) {
        if (inFlight_.size() >= cap) break;
        auto job = std::make_unique<NavTileJob>();
        const bool had = tiles_[t].built;
        // Cleared before gathering, so a change reported while the tile is being built marks it
        // for another round.
        tiles_[t].dirty = false;
        if (!Gather(t, job->input)) {
            // Nothing left to stand on there.
            if (had) {
                // No job is needed to empty a tile. `tilesChanged_` makes the agents ask for their
                // paths again at the next Collect.
                RemoveTile(t);
                tilesChanged_ = true;
            }
            tiles_.erase(t);
            continue;
        }
        if (!had) {
            // Marks can add tiles without a full count, so the limit is held here. With a limit of
            // 1000 and 999 reserved, one new tile goes out and the next is refused; tiles already
            // built are rebuilt regardless.
            if (reserved >= settings_.maxTiles) {
                const Collider* c = nullptr;
                for (const Collider* f : found_)
                    if (Counts(*f)) {
                        c = f;
                        break;
                    }
                const NavBounds area = grid_.InputBounds(t);
                TooLarge(c, c ? BoundsOf(c->WorldBox()) : area, false,
                         "its new tiles are left out of the mesh");
                // Left in the map without being sent, the tile would be considered again on later
                // passes; it is forgotten instead until something marks it.
                tiles_.erase(t);
                continue;
            }
            ++reserved;
        }
        job->id = nextJob_++;
        job->generation = generation_;
        job->submitFrame = world_.GetTime().frameCount;
        tiles_[t].inFlight = true;
        inFlight_.push_back({job->id, t, job->submitFrame});
        // The first job after a quiet spell opens a new build, with fresh counts and a new start
        // time.
        if (!building_) {
            building_ = true;
            stats_ = {};
            buildStarted_ = Now();
        }
        // Comes last because it gives the job away; its id and frame were read for `inFlight_`
        // before this.
        workers_->Submit(std::move(job));
    }
}

// Takes finished jobs into the mesh. With `block` set no single job is waited for here, as Rebuild
// has already waited in WaitForAny.
void Navigation::Collect(bool block) {
    if (!workers_) return;
    // A tile sent long enough ago is waited for, so that a build always ends within a known
    // number of frames however busy the machine is.
    const int frame = world_.GetTime().frameCount;
    // With a budget of 3, a job sent in frame 10 is waited for in frame 13. A budget of 0 means it
    // is waited for at the next Collect after it was sent.
    const int budget = std::max(0, settings_.maxBuildFrames);
    const std::vector<InFlight> flying = inFlight_;
    for (const InFlight& f : flying)
        if (!block && frame - f.submitFrame >= budget) workers_->WaitFor(f.id);
    for (auto& job : workers_->TakeFinished())
        Apply(*job);
    // Also picks up the flag that Submit raises after this point in a frame, when it removes an
    // emptied tile.
    if (tilesChanged_) {
        tilesChanged_ = false;
        // Paths may run another way now: every walking agent asks again.
        for (NavMeshAgent* a : agents_)
            if (a->hasDestination_ && !a->arrived_ && !a->stopped_) a->needsRequest_ = true;
    }
}

void Navigation::Apply(NavTileJob& job) {
    if (job.generation != generation_) return;  // built for a mesh that is gone
    const TileCoord t = job.input.tile;
    // Done before the tile is looked up, so the job's slot is freed even if the tile has left the
    // map.
    std::erase_if(inFlight_, [&](const InFlight& f) { return f.id == job.id; });
    auto it = tiles_.find(t);
    if (it == tiles_.end()) return;
    Tile& tile = it->second;
    tile.inFlight = false;
    NavTileOutput& out = job.output;
    stats_.triangles += out.triangles;
    // Detour refuses to add a tile where one already stands, so the old one goes first, even when
    // the new result is empty.
    RemoveTile(t);
    tile.built = false;
    tilesChanged_ = true;
    settleDue_ = true;
    if (out.data) {
        // Ownership moves to the mesh if the add succeeds. If it fails Detour has not taken the
        // data, so it is freed here.
        unsigned char* data = out.data.release();
        if (dtStatusFailed(mesh_->nav->addTile(data, out.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            world_.GetLog().Error("navigation: tile {},{} could not be added to the mesh", t.x,
                                  t.z);
        } else {
            tile.built = true;
            ++stats_.tiles;
            stats_.polygons += out.polygons;
        }
    } else if (!out.error.empty()) {
        world_.GetLog().Error("navigation: tile {},{} could not be built: {}", t.x, t.z, out.error);
    }
    // A tile without polygons needs no entry, unless it became dirty meanwhile: then the entry
    // stays so that Submit sends it again.
    if (!tile.built && !tile.dirty) tiles_.erase(it);
}

void Navigation::FinishBuildIfDone() {
    if (!building_ || !inFlight_.empty()) return;
    // Nothing in flight is not enough, as dirty tiles may still be waiting to be sent.
    if (std::any_of(tiles_.begin(), tiles_.end(), [](const auto& t) { return t.second.dirty; }))
        return;
    building_ = false;
    // Elapsed time from the first job sent, including the frames in between, not the time the
    // workers spent computing.
    stats_.milliseconds = Now() - buildStarted_;
    world_.GetLog().Debug("navigation mesh: {} triangles, {} tiles, {} polygons, {:.1f} ms",
                          stats_.triangles, stats_.tiles, stats_.polygons, stats_.milliseconds);
}

// Whether ground near `p` may still change, so that a failed Nearest is not yet final. It follows
// the work through its stages: the due scan, then marks, then tiles dirty or in flight.
bool Navigation::Pending(const glm::vec3& p) {
    Want();
    if (scanDue_) return true;
    const NavBounds around{p - settings_.queryExtents, p + settings_.queryExtents};
    if (std::any_of(marks_.begin(), marks_.end(),
                    [&](const Mark& m) { return m.bounds.Overlaps(around); }))
        return true;
    // No scan due, no mark nearby and no mesh: nothing is on its way.
    if (!mesh_) return false;
    const TileRange range = grid_.TouchedBy(around);
    // Keeps the loop below short: a search box touching more than 64 tiles is answered with false
    // without looking at them.
    if (range.Count() > 64) return false;
    for (int64_t z = range.z0; z <= range.z1; ++z)
        for (int64_t x = range.x0; x <= range.x1; ++x) {
            auto it = tiles_.find({static_cast<int>(x), static_cast<int>(z)});
            if (it != tiles_.end() && (it->second.dirty || it->second.inFlight)) return true;
        }
    return false;
}

// --- obstacles ---------------------------------------------------------------------------------

void Navigation::Register(NavMeshObstacle& o) {
    if (o.nav_ == this) return;
    o.nav_ = this;
    // The obstacle's colliders are not read here; the next UpdateObstacles looks at a fresh
    // obstacle and carves it without the wait for standing still.
    o.fresh_ = true;
    o.carving_ = false;
    o.hasSeen_ = false;
    o.still_ = 0.0f;
    o.carvedBoxes_.clear();
    obstacles_.push_back(&o);
}

void Navigation::Unregister(NavMeshObstacle& o) {
    if (o.nav_ != this) return;
    // Its hole fills, and its colliders make floor and walls again.
    if (wanted_) {
        // Three regions may differ and all need rebuilding: the hole, where the obstacle was last
        // seen, and where its colliders are now. The marks are applied later, when `nav_` is null
        // and UnderObstacle no longer excludes the colliders.
        if (o.carving_) marks_.push_back({o.carved_, {}});
        if (o.hasSeen_) marks_.push_back({o.seen_, {}});
        NavBounds now;
        if (ObstacleBoxes(o, now, nullptr)) marks_.push_back({now, {}});
    }
    o.nav_ = nullptr;
    o.carving_ = false;
    o.carvedBoxes_.clear();
    std::erase(obstacles_, &o);
}

bool Navigation::ObstacleBoxes(const NavMeshObstacle& o, NavBounds& bounds,
                               std::vector<OrientedBox>* boxes) const {
    // Returns false and leaves `bounds` alone when no collider qualifies.
    bool any = false;
    for (const Collider* c : o.Object().GetComponentsInChildren<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->isTrigger) continue;
        if (dynamic_cast<const CharacterController*>(c)) continue;
        if (!(LayerBit(c->Object().Layer()) & settings_.layerMask)) continue;
        const OrientedBox box = c->WorldBox();
        const NavBounds b = BoundsOf(box);
        // The first box replaces `bounds` instead of being joined to it; a default box would
        // stretch the result to the world's origin.
        bounds = any ? bounds.Union(b) : b;
        any = true;
        if (boxes) boxes->push_back(box);
    }
    return any;
}

void Navigation::UpdateObstacles(float dt) {
    // Each obstacle is either carving or waiting to stand still. `seen_` serves to detect
    // movement, `carved_` to decide when the hole no longer fits.
    for (NavMeshObstacle* o : obstacles_) {
        NavBounds now;
        std::vector<OrientedBox> boxes;
        const bool has = ObstacleBoxes(*o, now, &boxes);
        const bool wants = has && o->carve;
        auto carve = [&] {
            o->carving_ = true;
            o->carved_ = now;
            o->carvedBoxes_ = boxes;
            // A due scan reads `carving_` and `carved_` itself, so a mark would be wasted.
            if (!scanDue_) marks_.push_back({now, {}});
        };
        if (o->fresh_) {
            // Its colliders stop being floor and walls, and it carves where it stands.
            o->fresh_ = false;
            o->hasSeen_ = has;
            o->seen_ = now;
            o->still_ = 0.0f;
            if (has && !scanDue_) marks_.push_back({now, {}});
            if (wants) carve();
            continue;
        }
        // `seen_` is replaced only when this trips, so slow drift adds up: at 0.4 mm a frame the
        // third frame is 1.2 mm away and counts as movement.
        if (has != o->hasSeen_ || (has && Moved(now, o->seen_, 1e-3f))) {
            o->hasSeen_ = has;
            o->seen_ = now;
            o->still_ = 0.0f;
        } else {
            o->still_ += dt;
        }
        if (o->carving_) {
            // Measured from where the hole was cut. With a threshold of 0.1 m, an obstacle moving
            // 4 cm a frame keeps its hole for two frames and loses it in the third, at 12 cm.
            // Without boxes `wants` is false, so the empty `now` is not compared.
            if (!wants || Moved(now, o->carved_, std::max(0.0f, o->moveThreshold))) {
                // Moving away (or switched off): the hole fills until it stands still again.
                if (!scanDue_) marks_.push_back({o->carved_, {}});
                o->carving_ = false;
                o->carvedBoxes_.clear();
            }
        } else if (wants && o->still_ >= o->timeToStationary) {
            // With 0.5 s to wait and frames of 0.2 s, the hole is cut in the third frame without
            // movement, at 0.6 s.
            carve();
        }
    }
}

// --- queries -----------------------------------------------------------------------------------

bool Navigation::Nearest(const glm::vec3& position, glm::vec3& onMesh, unsigned int* refOut) {
    // Asking counts as wanting a mesh, so a first query fails but starts the build in the next
    // Navigation phase.
    Want();
    if (!mesh_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float extents[3] = {settings_.queryExtents.x, settings_.queryExtents.y,
                              settings_.queryExtents.z};
    // Detour reports success with a reference of 0 when no polygon lies in the search box, so both
    // are checked. `onMesh` is written only on success.
    if (dtStatusFailed(
            mesh_->query->findNearestPoly(&position.x, extents, &mesh_->filter, &ref, nearest)) ||
        ref == 0)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    if (refOut) *refOut = ref;
    return true;
}

bool Navigation::SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& hit) {
    glm::vec3 onMesh;
    if (!Nearest(position, onMesh)) return false;
    // The search box comes from `queryExtents` alone; a larger `maxDistance` does not widen it.
    if (glm::length(onMesh - position) > maxDistance) return false;
    hit = onMesh;
    return true;
}

std::vector<glm::vec3> Navigation::FindPath(const glm::vec3& from, const glm::vec3& to) {
    std::vector<glm::vec3> out;
    glm::vec3 start, end;
    dtPolyRef startRef = 0, endRef = 0;
    // Works in two stages: a chain of polygons from start to end, then the corners of the shortest
    // line pulled tight through it. An empty result means no complete way.
    if (!Nearest(from, start, &startRef) || !Nearest(to, end, &endRef)) return out;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = mesh_->query->findPath(startRef, endRef, &start.x, &end.x,
                                                   &mesh_->filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return out;
    // When the end cannot be reached Detour still succeeds, with a path to the polygon closest to
    // it; the last polygon gives that away.
    if (polys[count - 1] != endRef) return out;  // only part of the way
    float corners[kMaxPathPolys * 3];
    int ncorners = 0;
    if (dtStatusFailed(mesh_->query->findStraightPath(&start.x, &end.x, polys, count, corners,
                                                      nullptr, nullptr, &ncorners, kMaxPathPolys)))
        return out;
    out.reserve(ncorners);
    for (int i = 0; i < ncorners; ++i)
        out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

// --- agents ------------------------------------------------------------------------------------

void Navigation::Register(NavMeshAgent& a) {
    if (a.nav_ == this) return;
    a.nav_ = this;
    // The agent joins the crowd in the next MoveAgents. `hasDestination_` is left as it is, so a
    // destination set while disabled is asked for once Place succeeds.
    a.crowdIndex_ = -1;
    a.arrived_ = false;
    agents_.push_back(&a);
    Want();
}

void Navigation::Unregister(NavMeshAgent& a) {
    if (a.nav_ != this) return;
    RemoveFromCrowd(a);
    a.nav_ = nullptr;
    std::erase(agents_, &a);
}

void Navigation::RemoveFromCrowd(NavMeshAgent& a) {
    // The index is forgotten even without a mesh, as it means nothing outside the crowd that gave
    // it.
    if (a.crowdIndex_ >= 0 && mesh_) mesh_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

void Navigation::ApplyParams(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0) return;
    // The authored fields are public and may change at any time; comparing them with the last
    // applied values avoids updating the crowd when nothing did.
    if (a.appliedSpeed_ == a.speed && a.appliedAcceleration_ == a.acceleration &&
        a.appliedRadius_ == a.radius && a.appliedHeight_ == a.height)
        return;
    // Starts from the agent's current parameters so that the flags and separation weight set in
    // Place survive.
    dtCrowdAgentParams p = mesh_->crowd->getAgent(a.crowdIndex_)->params;
    p.maxSpeed = std::max(0.0f, a.speed);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    mesh_->crowd->updateAgentParameters(a.crowdIndex_, &p);
    // The raw values are stored, not the clamped ones; otherwise a negative speed would look
    // changed every frame.
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
}

// Puts the agent into the crowd anew at the mesh point nearest to `position`. On failure it is
// left outside the crowd, and MoveAgents tries again each frame.
bool Navigation::Place(NavMeshAgent& a, const glm::vec3& position) {
    RemoveFromCrowd(a);
    glm::vec3 onMesh;
    if (!Nearest(position, onMesh)) return false;
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    // Both ranges scale with the radius: 0.5 m gives 6 m and 15 m.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    const int index = mesh_->crowd->addAgent(&onMesh.x, &p);
    if (index < 0) {
        world_.GetLog().Error("navigation: more agents than the crowd holds ({}) at {}",
                              settings_.maxAgents, a.Object().Path());
        return false;
    }
    a.crowdIndex_ = index;
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    // The object's own position, not the point on the mesh. MoveAgents compares against this, and
    // storing the mesh point would make an object standing slightly off it look moved.
    a.lastPos_ = position;
    a.finalApproach_ = false;
    if (a.hasDestination_ && !a.arrived_) a.needsRequest_ = true;
    return true;
}

void Navigation::Request(NavMeshAgent& a) {
    // Cleared first; a path that must ask again raises it anew. If the ground is still pending it
    // stays down, and Collect raises it when tiles arrive.
    a.needsRequest_ = false;
    a.finalApproach_ = false;
    if (!a.hasDestination_ || a.stopped_ || a.arrived_) return;
    dtPolyRef ref = 0;
    glm::vec3 target;
    if (!Nearest(a.destination_, target, &ref)) {
        // The tiles there may still be on their way; once they are in and hold nothing near it,
        // the destination is dropped.
        if (!Pending(a.destination_)) {
            a.hasDestination_ = false;
            if (a.crowdIndex_ >= 0) mesh_->crowd->resetMoveTarget(a.crowdIndex_);
        }
        return;
    }
    a.target_ = target;
    if (a.crowdIndex_ < 0) {
        a.needsRequest_ = true;  // asked again once the agent is on the mesh
        return;
    }
    mesh_->crowd->requestMoveTarget(a.crowdIndex_, ref, &target.x);
}

void Navigation::Reset(NavMeshAgent& a) {
    // Stops the crowd's steering only; the destination fields are left to the caller.
    a.finalApproach_ = false;
    if (a.crowdIndex_ >= 0 && mesh_) mesh_->crowd->resetMoveTarget(a.crowdIndex_);
}

void Navigation::Approach(NavMeshAgent& a) {
    // DetourCrowd slows an agent in proportion to the distance left, so that it creeps up on
    // its goal for a long time. On the last straight the agent is steered by velocity instead:
    // full speed, then braking with its acceleration to stop where it should.
    if (a.crowdIndex_ < 0 || !a.hasDestination_ || a.arrived_ || a.stopped_) return;
    dtCrowd& crowd = *mesh_->crowd;
    const dtCrowdAgent* ag = crowd.getAgent(a.crowdIndex_);
    const glm::vec3 here(ag->npos[0], ag->npos[1], ag->npos[2]);
    glm::vec3 toGoal = a.target_ - here;
    // Distances here are horizontal, so a height difference between mesh and target does not delay
    // the stop.
    toGoal.y = 0.0f;
    const float d = glm::length(toGoal);
    // The flag is needed because requestMoveVelocity replaces the crowd's path target: from the
    // next frame `targetState` is no longer VALID and the last-leg test would fail.
    if (!a.finalApproach_) {
        const bool lastLeg = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
                             (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
        const float speed = std::max(0.0f, a.speed), accel = std::max(0.1f, a.acceleration);
        // Braking distance v²/2a plus half a metre of margin. At 3.5 m/s and 8 m/s² that is 0.77 +
        // 0.5, so the approach starts about 1.27 m before the stopping point.
        const float brakeFrom = a.stoppingDistance + speed * speed / (2.0f * accel) + 0.5f;
        if (!lastLeg || d > brakeFrom) return;
        a.finalApproach_ = true;
    }
    // The speed from which the agent can just stop in the distance left is √(2·a·left). At 8 m/s²,
    // 0.25 m left allows 2 m/s; beyond about 0.77 m the agent's 3.5 m/s is the lower value.
    const float left = std::max(0.0f, d - a.stoppingDistance);
    const float v =
        std::min(std::max(0.0f, a.speed), std::sqrt(2.0f * std::max(0.1f, a.acceleration) * left));
    // Almost on the goal there is no usable direction, and dividing by `d` could divide by zero.
    const glm::vec3 vel = d > 1e-4f ? toGoal / d * v : glm::vec3(0.0f);
    crowd.requestMoveVelocity(a.crowdIndex_, &vel.x);
}

float Navigation::RemainingDistance(const NavMeshAgent& a) const {
    if (!a.hasDestination_) return 0.0f;
    if (a.arrived_) return 0.0f;
    const glm::vec3 here = a.GetTransform().Position();
    if (a.crowdIndex_ < 0 || !mesh_) return glm::length(a.destination_ - here);
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(a.crowdIndex_);
    // Covers a path still being searched and the final approach, where the crowd steers by
    // velocity; on that last straight the direct line is the path.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::length(a.target_ - glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    // The crowd knows just the next few corners. Their legs are added up, and if the last corner
    // is not the end a straight line to the target is added, so a long winding way reads too short
    // until the agent gets nearer.
    float d = Dist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        d += Dist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Dist(&ag->cornerVerts[(ag->ncorners - 1) * 3], &a.target_.x);
    return d;
}

glm::vec3 Navigation::AgentVelocity(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !mesh_) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(a.crowdIndex_);
    return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

float Navigation::GroundHeight(const NavMeshAgent& a, const glm::vec3& onMesh) const {
    // The mesh follows the floor only to a voxel; stand on the static collider below when there
    // is one (the caller has brought the physics world up to date).
    const float above = settings_.agentMaxClimb + settings_.cellHeight;
    RaycastHit hit;
    if (physics_.CastRay(onMesh + glm::vec3(0.0f, above, 0.0f), glm::vec3(0, -1, 0), above * 2.0f,
                         hit, kAllLayers, false, &a.Object()) &&
        !hit.rigidBody && !dynamic_cast<const CharacterController*>(hit.collider) &&
        std::abs(hit.point.y - onMesh.y) <= above)
        return hit.point.y;
    return onMesh.y;
}

void Navigation::MoveAgents(float dt) {
    dtCrowd& crowd = *mesh_->crowd;
    // Agents whose objects moved are put where their objects are; new agents join, and agents
    // whose ground went from under them look for it again.
    for (NavMeshAgent* a : agents_) {
        const glm::vec3 pos = a->GetTransform().Position();
        // The tolerance of 0.1 mm separates a teleport by other code from the position written
        // here last frame.
        if (a->crowdIndex_ < 0 || glm::length(pos - a->lastPos_) > 1e-4f ||
            crowd.getAgent(a->crowdIndex_)->state == DT_CROWDAGENT_STATE_INVALID)
            Place(*a, pos);
        if (a->crowdIndex_ < 0) continue;
        ApplyParams(*a);
        if (a->needsRequest_) Request(*a);
        Approach(*a);
    }
    // In a paused frame agents are still placed and their requests sent, but nothing moves.
    if (dt <= 0.0f) return;
    crowd.update(dt, nullptr);
    // The ground casts below see the physics world as Advance synced it this frame.

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) continue;  // no ground: it stays put
        Transform& t = a->GetTransform();
        glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
        // Copied now because Place below may remove this crowd agent before the turn is worked
        // out.
        const glm::vec3 vel(ag->vel[0], ag->vel[1], ag->vel[2]);

        bool snapped = false;
        if (a->hasDestination_ && !a->arrived_ && !a->stopped_ && a->finalApproach_) {
            const glm::vec2 left(a->target_.x - p.x, a->target_.z - p.z);
            // A stopping distance of 0 arrives within 5 cm, one of 2 m within 2 m. Only the first
            // kind is snapped onto the target below.
            if (glm::length(left) <= std::max(a->stoppingDistance, kArrival)) {
                a->arrived_ = true;
                crowd.resetMoveTarget(a->crowdIndex_);
                if (a->stoppingDistance <= kArrival) {
                    p = a->target_;
                    snapped = true;
                }
            }
        }
        p.y = GroundHeight(*a, p);
        t.SetPosition(p);
        // Read back from the transform, so any rounding in storing it does not look like a move
        // next frame.
        a->lastPos_ = t.Position();
        // The crowd's own position is still up to 5 cm off and would be written back to the object
        // in the next frame.
        if (snapped) Place(*a, a->lastPos_);  // the crowd's agent onto the exact spot

        if (a->updateRotation && a->angularSpeed > 0.0f) {
            const glm::vec2 flat(vel.x, vel.z);
            // At 0.1 m/s or less the direction is too unsteady to face, so the object keeps its
            // heading.
            if (glm::length(flat) > 0.1f) {
                const glm::vec3 f = t.Forward();
                const float yaw = std::atan2(f.x, f.z);
                const float want = std::atan2(flat.x, flat.y);
                // Takes the short way round: from 170° to -170° the raw difference of -340°
                // becomes +20°.
                float diff = std::remainder(want - yaw, 2.0f * glm::pi<float>());
                // At 120 degrees per second and a frame of 0.02 s the turn is limited to 2.4°
                // either way.
                const float maxTurn = glm::radians(a->angularSpeed) * dt;
                diff = std::clamp(diff, -maxTurn, maxTurn);
                // Set from the yaw alone, so any pitch or roll the object had is dropped.
                t.SetRotation(glm::angleAxis(yaw + diff, glm::vec3(0, 1, 0)));
            }
        }
    }
}

}  // namespace engine
