// The level designers' example of task points, read from the guide itself, played through: the
// player walks to the first point, puts the cup on the tray, walks on to the next point and
// completes the level there.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>

#include "platform/core/world.hpp"
#include "task_point_fixture.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

// The first JSON block after the guide's "## Task points" heading.
json GuideExample() {
    const auto path = std::filesystem::path(HW_SOURCE_DIR) / "docs/subsystems/tasks.md";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const size_t section = doc.find("\n## Task points");
    const size_t open = doc.find("```json\n", section);
    const size_t close = doc.find("\n```", open + 8);
    if (section == std::string::npos || open == std::string::npos || close == std::string::npos) {
        ADD_FAILURE() << "no JSON example in the task points section of " << path;
        return json::object();
    }
    return json::parse(doc.substr(open + 8, close - open - 8));
}

using TaskPointGuideTest = TaskPointTest;

TEST_F(TaskPointGuideTest, TheExampleOfTheGuidePlays) {
    json& children = LevelObject()["children"];
    children.erase(1);  // the fixture's own point stands where the example's first one does
    children.push_back(GuideExample());
    Begin();

    ASSERT_TRUE(WalkIn());
    EXPECT_FALSE(Exists("/Level/Kitchen/CupPoint/Marker"));
    EXPECT_TRUE(PlayerBool("Pick"));
    EXPECT_TRUE(StepUntil([&] { return ControlsOn(); }, 2.0));
    EXPECT_FALSE(Exists("/Level/Kitchen/CupPoint"));
    ASSERT_TRUE(Exists("/Level/Kitchen/Tray/Cup"));
    EXPECT_LT(
        glm::distance(PositionOf("/Level/Kitchen/Tray/Cup"), PositionOf("/Level/Kitchen/Tray")),
        1e-3f);
    EXPECT_TRUE(Active("/Level/Kitchen/TapPoint"));

    ASSERT_TRUE(WalkIn());
    EXPECT_TRUE(PlayerBool("Wave"));
    EXPECT_TRUE(StepUntil([&] { return Gm().LevelCompleted(); }, 2.0));
    EXPECT_TRUE(Active("/Level/Kitchen/Tap"));
}

}  // namespace
}  // namespace tasks_test
