// Grids of cells: children (and clones made at run time) take their cells in sibling order, and a
// grid that fits its content grows with them.
#include "platform/ui/grid_layout_group.hpp"

#include <gtest/gtest.h>

#include "platform/content/scene_loader.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui_fixture.hpp"

namespace engine {
namespace {

class GridTest : public ui_testing::UiTest {
  protected:
    // A 500 x 400 grid in the middle of the screen: its top-left corner is at (710, 740).
    GridTest() {
        SceneObject& canvas = MakeCanvas("Canvas");
        gridObject = &MakeRect("Grid", canvas, {0, 0}, {500, 400});
        grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->padding.left = 5;
        grid->padding.top = 7;
    }
    SceneObject& Cell(const std::string& name) {
        return MakeImage(name, *gridObject, {300, 300}, {10, 10});
    }
    glm::vec2 CentreOf(SceneObject& o) {
        world.Get<Canvases>().DrawList();  // the walk lays the grid out
        return RectOf(o).ScreenCenter();
    }

    SceneObject* gridObject;
    GridLayoutGroup* grid;
};

TEST_F(GridTest, CellsFollowSiblingOrderInFixedOrFittedColumns) {
    SceneObject* cells[5];
    for (int i = 0; i < 5; ++i)
        cells[i] = &Cell("Cell" + std::to_string(i));
    RectOf(*cells[0]).SetPivot({0, 0});  // a cell keeps its own pivot and still fills its cell

    grid->columns = 2;
    EXPECT_EQ(CentreOf(*cells[0]), glm::vec2(765, 708));
    EXPECT_EQ(CentreOf(*cells[1]), glm::vec2(875, 708));
    EXPECT_EQ(CentreOf(*cells[2]), glm::vec2(765, 638));
    EXPECT_EQ(CentreOf(*cells[4]), glm::vec2(765, 568));
    EXPECT_EQ(RectOf(*cells[4]).Size(), glm::vec2(100, 50));

    grid->columns = 0;  // as many as fit 500 wide: (500 - 5 + 10) / 110 -> 4
    EXPECT_EQ(CentreOf(*cells[3]), glm::vec2(1095, 708));
    EXPECT_EQ(CentreOf(*cells[4]), glm::vec2(765, 638));

    cells[1]->SetActive(false);  // an inactive child takes no cell
    EXPECT_EQ(CentreOf(*cells[2]), glm::vec2(875, 708));
    EXPECT_EQ(CentreOf(*cells[4]), glm::vec2(1095, 708));
}

TEST_F(GridTest, ClonesOfATemplateTakeTheNextCellsAndAFittingGridGrowsWithThem) {
    // A list laid out from the top: anchored to the top edge, stretched across.
    auto& rt = RectOf(*gridObject);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.sizeDelta = {-1420, 0};  // 500 wide on the 1920 screen
    rt.SetAnchoredPosition({0, 0});
    grid->columns = 3;
    grid->fitContent = true;
    SceneObject& level = Cell("Level");
    level.SetActive(false);  // the template takes no cell

    SceneObject* clones[7];
    for (SceneObject*& c : clones) {
        c = &world.Clone(level, gridObject);
        c->SetActive(true);
    }
    Step();
    // Three columns of 100 with 10 between (320 + padding 5) wide; three rows of 50 with 20
    // between (190 + padding 7) high.
    EXPECT_EQ(rt.Size(), glm::vec2(325, 197));
    EXPECT_EQ(CentreOf(*clones[0]), RectOf(*gridObject).ScreenCorners()[1] + glm::vec2(55, -32));
    EXPECT_EQ(CentreOf(*clones[6]) - CentreOf(*clones[0]), glm::vec2(0, -140));
    EXPECT_EQ(CentreOf(*clones[5]) - CentreOf(*clones[0]), glm::vec2(220, -70));

    world.Destroy(*clones[0]);
    Step();
    EXPECT_EQ(rt.Size(), glm::vec2(325, 127)) << "two rows left";
}

// The level list as a scene authors it: a fitted grid under a scroll view's clipped viewport.
constexpr const char* kListScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "List", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [400, 300]}},
       {"type": "RectMask"},
       {"type": "ScrollView", "fields": {"content": "/Canvas/List/Content", "horizontal": false,
                                         "vertical": true, "scrollSensitivity": 25}}],
     "children": [
       {"name": "Content", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                               "pivot": [0.5, 1], "sizeDelta": [0, 0]}},
          {"type": "GridLayoutGroup", "fields": {"cellSize": [120, 80], "spacing": [10, 10],
             "columns": 3, "fitContent": true,
             "padding": {"left": 4, "right": 4, "top": 6, "bottom": 6}}}],
        "children": [
          {"name": "Template", "active": false,
           "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}
]})";

using GridContent = ui_testing::UiTest;

TEST_F(GridContent, AScrollingGridIsReadFromASceneFile) {
    const content::LoadResult r = content::LoadSceneText(world, kListScene, "list.json");
    ASSERT_TRUE(r.Ok()) << r.Report();
    SceneObject& content = *world.FindByPath("/Canvas/List/Content");
    const auto* grid = content.GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->padding.top, 6.0f);
    EXPECT_EQ(world.FindByPath("/Canvas/List")->GetComponent<ScrollView>()->content.Get(),
              content.GetComponent<RectTransform>());
    for (int i = 0; i < 5; ++i)
        world.Clone(*world.FindByPath("/Canvas/List/Content/Template"), &content).SetActive(true);
    Step();
    // Three cells of 120 with 10 between and 4 each side; two rows of 80 with 10 between and 6
    // above and below.
    EXPECT_EQ(RectOf(content).Size(), glm::vec2(388, 182));
}

}  // namespace
}  // namespace engine
