// A list in a scroll view: dragged and wheeled within its limits, clipped for drawing and hits,
// and its buttons still tapped.
#include "platform/ui/scroll_view.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_mask.hpp"
#include "ui_fixture.hpp"

namespace engine {
namespace {

using ::testing::HasSubstr;

// A 400 x 300 window in the middle of the screen (x 760..1160, y 390..690) onto a column of ten
// 100-high items (1000 high), over a full-screen backdrop. Items 0 to 2 show at first; item 3
// (centre y 340) lies below the window.
class ScrollViewTest : public ui_testing::UiTest {
  protected:
    ScrollViewTest() {
        SceneObject& canvas = MakeCanvas("Canvas");
        MakeImage("Backdrop", canvas, {0, 0}, {1920, 1080})
            .AddComponent<Button>()
            ->onClick.AddListener([this] { ++backdropClicks; });
        SceneObject& list = MakeRect("List", canvas, {0, 0}, {400, 300});
        list.AddComponent<RectMask>();
        SceneObject& contentObject = MakeRect("Content", list, {0, 0}, {0, 0});
        content = &RectOf(contentObject);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->sizeDelta = {0, 0};
        content->SetAnchoredPosition({0, 0});
        auto* grid = contentObject.AddComponent<GridLayoutGroup>();
        grid->cellSize = {400, 100};
        grid->columns = 1;
        grid->fitContent = true;
        for (int i = 0; i < 10; ++i) {
            SceneObject& item =
                MakeImage("Item" + std::to_string(i), contentObject, {0, 0}, {1, 1});
            item.AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll = list.AddComponent<ScrollView>();
        scroll->content = content;
        Step();
    }
    float Offset() { return content->AnchoredPosition().y; }

    RectTransform* content;
    ScrollView* scroll;
    std::vector<int> clicked;
    int backdropClicks = 0;
};

TEST_F(ScrollViewTest, ADragMovesTheListWithinItsLimitsAndClicksNothing) {
    PointerEvents& events = world.Get<PointerEvents>();
    const glm::vec2 start = kCentre;  // over item 1
    events.PointerDown(start);
    events.PointerMove(start + glm::vec2(40, 150));  // sideways moves nothing: vertical only
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_FLOAT_EQ(Offset(), 150);
    events.PointerMove(start + glm::vec2(0, 5000));
    EXPECT_FLOAT_EQ(Offset(), 700) << "the last item rests on the window's bottom edge";
    events.PointerMove(start + glm::vec2(0, -5000));
    EXPECT_FLOAT_EQ(Offset(), 0) << "the first item rests on its top edge";
    events.PointerUp(start + glm::vec2(0, -5000));
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_TRUE(clicked.empty()) << "the drag took the press from the item";
    EXPECT_EQ(content->AnchoredPosition().x, 0.0f);

    // A list shorter than its window stays at the top.
    for (int i = 2; i < 10; ++i)
        world.FindByPath("/Canvas/List/Content/Item" + std::to_string(i))->SetActive(false);
    Step();
    EXPECT_EQ(scroll->ScrollBy({0, 120}), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(ScrollViewTest, TheMouseWheelOverTheListScrollsIt) {
    Input& in = world.GetInput();
    in.SetMousePosition({200, 200});  // off the list: nothing moves
    in.AddMouseScroll({0, -1});
    Step();
    EXPECT_FLOAT_EQ(Offset(), 0);

    in.SetMousePosition(kCentre);
    in.AddMouseScroll({0, -1});
    in.AddMouseScroll({0, -2});  // the notches of one frame add up
    Step();
    EXPECT_FLOAT_EQ(Offset(), 120) << "wheel down: 3 notches of 40";
    EXPECT_EQ(in.MouseScrollDelta(), glm::vec2(0, -3));
    Step();
    EXPECT_EQ(in.MouseScrollDelta(), glm::vec2(0.0f)) << "one frame only";
    EXPECT_FLOAT_EQ(Offset(), 120);
    in.AddMouseScroll({0, 10});
    Step();
    EXPECT_FLOAT_EQ(Offset(), 0) << "wheel up past the top stops there";
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollViewTest, ItemsOutsideTheWindowAreClippedForDrawingAndHits) {
    const std::string item3 = "/Canvas/List/Content/Item3";
    Canvases& canvases = world.Get<Canvases>();
    for (const UiDrawItem& d : canvases.DrawList())
        if (d.graphic->Object().Name() == "Item3") {
            EXPECT_TRUE(d.clipped);
            EXPECT_EQ(d.clip.min, glm::vec2(760, 390));
            EXPECT_EQ(d.clip.max, glm::vec2(1160, 690));
        }
    // Below the window the pointer passes the clipped item to the backdrop.
    EXPECT_EQ(canvases.Raycast({960, 340})->object->Name(), "Backdrop");
    const ui::ClickResult refused = ui::ClickByPath(world, item3);
    EXPECT_FALSE(refused);
    EXPECT_THAT(refused.reason, HasSubstr("clipped away by /Canvas/List"));

    scroll->ScrollBy({0, 100});
    EXPECT_EQ(canvases.Raycast({960, 440})->object->Name(), "Item3");
    EXPECT_TRUE(ui::ClickByPath(world, item3));
    world.Get<PointerEvents>().PointerDown(kCentre + glm::vec2(0, 100));  // a tap, no drag
    world.Get<PointerEvents>().PointerUp(kCentre + glm::vec2(3, 104));
    EXPECT_EQ(clicked, (std::vector<int>{3, 1}));
    EXPECT_EQ(backdropClicks, 0);
}

}  // namespace
}  // namespace engine
