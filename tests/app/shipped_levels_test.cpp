// The shipped content played as a player plays it: the autoplay bot completes a level of each
// mode of the real gameplay scene (so a content change that breaks a level fails here), and the
// driving view puts the family car under the player's control.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace {

const std::string kContent = std::string(HW_SOURCE_DIR) + "/content";

TEST(ShippedLevels, TheBotCompletesALevelOfEachMode) {
    // A button level in the kitchen, a walking level through three rooms and the garden's
    // button level.
    for (const char* level : {"1:1", "2:2", "3:1"}) {
        std::ostringstream out, err;
        const int code = app::Main(
            {"--content", kContent, "--autoplay", "--level", level, "--autoplay-limit", "120"}, out,
            err);
        EXPECT_EQ(code, 0) << level << "\n" << out.str() << err.str();
        EXPECT_NE(out.str().find("1 of 1 level completed, 0 stuck, 0 failed"), std::string::npos)
            << level << "\n"
            << out.str();
    }
}

TEST(ShippedLevels, TheDriveTourCarDrivesDownTheStreetWithItsCameraBehind) {
    engine::WorldOptions options;
    options.logToStderr = false;
    engine::World world(options);
    world.MakeCurrent();
    ASSERT_TRUE(app::RegisterScenes(world, kContent));
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world, kContent, "DriveTour", out)) << out.str();
    const auto step = [&](double seconds) {
        for (int i = 0; i < seconds * 60; ++i)
            world.Step(1.0f / 60);
    };
    step(0.5);
    engine::SceneObject* car = world.FindByPath("/Family/Car");
    engine::SceneObject* camera = world.FindByPath("/DrivingCamera");
    ASSERT_TRUE(car && camera);
    const glm::vec3 start = car->GetTransform().Position();

    // Full throttle: the car goes east along its lane, and the camera follows behind it.
    world.GetInput().SetAxis("Vertical", 1.0f);
    step(3.0);
    const glm::vec3 moved = car->GetTransform().Position();
    EXPECT_GT(moved.x - start.x, 10.0f);
    EXPECT_NEAR(moved.z, start.z, 1.0f);
    EXPECT_GT(moved.z, -20.0f) << "still on the road";
    EXPECT_LT(moved.z, -13.0f) << "still on the road";
    const glm::vec3 view = camera->GetTransform().Position();
    EXPECT_LT(view.x, moved.x) << "behind the car";
    EXPECT_GT(view.y, moved.y + 1.0f) << "above the car";
}

}  // namespace
