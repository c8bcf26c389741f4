// The orbit camera's starting yaw comes from the level the game manager chose, whichever of the
// two the scene creates first.
#include "flow_fixture.hpp"
#include "game/characters/rpg_camera.hpp"
#include "platform/core/world.hpp"

using nlohmann::json;

namespace flow_test {
namespace {

TEST_F(FlowTest, TheOrbitCameraStartsAtTheChosenLevelsYawInAnyCreationOrder) {
    enum Order { CameraInactiveUntilTheLevelStarts, CameraAfterManager, CameraBeforeManager };
    for (Order order :
         {CameraInactiveUntilTheLevelStarts, CameraAfterManager, CameraBeforeManager}) {
        SCOPED_TRACE(order);
        json saved = scene;
        json& objects = scene["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]["name"] != "MainCamera") continue;
            if (order != CameraInactiveUntilTheLevelStarts) objects[i]["active"] = true;
            if (order == CameraBeforeManager) {
                json camera = objects[i];
                objects.erase(i);
                objects.insert(objects.begin(), camera);
            }
            break;
        }
        StartLevel(1, 1);
        if (order == CameraInactiveUntilTheLevelStarts) Gm().ShowInfoBox();
        auto* camera = Obj("/MainCamera").GetComponent<game::RPGCamera>();
        EXPECT_FLOAT_EQ(camera->x, 21.0f);
        EXPECT_FLOAT_EQ(camera->Y(), 0.0f);
        scene = saved;
    }
}

TEST_F(FlowTest, ALevelMissingFromTheYawTableStartsBehindItsStartPose) {
    // The player stands turned another way in the scene file than the level's start pose (yaw
    // 90), where the level start puts it.
    for (json& o : scene["objects"]) {
        if (o["name"] == "MainCamera")
            o["components"][0]["fields"]["modeRotations"] = {{{"levelRotations", {10}}}};
        if (o["name"] == "Players") o["children"][0]["transform"] = {{"rotation", {0, 200, 0}}};
    }
    StartLevel(0, 1);
    Gm().ShowInfoBox();
    auto* camera = Obj("/MainCamera").GetComponent<game::RPGCamera>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "modeRotations has no starting yaw for mode 0 level 1"));
    EXPECT_NEAR(camera->x, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace flow_test
