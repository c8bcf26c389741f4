// The orbit camera: touch-pad angles and their limits, the pose behind the target, turning the
// player while it walks, the pull-in in front of walls and the hand-over glide.
#include <gtest/gtest.h>

#include "character_fixture.hpp"
#include "game/characters/rpg_camera.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/shape_renderer.hpp"

namespace characters_test {
namespace {

using game::RPGCamera;

class OrbitCameraTest : public CharacterTest {
  protected:
    RPGCamera& Camera(engine::SceneObject& target) {
        engine::SceneObject& o = world.CreateObject("MainCamera");
        auto* camera = o.AddComponent<RPGCamera>();
        camera->target = &target;
        return *camera;
    }
    static float Yaw(const engine::SceneObject& o) { return o.GetTransform().EulerAngles().y; }
    void Pad(float x, float y) {
        In().SetAxis("Mouse X", x);
        In().SetAxis("Mouse Y", y);
    }
};

TEST_F(OrbitCameraTest, ThePitchStopsAtItsLimitsAndTheYawDoesNot) {
    Floor();
    engine::SceneObject& player = Player();
    RPGCamera& camera = Camera(player);
    Pad(1, -1);  // 5 degrees of yaw and 2.4 of pitch per frame
    Step(100);
    EXPECT_FLOAT_EQ(camera.Y(), 70.0f);
    EXPECT_NEAR(camera.x, 500.0f, 1e-2f);
    Pad(0, 1);
    Step(100);
    EXPECT_FLOAT_EQ(camera.Y(), -10.0f);
    EXPECT_FLOAT_EQ(RPGCamera::ClampAngle(-400.0f, -90.0f, 90.0f), -40.0f);
    EXPECT_FLOAT_EQ(RPGCamera::ClampAngle(400.0f, -90.0f, 90.0f), 40.0f);
}

TEST_F(OrbitCameraTest, TheTouchPadTurnsByFrameNotByTime) {
    Floor();
    engine::SceneObject& player = Player();
    RPGCamera& camera = Camera(player);
    Pad(1, 0);
    StepFor(1.0, 1.0f / 60.0f);
    EXPECT_NEAR(camera.x, 300.0f, 5.1f);
    camera.x = 0.0f;
    StepFor(1.0, 1.0f / 30.0f);
    EXPECT_NEAR(camera.x, 150.0f, 5.1f) << "half the frame rate, half the turn";
}

TEST_F(OrbitCameraTest, TheCameraSitsBehindTheTargetAndTurnsItOnlyWhileAMovementAxisIsPushed) {
    Floor();
    engine::SceneObject& player = Player({2, 0, 3});
    RPGCamera& camera = Camera(player);
    Step();
    // Yaw 0, pitch 0: 4 behind, 1.2 up, 0.15 × 4 to the right.
    EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), glm::vec3(2.6f, 1.2f, -1.0f)), 0.0f,
                1e-4f);

    player.GetComponent<game::PlayerMove>()->SetEnabled(false);  // turn it in place
    Pad(1, 0);
    Step(18);  // 90 degrees
    Pad(0, 0);
    Step();
    EXPECT_NEAR(camera.x, 90.0f, 1e-3f);
    EXPECT_NEAR(Yaw(player), 0.0f, 1e-3f) << "dragging the pad alone orbits the player";
    EXPECT_NEAR(Yaw(camera.Object()), 90.0f, 1e-3f);

    Axes(0.3f, 0);
    Step();
    EXPECT_NEAR(Yaw(player), 90.0f, 1e-3f) << "the first push turns the player to the camera";
    Axes(0, 0);
    Pad(1, 0);
    Step(2);
    EXPECT_NEAR(Yaw(player), 90.0f, 1e-3f);

    // A task has taken walking control away (her collider is off): a key still held as she
    // walked into the task point leaves her facing the way the point turned her.
    Pad(0, 0);
    Cc(player).SetEnabled(false);
    Axes(0, 1);
    Step(2);
    EXPECT_NEAR(Yaw(player), 90.0f, 1e-3f);
    EXPECT_NEAR(camera.x, 100.0f, 1e-3f) << "the camera itself still orbits";
}

TEST_F(OrbitCameraTest, OnlyAWallTaggedWallPullsTheCameraIn) {
    Floor();
    engine::SceneObject& player = Player();
    RPGCamera& camera = Camera(player);
    player.GetComponent<game::PlayerMove>()->SetEnabled(false);
    // A thin panel between the look point and the camera, its near face at z = -1.9.
    engine::SceneObject& panel = Box("Panel", {0, 1, -2}, {10, 4, 0.2f});
    Step();
    EXPECT_NEAR(camera.GetTransform().Position().z, -4.0f, 1e-3f) << "an untagged object";
    panel.SetTag("Wall");
    Step();
    const glm::vec3 p = camera.GetTransform().Position();
    EXPECT_NEAR(p.z, -1.8f, 1e-3f) << "0.1 in front of the wall's surface";
    EXPECT_NEAR(p.y, 1.2f, 1e-3f);

    // Trigger volumes are invisible to the check: one tagged "Wall" nearer the player neither
    // pulls the camera in nor hides the wall behind it.
    Box("Volume", {0, 1, -1}, {10, 4, 0.2f}, "Wall", true);
    Step();
    EXPECT_NEAR(camera.GetTransform().Position().z, -1.8f, 1e-3f);
}

TEST_F(OrbitCameraTest, ANearPlaneNeverReachesIntoAWallTheLineOnlyGrazes) {
    Floor();
    engine::SceneObject& player = Player();
    player.GetComponent<game::PlayerMove>()->SetEnabled(false);
    RPGCamera& camera = Camera(player);
    // The look point is (0.15, 1.2, 0) and the camera (0.6, 1.2, -4): at z = -2 the line runs at
    // x = 0.375. A post whose edge stands 4 cm beside it.
    engine::SceneObject& post = Box("Post", {0.915f, 1.5f, -2}, {1, 3, 0.2f}, "Wall");
    Step();
    EXPECT_NEAR(camera.GetTransform().Position().z, -4.0f, 1e-3f)
        << "without a view of its own the line cast alone decides";

    auto* view = camera.Object().AddComponent<engine::Camera>();
    view->nearClipPlane = 0.1f;
    Step();
    const glm::vec3 p = camera.GetTransform().Position();
    EXPECT_GT(p.z, -1.95f) << "pulled in front of the post";
    glm::vec3 corners[4];
    view->NearPlaneCorners(glm::vec2(1920, 1080), corners);
    for (const glm::vec3& c : corners)
        EXPECT_FALSE(world.Get<engine::Physics>().CheckSphere(c, 0.0f)) << "a corner in the post";
    EXPECT_EQ(view->Following(), &player) << "the engine camera knows it follows the player";

    post.SetTag("Untagged");
    Step();
    EXPECT_NEAR(camera.GetTransform().Position().z, -4.0f, 1e-3f) << "only walls pull it in";
    camera.SetEnabled(false);
    Step();
    EXPECT_EQ(view->Following(), nullptr) << "a disabled orbit camera follows nothing";
}

TEST_F(OrbitCameraTest, TheTargetFadesWhenTheCameraComesCloserThanItsWidth) {
    Floor();
    engine::SceneObject& player = Player();
    player.GetComponent<game::PlayerMove>()->SetEnabled(false);
    engine::SceneObject& body = world.CreateObject("Body", &player);
    auto* shape = body.AddComponent<engine::ShapeRenderer>();
    RPGCamera& camera = Camera(player);
    camera.Object().AddComponent<engine::Camera>()->nearClipPlane = 0.1f;
    Step();
    EXPECT_FLOAT_EQ(shape->opacity, 1.0f) << "4 m behind: in full view";

    // A wall right behind her pulls the camera to about 0.85 m from her axis: 0.35 from the
    // surface of her 1 m wide capsule, so she is faded part of the way.
    engine::SceneObject& wall = Box("Wall", {0, 1.5f, -1}, {6, 3, 0.2f}, "Wall");
    Step();
    EXPECT_GT(shape->opacity, 0.05f);
    EXPECT_LT(shape->opacity, 0.6f);
    EXPECT_FLOAT_EQ(camera.TargetOpacity(), shape->opacity);
    wall.GetTransform().SetPosition({0, 1.5f, -0.62f});
    Step();
    EXPECT_FLOAT_EQ(shape->opacity, 0.0f) << "at the near plane she is gone";
    wall.GetTransform().SetPosition({0, 1.5f, -1});
    Step();
    EXPECT_GT(shape->opacity, 0.05f) << "she comes back as the camera moves off";
    camera.SetEnabled(false);
    EXPECT_FLOAT_EQ(shape->opacity, 1.0f) << "a disabled orbit camera leaves her whole";
}

TEST_F(OrbitCameraTest, TheHandOverGlidesForTwoSecondsAndEndsAtThePlayersYaw) {
    Floor();
    engine::SceneObject& player = Player();
    player.GetComponent<game::PlayerMove>()->SetEnabled(false);
    RPGCamera& camera = Camera(player);
    camera.Player = &player;
    camera.x = 40.0f;
    Step();
    player.GetTransform().SetEulerAngles({0, 135, 0});
    camera.StartRotating();
    ASSERT_NE(camera.TempTarget(), nullptr);
    EXPECT_EQ(camera.TempTarget()->Name(), "NewObject");
    EXPECT_EQ(camera.TempTarget()->Parent(), &player);
    const glm::vec3 marker = camera.TempTarget()->GetTransform().Position();
    // Behind the player's heading, with no side shift.
    const glm::vec3 behind =
        -glm::vec3(std::sin(glm::radians(135.0f)), 0, std::cos(glm::radians(135.0f))) * 4.0f;
    EXPECT_NEAR(glm::distance(marker, behind + glm::vec3(0, 1.2f, 0)), 0.0f, 1e-3f);

    const glm::vec3 start = camera.GetTransform().Position();
    StepFor(1.0);
    EXPECT_TRUE(camera.IsTransitioning());
    const glm::vec3 mid = camera.GetTransform().Position();
    EXPECT_GT(glm::distance(mid, start), 0.1f);
    EXPECT_GT(glm::distance(mid, marker), 0.1f);
    StepFor(0.9);
    EXPECT_TRUE(camera.IsTransitioning());
    StepFor(0.2);
    EXPECT_FALSE(camera.IsTransitioning());
    EXPECT_NEAR(camera.x, 135.0f, 1e-3f);
    EXPECT_NEAR(Yaw(camera.Object()), 135.0f, 1e-2f) << "orbiting again from the player's yaw";

    // The marker is made once and goes with the player.
    // (By identity: a weak handle reads empty if the first marker is destroyed, so a new one
    // made at the same address cannot pass for it.)
    const engine::Ref<engine::SceneObject> first(camera.TempTarget());
    player.GetTransform().SetPosition({5, 0, 0});
    camera.StartRotating();
    Step();
    ASSERT_TRUE(first);
    EXPECT_EQ(camera.TempTarget(), first.Get());
    EXPECT_NEAR(first->GetTransform().Position().x, marker.x + 5.0f, 1e-3f);

    // Without the glide the orbit resumes behind the player at once.
    player.GetTransform().SetEulerAngles({0, 200, 0});
    camera.WithoutLerpRotating();
    EXPECT_FALSE(camera.IsTransitioning());
    EXPECT_NEAR(camera.x, 200.0f, 1e-3f);
}

TEST_F(OrbitCameraTest, AGlideOutlivesTheCameraThatStartedItSafely) {
    Floor();
    engine::SceneObject& player = Player();
    RPGCamera& camera = Camera(player);
    Step();
    camera.StartRotating();
    Step();
    world.Destroy(camera);  // the component only: its object and the glide go on
    StepFor(2.5);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
}  // namespace characters_test
