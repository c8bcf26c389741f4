// The navigation mesh built at once from boxes, for looking at: the walk round a wall is longer
// than the straight line, a closed pen is out of reach, and boxes past the tile limit build
// nothing and say why.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/nav/static_nav_mesh.hpp"

namespace {

using engine::OrientedBox;
using engine::StaticNavMesh;

OrientedBox Box(glm::vec3 center, glm::vec3 size) {
    return {center, size * 0.5f, glm::quat(1, 0, 0, 0)};
}

TEST(StaticNavMesh, WalksRoundWallsAndNeverIntoAClosedPen) {
    const std::vector<OrientedBox> boxes = {
        Box({0, -0.5f, 0}, {20, 1, 20}),    // the floor, from -10 to 10
        Box({0, 1.5f, -2}, {0.2f, 3, 16}),  // a wall at x = 0 from z -10 to 6
        Box({6, 1.5f, 4}, {4, 3, 0.2f}),    // a pen round (6, 6): four walls
        Box({6, 1.5f, 8}, {4, 3, 0.2f}),   Box({4, 1.5f, 6}, {0.2f, 3, 4}),
        Box({8, 1.5f, 6}, {0.2f, 3, 4}),
    };
    const StaticNavMesh mesh(boxes);
    ASSERT_TRUE(mesh.HasMesh()) << mesh.Error();

    const auto walk = mesh.PathLength({-2, 0, -6}, {2, 0, -6});
    ASSERT_TRUE(walk);
    EXPECT_GT(*walk, 2 * 12.0f) << "round the end of the wall at z = 6";

    const auto near = mesh.NearestReachable({-2, 0, -6}, {6, 0, 6});
    ASSERT_TRUE(near);
    EXPECT_GT(glm::distance(glm::vec2(near->x, near->z), glm::vec2(6, 6)), 2.0f)
        << "outside the pen's walls";
    EXPECT_FALSE(mesh.PathLength({-2, 0, -6}, {6, 0, 6})) << "no way in";
    ASSERT_TRUE(mesh.Nearest({6, 0, 6})) << "though there is floor inside";
}

TEST(StaticNavMesh, TooLargeForTheTileLimitBuildsNothing) {
    const StaticNavMesh mesh({Box({0, -0.5f, 0}, {2000, 1, 2000})});
    EXPECT_FALSE(mesh.HasMesh());
    EXPECT_NE(mesh.Error().find("more than the navigation mesh's limit of 256 tiles"),
              std::string::npos)
        << mesh.Error();
    EXPECT_FALSE(mesh.Nearest({0, 0, 0}));
}

}  // namespace
