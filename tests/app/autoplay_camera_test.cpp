// The bot's camera measurement: which frames count (only those the engine camera says it follows
// the player in), and when a counted frame is blocked (a near-plane corner inside a collider, or
// something between the camera and the player's head; never a trigger, the player or what she
// holds).
#include <gtest/gtest.h>

#include "app/autoplay_camera.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "support/world_fixture.hpp"

namespace {

using app::autoplay::CameraFrame;
using app::autoplay::CameraWatch;

class AutoplayCamera : public testing_support::WorldTest {
  protected:
    AutoplayCamera() {
        // The player's head (the centre of her capsule's top) is at (0, 1.5, 0); the camera
        // 4 m behind her, looking at it.
        player.GetTransform().SetPosition({0, 0, 0});
        auto* capsule = player.AddComponent<engine::CharacterController>();
        capsule->center = {0, 1, 0};
        capsule->radius = 0.5f;
        capsule->height = 2.0f;
        eye.GetTransform().SetPosition({0, 1.5f, -4});
        camera = eye.AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.05f;
        Step();
    }

    engine::SceneObject& Box(const char* name, glm::vec3 centre, glm::vec3 size,
                             bool trigger = false, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.CreateObject(name, parent);
        o.GetTransform().SetPosition(centre);
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    // One frame of the orbit camera following the player (or not), measured.
    CameraFrame Frame(bool following = true) {
        Step();
        if (following) camera->SetFollowing(player);
        return watch.Measure();
    }

    engine::SceneObject& player = world.CreateObject("Player");
    engine::SceneObject& eye = world.CreateObject("Main Camera");
    engine::Camera* camera = nullptr;
    CameraWatch watch{world};
};

TEST_F(AutoplayCamera, CountsFollowFramesAndTellsClearFromBlocked) {
    EXPECT_EQ(Frame(false), CameraFrame::NotFollowing) << "a scripted shot is not counted";
    EXPECT_EQ(Frame(), CameraFrame::Clear);

    // Invisible or hers: a trigger in between, and the tray she holds out in front of her.
    engine::SceneObject& volume = Box("Volume", {0, 1.5f, -2}, {2, 2, 0.2f}, true);
    engine::SceneObject& tray = Box("Tray", {0, 1.5f, -0.8f}, {0.5f, 0.05f, 0.4f}, false, &player);
    EXPECT_EQ(Frame(), CameraFrame::Clear);

    // Something solid on the line to her head.
    engine::SceneObject& shelf = Box("Shelf", {0.2f, 1.5f, -2}, {0.6f, 2, 0.3f});
    EXPECT_EQ(Frame(), CameraFrame::Blocked);
    shelf.GetTransform().SetPosition({3, 1.5f, -2});
    EXPECT_EQ(Frame(), CameraFrame::Clear);

    // The camera's nose in a wall beside it: a corner of the near plane inside, the line clear.
    engine::SceneObject& wall = Box("Wall", {-0.545f, 1.5f, -4}, {1, 3, 1});
    EXPECT_EQ(Frame(), CameraFrame::Blocked);
    wall.GetTransform().SetPosition({-0.6f, 1.5f, -4});
    EXPECT_EQ(Frame(), CameraFrame::Clear) << "a wall 5 cm beside the camera's side";

    const app::autoplay::CameraShare share = watch.Take();
    EXPECT_EQ(share.frames, 6u);
    EXPECT_EQ(share.blocked, 2u);
    EXPECT_NEAR(share.Percent(), 100.0 / 3.0, 1e-9);
    EXPECT_EQ(watch.Counted().frames, 0u) << "Take starts afresh";
    (void)volume;
    (void)tray;
}

}  // namespace
