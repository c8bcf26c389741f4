#include "platform/nav/navigation.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // the default query filter wants a non-zero flag
constexpr int kMaxPathPolys = 512;
constexpr float kArrival = 0.05f;  // an agent this close to its destination is put on it

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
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

// The triangles of the static colliders, in world space.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    void AddBox(const OrientedBox& box) {
        const int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                   (i & 4) ? 1.0f : -1.0f);
            const glm::vec3 p = box.center + box.rotation * (corner * box.halfExtents);
            verts.insert(verts.end(), {p.x, p.y, p.z});
        }
        // Each face as two triangles; winding is fixed below so that normals face outwards.
        static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& f : kFaces) {
            AddTri(base, f[0], f[1], f[2], box.center);
            AddTri(base, f[0], f[2], f[3], box.center);
        }
    }
    void AddTri(int base, int a, int b, int c, const glm::vec3& inside) {
        auto at = [&](int i) {
            const float* v = &verts[(base + i) * 3];
            return glm::vec3(v[0], v[1], v[2]);
        };
        const glm::vec3 pa = at(a), pb = at(b), pc = at(c);
        // Recast takes a triangle as walkable by the normal (b - a) x (c - a): it must point out.
        const glm::vec3 n = glm::cross(pb - pa, pc - pa);
        if (glm::dot(n, (pa + pb + pc) / 3.0f - inside) < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {base + a, base + b, base + c});
    }
};

bool CountsForMesh(const Collider& c, int layerMask) {
    if (!c.IsActiveAndEnabled() || c.isTrigger) return false;
    if (dynamic_cast<const CharacterController*>(&c)) return false;
    if (!(LayerBit(c.Object().Layer()) & layerMask)) return false;
    for (const SceneObject* o = &c.Object(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<RigidBody>(); rb && rb->IsActiveAndEnabled()) return false;
    return true;
}

void Collect(const SceneObject& o, int layerMask, Geometry& geometry) {
    if (!o.ActiveSelf() || o.IsDestroying()) return;
    for (Collider* c : o.GetComponents<Collider>())
        if (CountsForMesh(*c, layerMask)) geometry.AddBox(c->WorldBox());
    for (auto& child : o.Children())
        Collect(*child, layerMask, geometry);
}

float Dist(const float* a, const float* b) {
    return std::sqrt(dtVdistSqr(a, b));
}

}  // namespace

struct Navigation::Mesh {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> nav;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
};

Navigation::Navigation(World& world) : world_(world) {}

Navigation::~Navigation() {
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

// --- the mesh ----------------------------------------------------------------------------------

bool Navigation::HasMesh() {
    return EnsureMesh();
}

bool Navigation::EnsureMesh() {
    if (dirty_) Rebuild();
    return mesh_ != nullptr;
}

void Navigation::OnSceneUnloaded() {
    for (NavMeshAgent* a : agents_)
        RemoveFromCrowd(*a);
    mesh_.reset();
    dirty_ = true;
}

bool Navigation::Rebuild() {
    const auto started = std::chrono::steady_clock::now();
    dirty_ = false;
    for (NavMeshAgent* a : agents_)
        RemoveFromCrowd(*a);
    mesh_.reset();
    stats_ = {};

    Geometry geo;
    for (auto& root : world_.Roots())
        Collect(*root, settings_.layerMask, geo);
    const int nv = static_cast<int>(geo.verts.size() / 3);
    const int nt = static_cast<int>(geo.tris.size() / 3);
    stats_.triangles = nt;
    if (nt == 0) return false;

    const NavigationSettings& s = settings_;
    const float cs = std::max(0.01f, s.cellSize), ch = std::max(0.01f, s.cellHeight);
    float bmin[3], bmax[3];
    rcCalcBounds(geo.verts.data(), nv, bmin, bmax);
    bmax[1] += s.agentHeight;  // room above the highest floor

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = std::max(16, s.tileSize);
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cs, &gw, &gh);
    const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
    const float tileWorld = cfg.tileSize * cs;
    const int tileBits = std::min(
        14, static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(tilesX * tilesZ)))));
    const int polyBits = 22 - tileBits;

    auto mesh = std::make_unique<Mesh>();
    mesh->nav.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    dtVcopy(params.orig, bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh->nav || dtStatusFailed(mesh->nav->init(&params))) {
        world_.GetLog().Error("navigation: the mesh for {} x {} tiles could not be set up", tilesX,
                              tilesZ);
        return false;
    }

    std::vector<unsigned char> areas(nt, 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nv, geo.tris.data(), nt,
                            areas.data());

    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tc = cfg;
            tc.bmin[0] = bmin[0] + tx * tileWorld - cfg.borderSize * cs;
            tc.bmin[1] = bmin[1];
            tc.bmin[2] = bmin[2] + tz * tileWorld - cfg.borderSize * cs;
            tc.bmax[0] = bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cs;
            tc.bmax[1] = bmax[1];
            tc.bmax[2] = bmin[2] + (tz + 1) * tileWorld + cfg.borderSize * cs;

            std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
            if (!hf || !rcCreateHeightfield(&ctx, *hf, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs,
                                            tc.ch))
                continue;
            if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nv, geo.tris.data(), areas.data(), nt,
                                      *hf, tc.walkableClimb))
                continue;
            rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *hf);

            std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
            if (!chf ||
                !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *hf, *chf))
                continue;
            hf.reset();
            if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf)) continue;
            if (!rcBuildDistanceField(&ctx, *chf)) continue;
            if (!rcBuildRegions(&ctx, *chf, tc.borderSize, tc.minRegionArea, tc.mergeRegionArea))
                continue;
            std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
            if (!cset ||
                !rcBuildContours(&ctx, *chf, tc.maxSimplificationError, tc.maxEdgeLen, *cset))
                continue;
            if (cset->nconts == 0) continue;
            std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
            if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, tc.maxVertsPerPoly, *pmesh)) continue;
            std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
            if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, tc.detailSampleDist,
                                                 tc.detailSampleMaxError, *dmesh))
                continue;
            if (pmesh->npolys == 0) continue;
            if (pmesh->nverts >= 0xffff) {
                world_.GetLog().Error("navigation: tile {},{} has too many vertices ({})", tx, tz,
                                      pmesh->nverts);
                continue;
            }
            // Walkable polygons need a flag, or the query filter rejects every one of them.
            for (int i = 0; i < pmesh->npolys; ++i) {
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
            cp.walkableHeight = s.agentHeight;
            cp.walkableRadius = s.agentRadius;
            cp.walkableClimb = s.agentMaxClimb;
            cp.tileX = tx;
            cp.tileY = tz;
            cp.tileLayer = 0;
            dtVcopy(cp.bmin, pmesh->bmin);
            dtVcopy(cp.bmax, pmesh->bmax);
            cp.cs = tc.cs;
            cp.ch = tc.ch;
            cp.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            if (!dtCreateNavMeshData(&cp, &data, &size)) continue;
            if (dtStatusFailed(mesh->nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++stats_.tiles;
            stats_.polygons += pmesh->npolys;
        }
    }
    stats_.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (stats_.tiles == 0) return false;

    mesh->query.reset(dtAllocNavMeshQuery());
    mesh->crowd.reset(dtAllocCrowd());
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->nav.get(), 4096)) || !mesh->crowd ||
        !mesh->crowd->init(std::max(1, s.maxAgents), std::max(2.0f, s.agentRadius * 4),
                           mesh->nav.get())) {
        world_.GetLog().Error("navigation: the mesh query could not be set up");
        return false;
    }
    mesh->filter.setIncludeFlags(kWalkableFlag);
    mesh->filter.setExcludeFlags(0);
    mesh->crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    mesh_ = std::move(mesh);
    world_.GetLog().Debug("navigation mesh: {} triangles, {} tiles, {} polygons, {:.1f} ms",
                          stats_.triangles, stats_.tiles, stats_.polygons, stats_.milliseconds);
    for (NavMeshAgent* a : agents_)
        a->needsRequest_ = a->hasDestination_;
    return true;
}

bool Navigation::Nearest(const glm::vec3& position, glm::vec3& onMesh, unsigned int* refOut) {
    if (!EnsureMesh()) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float extents[3] = {settings_.queryExtents.x, settings_.queryExtents.y,
                              settings_.queryExtents.z};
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
    if (glm::length(onMesh - position) > maxDistance) return false;
    hit = onMesh;
    return true;
}

std::vector<glm::vec3> Navigation::FindPath(const glm::vec3& from, const glm::vec3& to) {
    std::vector<glm::vec3> out;
    glm::vec3 start, end;
    dtPolyRef startRef = 0, endRef = 0;
    if (!Nearest(from, start, &startRef) || !Nearest(to, end, &endRef)) return out;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = mesh_->query->findPath(startRef, endRef, &start.x, &end.x,
                                                   &mesh_->filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return out;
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
    a.crowdIndex_ = -1;
    a.arrived_ = false;
    agents_.push_back(&a);
}

void Navigation::Unregister(NavMeshAgent& a) {
    if (a.nav_ != this) return;
    RemoveFromCrowd(a);
    a.nav_ = nullptr;
    std::erase(agents_, &a);
}

void Navigation::RemoveFromCrowd(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && mesh_) mesh_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

void Navigation::ApplyParams(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0) return;
    if (a.appliedSpeed_ == a.speed && a.appliedAcceleration_ == a.acceleration &&
        a.appliedRadius_ == a.radius && a.appliedHeight_ == a.height)
        return;
    dtCrowdAgentParams p = mesh_->crowd->getAgent(a.crowdIndex_)->params;
    p.maxSpeed = std::max(0.0f, a.speed);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    mesh_->crowd->updateAgentParameters(a.crowdIndex_, &p);
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
}

bool Navigation::Place(NavMeshAgent& a, const glm::vec3& position) {
    RemoveFromCrowd(a);
    glm::vec3 onMesh;
    if (!Nearest(position, onMesh)) return false;
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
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
    a.lastPos_ = position;
    a.finalApproach_ = false;
    if (a.hasDestination_ && !a.arrived_) a.needsRequest_ = true;
    return true;
}

void Navigation::Request(NavMeshAgent& a) {
    a.needsRequest_ = false;
    a.finalApproach_ = false;
    if (a.crowdIndex_ < 0 || !a.hasDestination_ || a.stopped_ || a.arrived_) return;
    dtPolyRef ref = 0;
    glm::vec3 target;
    if (!Nearest(a.destination_, target, &ref)) return;
    a.target_ = target;
    mesh_->crowd->requestMoveTarget(a.crowdIndex_, ref, &target.x);
}

void Navigation::Reset(NavMeshAgent& a) {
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
    toGoal.y = 0.0f;
    const float d = glm::length(toGoal);
    if (!a.finalApproach_) {
        const bool lastLeg = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
                             (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
        const float speed = std::max(0.0f, a.speed), accel = std::max(0.1f, a.acceleration);
        const float brakeFrom = a.stoppingDistance + speed * speed / (2.0f * accel) + 0.5f;
        if (!lastLeg || d > brakeFrom) return;
        a.finalApproach_ = true;
    }
    const float left = std::max(0.0f, d - a.stoppingDistance);
    const float v =
        std::min(std::max(0.0f, a.speed), std::sqrt(2.0f * std::max(0.1f, a.acceleration) * left));
    const glm::vec3 vel = d > 1e-4f ? toGoal / d * v : glm::vec3(0.0f);
    crowd.requestMoveVelocity(a.crowdIndex_, &vel.x);
}

float Navigation::RemainingDistance(const NavMeshAgent& a) const {
    if (!a.hasDestination_) return 0.0f;
    if (a.arrived_) return 0.0f;
    const glm::vec3 here = a.GetTransform().Position();
    if (a.crowdIndex_ < 0 || !mesh_) return glm::length(a.destination_ - here);
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(a.crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::length(a.target_ - glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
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
    Physics* physics = world_.Find<Physics>();
    if (!physics) return onMesh.y;
    const float above = settings_.agentMaxClimb + settings_.cellHeight;
    RaycastHit hit;
    if (physics->CastRay(onMesh + glm::vec3(0.0f, above, 0.0f), glm::vec3(0, -1, 0), above * 2.0f,
                         hit, kAllLayers, false, &a.Object()) &&
        !hit.rigidBody && !dynamic_cast<const CharacterController*>(hit.collider) &&
        std::abs(hit.point.y - onMesh.y) <= above)
        return hit.point.y;
    return onMesh.y;
}

void Navigation::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Navigation || agents_.empty()) return;
    if (!EnsureMesh()) return;
    MoveAgents(world_.GetTime().deltaTime);
}

void Navigation::MoveAgents(float dt) {
    dtCrowd& crowd = *mesh_->crowd;
    // Agents whose objects moved are put where their objects are; new agents join.
    for (NavMeshAgent* a : agents_) {
        const glm::vec3 pos = a->GetTransform().Position();
        if (a->crowdIndex_ < 0 || glm::length(pos - a->lastPos_) > 1e-4f) Place(*a, pos);
        if (a->crowdIndex_ < 0) continue;
        ApplyParams(*a);
        if (a->needsRequest_) Request(*a);
        Approach(*a);
    }
    if (dt <= 0.0f) return;
    crowd.update(dt, nullptr);
    if (Physics* physics = world_.Find<Physics>()) physics->SyncTransforms();

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
        Transform& t = a->GetTransform();
        glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
        const glm::vec3 vel(ag->vel[0], ag->vel[1], ag->vel[2]);

        bool snapped = false;
        if (a->hasDestination_ && !a->arrived_ && !a->stopped_ && a->finalApproach_) {
            const glm::vec2 left(a->target_.x - p.x, a->target_.z - p.z);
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
        a->lastPos_ = t.Position();
        if (snapped) Place(*a, a->lastPos_);  // the crowd's agent onto the exact spot

        if (a->updateRotation && a->angularSpeed > 0.0f) {
            const glm::vec2 flat(vel.x, vel.z);
            if (glm::length(flat) > 0.1f) {
                const glm::vec3 f = t.Forward();
                const float yaw = std::atan2(f.x, f.z);
                const float want = std::atan2(flat.x, flat.y);
                float diff = std::remainder(want - yaw, 2.0f * glm::pi<float>());
                const float maxTurn = glm::radians(a->angularSpeed) * dt;
                diff = std::clamp(diff, -maxTurn, maxTurn);
                t.SetRotation(glm::angleAxis(yaw + diff, glm::vec3(0, 1, 0)));
            }
        }
    }
}

}  // namespace engine
