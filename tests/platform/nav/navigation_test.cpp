// Navigation: the mesh from static colliders, agents walking around obstacles, and agents
// switched off and on.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/collider.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::NavMeshAgent;
using engine::SceneObject;

class NavigationTest : public testing_support::WorldTest {
  protected:
    engine::Navigation& nav = world.Get<engine::Navigation>();

    void Box(glm::vec3 position, glm::vec3 size) {
        SceneObject& o = world.CreateObject("Box");
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>()->size = size;
    }
    // A 20 m square floor (top at y = 0) with an 8 m wall across its middle (z = 0).
    void Room() {
        Box({0, -0.5f, 0}, {20, 1, 20});
        Box({0, 1, 0}, {8, 2, 0.5f});
    }
    NavMeshAgent& Agent(glm::vec3 at) {
        SceneObject& o = world.CreateObject("Walker");
        o.GetTransform().SetPosition(at);
        return *o.AddComponent<NavMeshAgent>();
    }
    static float Flat(glm::vec3 a, glm::vec3 b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
};

TEST_F(NavigationTest, AgentWalksAroundTheWallToItsDestination) {
    Room();
    NavMeshAgent& agent = Agent({0, 0, -5});
    const glm::vec3 goal(0, 0, 5);
    ASSERT_TRUE(agent.SetDestination(goal));

    float widest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            widest = std::max(widest, std::abs(agent.GetTransform().Position().x));
            return !agent.HasPath();
        },
        15.0));
    const glm::vec3 end = agent.GetTransform().Position();
    EXPECT_LT(glm::length(end - goal), 0.1f);  // height included: it stands on the floor
    EXPECT_GT(widest, 4.0f);                   // round the end of the wall, not through it
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_GT(agent.GetTransform().Forward().z, 0.5f);  // turned the way it walked

    // The bot's path query agrees: it bends round the wall and is longer than the straight line.
    const auto path = nav.FindPath({0, 0, -5}, goal);
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(Flat(path.front(), {0, 0, -5}), 0.01f);
    EXPECT_LT(Flat(path.back(), goal), 0.01f);
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i)
        length += glm::length(path[i] - path[i - 1]);
    EXPECT_GT(length, 11.0f);
    // Nothing is found off the mesh, or inside the wall's footprint.
    EXPECT_TRUE(nav.FindPath({0, 0, -5}, {40, 0, 40}).empty());
    glm::vec3 onMesh;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.2f, onMesh));
    EXPECT_TRUE(nav.SamplePosition({0, 0, -3}, 0.2f, onMesh));
}

TEST_F(NavigationTest, PoseSetWhileDisabledHoldsWhenTheAgentIsEnabledAgain) {
    Room();
    NavMeshAgent& agent = Agent({-6, 0, -5});
    agent.SetDestination({6, 0, -5});
    StepFor(1.0);
    const float walked = agent.GetTransform().Position().x;
    EXPECT_GT(walked, -5.0f);

    agent.SetEnabled(false);
    agent.GetTransform().SetPosition({-3, 0, 4});
    StepFor(0.5);
    agent.SetEnabled(true);
    StepFor(0.5);
    EXPECT_LT(glm::length(agent.GetTransform().Position() - glm::vec3(-3, 0, 4)), 0.01f);
    EXPECT_FALSE(agent.HasPath());  // disabling dropped the destination

    // Warp while disabled holds the same way, and a new destination starts from there.
    agent.SetEnabled(false);
    EXPECT_TRUE(agent.Warp({3, 0, 4}));
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.SetDestination({6, 0, 4}));
    Step();
    EXPECT_LT(Flat(agent.GetTransform().Position(), {3, 0, 4}), 0.2f);
    ASSERT_TRUE(StepUntil([&] { return !agent.HasPath(); }, 5.0));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {6, 0, 4}), 0.05f);
}

}  // namespace
