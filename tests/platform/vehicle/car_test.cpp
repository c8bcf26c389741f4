// The car: driven by the input axes and the driving canvas's buttons, brought to rest when its
// control is switched off, and followed by the driving camera.
#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "platform/vehicle/car_follow_camera.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::SceneObject;

class CarTest : public testing_support::WorldTest {};

TEST_F(CarTest, DrivesForwardTurnsRightAndComesToRestWhenControlIsSwitchedOff) {
    SceneObject& floor = world.CreateObject("Road");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>()->size = {200, 1, 200};

    SceneObject& car = world.CreateObject("Car");
    auto* box = car.AddComponent<engine::BoxCollider>();
    box->size = {1.8f, 1.2f, 4.0f};
    box->center = {0, 0.6f, 0};
    car.AddComponent<engine::RigidBody>()->mass = 1200;
    auto* controller = car.AddComponent<engine::CarController>();

    SceneObject& cameraObject = world.CreateObject("DrivingCamera");
    auto* camera = cameraObject.AddComponent<engine::CarFollowCamera>();
    camera->target = &car;

    engine::Input& input = world.GetInput();
    input.SetAxis("Vertical", 1.0f);
    StepFor(2.0);
    const glm::vec3 ahead = car.GetTransform().Position();
    EXPECT_GT(ahead.z, 8.0f);  // 6 m/s² for 2 s
    EXPECT_NEAR(ahead.x, 0.0f, 0.05f);
    EXPECT_NEAR(ahead.y, 0.0f, 0.05f);  // on the road, not sunk or flying
    EXPECT_GT(controller->ForwardSpeed(), 10.0f);

    // The driving camera sits behind the car and looks at it.
    const glm::vec3 cam = cameraObject.GetTransform().Position();
    EXPECT_LT(cam.z, ahead.z - 3.0f);
    EXPECT_GT(glm::dot(cameraObject.GetTransform().Forward(), glm::normalize(ahead - cam)), 0.95f);

    // The canvas's "Right" button turns it right (towards +x).
    input.SetButton("Right", true);
    StepFor(0.5);
    input.SetButton("Right", false);
    EXPECT_GT(car.GetTransform().Forward().x, 0.3f);

    // Control off: the car brakes to a standstill although the throttle is still held.
    controller->controlEnabled = false;
    StepFor(3.0);
    const glm::vec3 stopped = car.GetTransform().Position();
    EXPECT_LT(glm::length(car.GetComponent<engine::RigidBody>()->Velocity()), 0.05f);
    StepFor(1.0);
    EXPECT_LT(glm::length(car.GetTransform().Position() - stopped), 0.01f);

    // Back in control with the engine stopped it stays put; started, it drives again.
    controller->controlEnabled = true;
    controller->StopEngine();
    StepFor(0.5);
    EXPECT_LT(glm::length(car.GetTransform().Position() - stopped), 0.01f);
    controller->StartEngine();
    StepFor(0.5);
    EXPECT_GT(controller->ForwardSpeed(), 1.0f);
}

}  // namespace
