/*
 * Checks a camera's conversions between world, screen and clip space against each other and
 * against hand-worked points, and then which of several cameras is the active one. Screen points
 * are in pixels with y pointing up, and their z is the distance along the camera's forward axis.
 * The cameras live on objects of the fixture's world, whose Cameras list follows them as they are
 * enabled, disabled, cloned and destroyed. Step advances that world where a result depends on a
 * frame passing.
 */
#include "platform/render/camera.hpp"

#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

// Its centre is (960, 540), the point where anything straight ahead must land.
constexpr glm::vec2 kViewport{1920, 1080};

// The tolerance applies to the distance between the points, not to each coordinate.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// One fixture under two aliases, so the tests are grouped by topic. The underscore keeps its name
// apart from Cameras, the list the tests fetch from the world.
class Cameras_ : public testing_support::WorldTest {
  protected:
    Camera& MakeCamera(const char* name, glm::vec3 position = {}, glm::vec3 euler = {}) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return *o.AddComponent<Camera>();
    }
};
using CameraMath = Cameras_;
using ActiveCamera = Cameras_;

TEST_F(CameraMath, TheWorldIsSeenWithXRightYUpAndZForward) {
    Camera& cam = MakeCamera("Camera");
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}, kViewport), {960, 540, 10});
    const glm::vec3 right = cam.WorldToScreenPoint({1, 0, 10}, kViewport);
    const glm::vec3 up = cam.WorldToScreenPoint({0, 1, 10}, kViewport);
    EXPECT_GT(right.x, 960);
    EXPECT_NEAR(right.y, 540, 1e-3f);
    EXPECT_GT(up.y, 540);
    // 60 degrees of vertical field: a point at height tan(30°)·d sits on the top edge.
    const float edge = std::tan(glm::radians(30.0f)) * 10;
    EXPECT_NEAR(cam.WorldToScreenPoint({0, edge, 10}, kViewport).y, 1080, 1e-2f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}, kViewport).z, 0) << "behind the camera";

    // Turned 90 degrees to the right, it looks along +X.
    Camera& turned = MakeCamera("Turned", {0, 0, 0}, {0, 90, 0});
    ExpectNear(turned.WorldToScreenPoint({10, 0, 0}, kViewport), {960, 540, 10});
    EXPECT_GT(turned.WorldToScreenPoint({10, 0, -1}, kViewport).x, 960) << "-Z is on its right";
}

TEST_F(CameraMath, ScreenAndWorldPointsRoundTrip) {
    const Camera& cam = MakeCamera("Camera", {3, 4, -12}, {20, -35, 0});
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 8}, {5, 6, -1}};
    // A wide and a tall viewport, so that an aspect ratio applied to the wrong axis would show.
    for (glm::vec2 viewport : {kViewport, glm::vec2(720, 1280)})
        for (const glm::vec3& p : points) {
            const glm::vec3 screen = cam.WorldToScreenPoint(p, viewport);
            ASSERT_GT(screen.z, 0);
            ExpectNear(cam.ScreenToWorldPoint(screen, viewport), p);
            // The ray through that screen point passes through the world point.
            const Ray ray = cam.ScreenPointToRay(glm::vec2(screen), viewport);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            // Projecting onto the direction gives the distance along the ray only because the
            // direction has length 1, as checked just above.
            const float along = glm::dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p);
        }
    // The ray starts on the near plane: depth nearClipPlane.
    const Ray ray = cam.ScreenPointToRay({100, 900}, kViewport);
    EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin, kViewport).z, cam.nearClipPlane, 1e-4f);
}

TEST_F(CameraMath, ViewAndProjectionMatricesAgreeWithTheScreenConversions) {
    Camera& cam = MakeCamera("Camera", {1, 2, -6}, {10, 30, 0});
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 50;
    // Taken after the clip planes are set, since the depth checks below rely on 0.5 and 50.
    const glm::mat4 vp = cam.ViewProjection(kViewport);
    for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 4)}) {
        const glm::vec4 clip = vp * glm::vec4(p, 1);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 screen = cam.WorldToScreenPoint(p, kViewport);
        // Maps the range -1..1 to pixels: 0 becomes 0.5 * 1920 = 960, the middle of the screen.
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * kViewport.x, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * kViewport.y, screen.y, 1e-2f);
    }
    // OpenGL depth range: the near plane maps to -1, the far plane to +1.
    const Transform& t = cam.GetTransform();
    for (auto [depth, expected] : {std::pair{0.5f, -1.0f}, std::pair{50.0f, 1.0f}}) {
        const glm::vec4 clip = vp * glm::vec4(t.Position() + t.Forward() * depth, 1);
        EXPECT_NEAR(clip.z / clip.w, expected, 1e-4f);
    }
}

TEST_F(ActiveCamera, IsTheEnabledOneWithTheGreatestDepth) {
    EXPECT_EQ(Camera::Active(world), nullptr);
    Camera& main = MakeCamera("Main");
    main.depth = -1;
    // Main goes by this tag and not by depth: this camera has the lowest depth and is still the
    // one returned.
    main.Object().SetTag("MainCamera");
    Camera& driving = MakeCamera("Driving");
    driving.depth = 0;
    Camera& cutscene = MakeCamera("Cutscene");
    cutscene.depth = 5;
    EXPECT_EQ(Camera::Active(world), &cutscene);
    EXPECT_EQ(Camera::Main(world), &main);

    cutscene.SetEnabled(false);
    EXPECT_EQ(Camera::Active(world), &driving);
    // Switching off the whole object must count the same as disabling the camera itself.
    driving.Object().SetActive(false);
    EXPECT_EQ(Camera::Active(world), &main);

    // Among equal depths, the one switched on last takes over.
    driving.depth = -1;
    driving.Object().SetActive(true);
    EXPECT_EQ(Camera::Active(world), &driving);
    // Off and on again makes this the latest camera switched on, which decides the tie at depth
    // -1.
    main.SetEnabled(false);
    main.SetEnabled(true);
    EXPECT_EQ(Camera::Active(world), &main);
    // The order is by rising depth, and among equals by when they were switched on, so the active
    // camera is the last entry.
    EXPECT_EQ(world.Get<Cameras>().InDrawOrder(), (std::vector<Camera*>{&driving, &main}));

    world.Destroy(main.Object());
    Step();
    EXPECT_EQ(Camera::Active(world), &driving);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(ActiveCamera, StaysRightWhileCamerasComeAndGoInAnyOrderAndWhenOneIsCloned) {
    // Five cameras on one object at depths 0..4; switching them off out of order must leave the
    // list naming exactly the ones still on.
    SceneObject& rig = world.CreateObject("Rig");
    std::vector<Camera*> cams;
    for (int i = 0; i < 5; ++i) {
        cams.push_back(rig.AddComponent<Camera>());
        // Depth equals index, so the expected lists below can be read straight from the indices.
        cams.back()->depth = static_cast<float>(i);
    }
    for (int off : {1, 4, 0}) {
        cams[off]->SetEnabled(false);
        cams[off]->SetEnabled(false);  // twice is harmless
    }
    EXPECT_EQ(world.Get<Cameras>().InDrawOrder(), (std::vector<Camera*>{cams[2], cams[3]}));
    EXPECT_EQ(Camera::Active(world), cams[3]);
    cams[3]->SetEnabled(false);
    cams[1]->SetEnabled(true);
    EXPECT_EQ(world.Get<Cameras>().InDrawOrder(), (std::vector<Camera*>{cams[1], cams[2]}));
    cams[3]->SetEnabled(true);
    EXPECT_EQ(world.Get<Cameras>().InDrawOrder(),
              (std::vector<Camera*>{cams[1], cams[2], cams[3]}));
    cams[3]->SetEnabled(false);

    // A clone lists its own cameras; switching the clone's off leaves the original's listed.
    SceneObject& copy = world.Clone(rig);
    // The rig has cameras 1 and 2 switched on at this point, and the clone brings the same two: 2
    // + 2 = 4.
    EXPECT_EQ(world.Get<Cameras>().InDrawOrder().size(), 4u);
    copy.SetActive(false);
    EXPECT_EQ(world.Get<Cameras>().InDrawOrder(), (std::vector<Camera*>{cams[1], cams[2]}));
    rig.SetActive(false);
    EXPECT_EQ(Camera::Active(world), nullptr);
}

TEST_F(CameraMath, TheOverloadsWithoutAViewportUseTheScreen) {
    Camera& cam = MakeCamera("Camera");
    // The centre moves to (400, 300), so a result that still used another size would miss it.
    world.Get<Screen>().SetSize({800, 600});
    ExpectNear(cam.WorldToScreenPoint({0, 0, 4}), {400, 300, 4});
    ExpectNear(cam.ScreenToWorldPoint({400, 300, 4}), {0, 0, 4});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(CameraMath, TheNearPlaneCornersProjectOntoTheScreensCorners) {
    Camera& cam = MakeCamera("Camera", {1, 2, 3}, {10, 40, 0});
    cam.nearClipPlane = 0.05f;
    glm::vec3 corners[4];
    cam.NearPlaneCorners(kViewport, corners);
    // Counter-clockwise from the bottom left, because y = 0 is the bottom edge.
    const glm::vec2 expected[4] = {{0, 0}, {1920, 0}, {1920, 1080}, {0, 1080}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 screen = cam.WorldToScreenPoint(corners[i], kViewport);
        EXPECT_NEAR(screen.x, expected[i].x, 0.5f) << "corner " << i;
        EXPECT_NEAR(screen.y, expected[i].y, 0.5f) << "corner " << i;
        // Every corner must lie at the near plane's depth, not merely on the right line of sight.
        EXPECT_NEAR(screen.z, 0.05f, 1e-5f) << "corner " << i;
    }
}

TEST_F(ActiveCamera, FollowsWhatItWasToldToFollowForThatFrameOnly) {
    Camera& cam = MakeCamera("Camera");
    SceneObject& player = world.CreateObject("Player");
    EXPECT_EQ(cam.Following(), nullptr);
    Step();
    cam.SetFollowing(player);
    EXPECT_EQ(cam.Following(), &player);
    // The next frame clears the target, so a caller has to name it again in each frame it follows.
    Step();
    EXPECT_EQ(cam.Following(), nullptr) << "a frame without the call is not a follow frame";
}

}  // namespace
}  // namespace engine
