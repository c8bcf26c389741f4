// The navigation mesh following the level: tiles built by worker threads while agents walk on,
// obstacles that cut paths and give them back, static colliders switched and moved, doors that
// never block, and the limit on the mesh's size. Every test here starts the build's worker
// threads.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_obstacle.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::NavMeshAgent;
using engine::SceneObject;

class NavRebuildTest : public testing_support::WorldTest {
  protected:
    engine::Navigation& nav = world.Get<engine::Navigation>();

    SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }
    NavMeshAgent& Agent(glm::vec3 at) {
        SceneObject& o = world.CreateObject("Walker");
        o.GetTransform().SetPosition(at);
        return *o.AddComponent<NavMeshAgent>();
    }
    // Changes made now are seen in the Navigation phase of the next frame.
    bool Built() {
        Step();
        return StepUntil([&] { return !nav.IsBuilding(); });
    }
    static float Length(const std::vector<glm::vec3>& path) {
        float length = 0.0f;
        for (size_t i = 1; i < path.size(); ++i)
            length += glm::length(path[i] - path[i - 1]);
        return length;
    }
    static float WidestZ(const std::vector<glm::vec3>& path) {
        float widest = 0.0f;
        for (const glm::vec3& p : path)
            widest = std::max(widest, std::abs(p.z));
        return widest;
    }
    // A 30 x 20 m floor split by a wall along x = 0 with a near opening (|z| < 1.5) and a far
    // one (6 < z < 9).
    void TwoOpenings() {
        Box("Floor", {0, -0.5f, 0}, {30, 1, 20});
        Box("WallSouth", {0, 1, -5.75f}, {0.5f, 2, 8.5f});  // z from -10 to -1.5
        Box("WallMiddle", {0, 1, 3.75f}, {0.5f, 2, 4.5f});  // z from 1.5 to 6
        Box("WallNorth", {0, 1, 9.5f}, {0.5f, 2, 1});       // z from 9 to 10
    }
    // The parked car: a kinematic body that carves.
    SceneObject& Car(glm::vec3 at) {
        SceneObject& car = Box("Car", at, {2, 1.5f, 3.4f});
        car.AddComponent<engine::RigidBody>()->isKinematic = true;
        car.AddComponent<engine::NavMeshObstacle>();
        return car;
    }
};

TEST_F(NavRebuildTest, ObstaclePutOnThePathCutsItAndTakingItAwayRestoresItWhileAgentsWalkOn) {
    TwoOpenings();
    const glm::vec3 start(-8, 0, 0), goal(8, 0, 0);
    NavMeshAgent& agent = Agent(start);
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(Built());
    EXPECT_LT(WidestZ(nav.FindPath(start, goal)), 1.5f);  // straight through the near opening
    StepFor(1.0);
    ASSERT_LT(agent.GetTransform().Position().x, -2.0f);  // still short of the wall

    // The parked car shuts the near opening.
    SceneObject& car = Car({0, 0.75f, 0});
    auto* obstacle = car.GetComponent<engine::NavMeshObstacle>();

    // The agent walks on while the tiles are rebuilt, and takes the far opening.
    int frames = 0, movedFrames = 0;
    do {
        const glm::vec3 before = agent.GetTransform().Position();
        Step();
        movedFrames += glm::length(agent.GetTransform().Position() - before) > 1e-4f ? 1 : 0;
        ++frames;
    } while (nav.IsBuilding() && frames < 600);
    EXPECT_TRUE(obstacle->IsCarving());
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(movedFrames, frames);
    const auto around = nav.FindPath(agent.GetTransform().Position(), goal);
    ASSERT_FALSE(around.empty());
    EXPECT_GT(WidestZ(around), 6.0f);

    float widest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            widest = std::max(widest, agent.GetTransform().Position().z);
            return !agent.HasPath();
        },
        20.0));
    EXPECT_GT(widest, 6.0f);
    EXPECT_LT(glm::length(agent.GetTransform().Position() - goal), 0.1f);

    // The car drives off: the near opening is there again, for the agent on its way back too.
    ASSERT_TRUE(agent.SetDestination(start));
    car.SetActive(false);
    ASSERT_TRUE(Built());
    EXPECT_LT(WidestZ(nav.FindPath(goal, start)), 1.5f);
    widest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            widest = std::max(widest, std::abs(agent.GetTransform().Position().z));
            return !agent.HasPath();
        },
        20.0));
    EXPECT_LT(widest, 1.5f);
}

TEST_F(NavRebuildTest, MovingObstacleStopsCarvingUntilItStandsStill) {
    TwoOpenings();
    SceneObject& car = Car({0, 0.75f, 0});
    auto* obstacle = car.GetComponent<engine::NavMeshObstacle>();
    const glm::vec3 start(-8, 0, 0), goal(8, 0, 0);
    nav.FindPath(start, goal);  // the mesh is wanted from now on
    ASSERT_TRUE(Built());
    EXPECT_GT(WidestZ(nav.FindPath(start, goal)), 6.0f);

    // Driven north a little each frame: the near opening is free while it moves...
    for (int i = 0; i < 30; ++i) {
        car.GetTransform().SetPosition({0, 0.75f, 0.12f * i});
        Step();
    }
    EXPECT_FALSE(obstacle->IsCarving());
    ASSERT_TRUE(Built());
    EXPECT_LT(WidestZ(nav.FindPath(start, goal)), 1.5f);
    // ...and parked in the far one, it closes that one once it has stood still for a while.
    car.GetTransform().SetPosition({0, 0.75f, 7.5f});
    StepFor(obstacle->timeToStationary + 0.1);
    EXPECT_TRUE(obstacle->IsCarving());
    ASSERT_TRUE(Built());
    Box("NearShut", {0, 1, 0}, {0.5f, 2, 3});
    ASSERT_TRUE(Built());
    EXPECT_TRUE(nav.FindPath(start, goal).empty());
}

TEST_F(NavRebuildTest, StaticCollidersSwitchedOnOffOrMovedRebuildOnlyTheTilesTheyTouch) {
    // A 120 m corridor of four tiles (38.4 m each, counted from its west end at x = -60).
    Box("Floor", {0, -0.5f, 0}, {120, 1, 10});
    const glm::vec3 west(-50, 0, 0), east(50, 0, 0);
    ASSERT_TRUE(nav.FindPath(west, east).empty());  // asked before anything is built
    ASSERT_TRUE(Built());
    ASSERT_EQ(nav.TileCount(), 4);
    ASSERT_FALSE(nav.FindPath(west, east).empty());

    SceneObject& wall = Box("Wall", {35, 1, 0}, {0.5f, 2, 10});  // inside the third tile
    auto* collider = wall.GetComponent<engine::BoxCollider>();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool cut;
        int tilesRebuilt;
    };
    const Case cases[] = {
        {"switched on", [] {}, true, 1},
        {"switched off", [&] { collider->SetEnabled(false); }, false, 1},
        {"on again", [&] { collider->SetEnabled(true); }, true, 1},
        {"moved into the first tile",
         [&] {
             wall.GetTransform().SetPosition({-40, 1, 0});
         },
         true, 2},
        {"deactivated", [&] { wall.SetActive(false); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_TRUE(Built());
        EXPECT_EQ(nav.FindPath(west, east).empty(), c.cut);
        EXPECT_EQ(nav.LastBuild().tiles, c.tilesRebuilt);
        EXPECT_EQ(nav.TileCount(), 4);
    }
}

TEST_F(NavRebuildTest, DoorLeavesOnTheIgnoreNavMeshLayerNeitherBlockNorCarve) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("WallWest", {-5.5f, 1.4f, 0}, {9, 2.8f, 0.2f});  // x from -10 to -1
    Box("WallEast", {5.5f, 1.4f, 0}, {9, 2.8f, 0.2f});   // x from 1 to 10
    // A hinged leaf closing the doorway, marked (wrongly) as an obstacle too.
    SceneObject& leaf = Box("Leaf", {0, 1.1f, 0}, {2, 2.2f, 0.05f});
    leaf.SetLayer(engine::kIgnoreNavMeshLayer);
    leaf.AddComponent<engine::NavMeshObstacle>();

    const glm::vec3 inside(0, 0, -5), outside(0, 0, 5);
    nav.FindPath(inside, outside);
    ASSERT_TRUE(Built());
    EXPECT_FALSE(nav.FindPath(inside, outside).empty());
    const int tiles = nav.LastBuild().tiles;
    // Swinging open and shut rebuilds nothing.
    for (int i = 0; i <= 30; ++i) {
        leaf.GetTransform().SetRotation(glm::angleAxis(glm::radians(3.0f * i), glm::vec3(0, 1, 0)));
        Step();
        EXPECT_FALSE(nav.IsBuilding());
    }
    EXPECT_EQ(nav.LastBuild().tiles, tiles);
    EXPECT_FALSE(nav.FindPath(inside, outside).empty());
}

TEST_F(NavRebuildTest, DestinationSetBeforeTheMeshIsBuiltIsKeptOrDroppedOnceTheTilesAreIn) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    NavMeshAgent& walker = Agent({-5, 0, -5});
    NavMeshAgent& lost = Agent({5, 0, -5});
    ASSERT_TRUE(walker.SetDestination({5, 0, 5}));
    ASSERT_TRUE(lost.SetDestination({60, 0, 60}));  // nothing will ever be built there
    ASSERT_TRUE(Built());
    EXPECT_FALSE(lost.HasPath());
    EXPECT_FALSE(lost.SetDestination({60, 0, 60}));
    ASSERT_TRUE(StepUntil([&] { return !walker.HasPath(); }, 10.0));
    EXPECT_LT(glm::length(walker.GetTransform().Position() - glm::vec3(5, 0, 5)), 0.1f);
}

TEST_F(NavRebuildTest, WholeRebuildsKeepAgentsOnTheirWay) {
    TwoOpenings();
    const glm::vec3 goal(8, 0, 0);
    NavMeshAgent& agent = Agent({-8, 0, 0});
    ASSERT_TRUE(agent.SetDestination(goal));
    StepFor(1.0);
    const float before = agent.GetTransform().Position().x;
    ASSERT_GT(before, -7.0f);

    struct Case {
        const char* what;
        std::function<void()> rebuild;
    };
    const Case cases[] = {
        {"at once", [&] { ASSERT_TRUE(nav.Rebuild()); }},
        {"in the background", [&] { nav.MarkDirty(); }},
        {"from scratch, for new settings", [&] { nav.Settings().agentRadius = 0.35f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float x = agent.GetTransform().Position().x;
        c.rebuild();
        ASSERT_TRUE(Built());
        EXPECT_TRUE(agent.HasPath());
        StepFor(0.3);
        EXPECT_GT(agent.GetTransform().Position().x, x);  // on towards the goal
    }
    ASSERT_TRUE(StepUntil([&] { return !agent.HasPath(); }, 10.0));
    EXPECT_LT(glm::length(agent.GetTransform().Position() - goal), 0.1f);
}

TEST_F(NavRebuildTest, FloorPastTheTileLimitIsReportedAndNothingIsBuilt) {
    Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000});
    NavMeshAgent& agent = Agent({0, 0, 0});
    EXPECT_TRUE(agent.SetDestination({10, 0, 10}));
    Step();
    EXPECT_FALSE(nav.IsBuilding());
    EXPECT_FALSE(nav.HasMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "/Ground (BoxCollider) covers 1000 x 1000 m, 729 tiles, more than "
                             "the navigation mesh's limit of 256 tiles of 38.4 m"));
    EXPECT_TRUE(log.Contains("no mesh is built"));

    // Made small enough, it builds.
    auto* ground = world.FindByName("Ground")->GetComponent<engine::BoxCollider>();
    ground->size = {100, 1, 100};
    ASSERT_TRUE(Built());
    EXPECT_TRUE(nav.HasMesh());
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    EXPECT_TRUE(StepUntil([&] { return !agent.HasPath(); }, 10.0));
}

TEST_F(NavRebuildTest, GrowthPastTheLimitLeavesTheNewTilesOutAndKeepsTheRest) {
    nav.Settings().maxTiles = 4;
    Box("Yard", {0, -0.5f, 0}, {70, 1, 30});  // two tiles
    const glm::vec3 a(-30, 0, 0), b(30, 0, 0);
    nav.FindPath(a, b);
    ASSERT_TRUE(Built());
    ASSERT_EQ(nav.TileCount(), 2);

    Box("Field", {0, -0.5f, 200}, {110, 1, 30});  // four more, far off: two fit
    ASSERT_TRUE(Built());
    EXPECT_EQ(nav.TileCount(), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "its new tiles are left out of the mesh"));
    EXPECT_FALSE(nav.FindPath(a, b).empty());
}

TEST_F(NavRebuildTest, NeighbourhoodOf200MetresBuilds) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 8; ++i)  // houses along a street
        Box("House", {-80.0f + 22.0f * i, 2, 20}, {12, 4, 10});
    const glm::vec3 a(-95, 0, -95), b(95, 0, 95);
    nav.FindPath(a, b);
    ASSERT_TRUE(Built());
    EXPECT_GE(nav.TileCount(), 36);
    EXPECT_LE(nav.TileCount(), 49);
    EXPECT_FALSE(nav.FindPath(a, b).empty());
    EXPECT_FALSE(nav.FindPath({-90, 0, 20}, {90, 0, 20}).empty());  // round the houses
}

}  // namespace
