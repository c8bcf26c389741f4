/*
 * Checks how anchors, pivot, anchored position and size delta become rectangles on the screen, and
 * how that layout stays tied to the Transform, to cloning and to the canvas scale. The tests build
 * a small tree under one canvas, set layout fields, and compare what RectTransform or Canvas
 * reports with pixel values worked out by hand. In the corner arrays, index 0 is the bottom-left
 * and index 2 the top-right of the unturned rectangle, with y growing upwards. Layout getters are
 * read straight after a change; only a raw write of anchoredPosition needs a Step() before the
 * Transform shows it.
 */
#include "platform/ui/rect_transform.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/screen.hpp"
#include "ui_fixture.hpp"

namespace engine {
namespace {

using ui_testing::UiTest;

// A failure is reported at these two lines and not at the caller, so `what` has to tell which
// check and which case went wrong.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " y";
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 bottomLeft, topRight;  // on the screen, inside a 1000 x 600 panel at (460, 240)
};

using RectLayout = UiTest;

TEST_F(RectLayout, AnchorsPivotAndSizeDeltaPlaceTheRectangleInsideItsParent) {
    // The panel: 1000 x 600 in the middle of the 1920 x 1080 canvas, so it spans
    // (460, 240) .. (1460, 840) on the screen.
    const std::vector<LayoutCase> cases = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {860, 490},
         {1060, 590}},
        {"centred and moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {200, 100},
         {890, 450},
         {1090, 550}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {200, 100},
         {1250, 720},
         {1450, 820}},
        {"bottom-left corner, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {50, 50},
         {465, 245},
         {515, 295}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {480, 250},
         {1440, 830}},
        {"stretched along x at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 80},
         {460, 760},
         {1460, 840}},
        {"pivot left of centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0.5f},
         {0, 0},
         {200, 100},
         {960, 490},
         {1160, 590}},
    };
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeRect("Panel", canvas, {0, 0}, {1000, 600});
    // The anchors pick a span of the panel, sizeDelta is added to that span, and the pivot point
    // sits at the anchor plus the anchored position. For "stretched with a margin", the span 1000
    // x 600 plus (-40, -20) gives 960 x 580 about (960, 540), so x runs 480 .. 1440 and y 250 ..
    // 830. For "top-right corner", the pivot lands at (1460 - 10, 840 - 20) = (1450, 820), and the
    // rectangle extends 200 left and 100 down from it.
    for (const LayoutCase& c : cases) {
        SceneObject& o = world.CreateObject(c.name, &panel);
        auto* rt = o.AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.anchoredPosition);
        const auto corners = rt->ScreenCorners();
        ExpectNear(corners[0], c.bottomLeft, std::string(c.name) + " bottom-left");
        ExpectNear(corners[2], c.topRight, std::string(c.name) + " top-right");
        // The size can be compared with a difference of screen points because one canvas unit is
        // one pixel here and nothing is scaled or turned.
        ExpectNear(rt->Size(), c.topRight - c.bottomLeft, std::string(c.name) + " size");
    }
}

TEST_F(RectLayout, ScaleAndZRotationTurnTheRectangleAboutItsPivot) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& o = MakeRect("Bar", canvas, {100, 0}, {200, 50});
    RectTransform& rt = RectOf(o);
    rt.SetZRotation(90);
    rt.SetLocalScale({2, 1, 1});
    EXPECT_NEAR(rt.ZRotation(), 90.0f, 1e-3f);
    // 400 x 50 after scaling, turned a quarter counter-clockwise about (1060, 540).
    const auto c = rt.ScreenCorners();
    // The scale applies before the turn: the corner is first at (-200, -25) from the pivot, and a
    // quarter turn maps (x, y) to (-y, x), which gives (25, -200).
    ExpectNear(c[0], {1060 + 25, 540 - 200}, "bottom-left");
    ExpectNear(c[2], {1060 - 25, 540 + 200}, "top-right");
    // 190 above the pivot is within the turned half length of 200, while the next point, 140 to
    // the right, is far outside the turned half width of 25.
    EXPECT_TRUE(rt.ContainsScreenPoint({1060, 730}));
    EXPECT_FALSE(rt.ContainsScreenPoint({1200, 540})) << "inside the unturned rectangle only";
    // The way back undoes the turn and then the scale: 100 up on the screen becomes (100, 0), and
    // dividing by the x scale of 2 gives (50, 0).
    const auto local = rt.ScreenToLocalPoint({1060, 640});
    ASSERT_TRUE(local);
    ExpectNear(*local, {50, 0}, "local point");
}

TEST_F(RectLayout, TheTransformAndTheLayoutStayInStep) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeRect("Panel", canvas, {0, 0}, {1000, 600});
    SceneObject& badge = world.CreateObject("Badge", &panel);
    auto* rt = badge.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {100, 100};
    rt->SetAnchoredPosition({-10, -10});

    // World positions of UI elements are screen pixels.
    const glm::vec3 world0 = rt->WorldPosition();
    // The world position is that of the pivot: the panel's top-right corner (1460, 840) less 10 on
    // both axes.
    EXPECT_NEAR(world0.x, 1450, 1e-3f);
    EXPECT_NEAR(world0.y, 830, 1e-3f);

    // Moving the Transform (as a tween of the world position does) moves the layout with it.
    badge.GetTransform().SetPosition({1400, 800, 0});
    // Worked back from the same corner: 1400 - 1460 = -60 and 800 - 840 = -40.
    ExpectNear(rt->AnchoredPosition(), {-60, -40}, "anchored after a Transform move");

    // A raw write of the field reaches the Transform at the end of the frame.
    rt->anchoredPosition = {-20, -20};
    Step();
    EXPECT_NEAR(badge.GetTransform().Position().x, 1440, 1e-3f);

    // Growing the parent keeps the corner-anchored badge in its corner.
    RectOf(panel).SetSizeDelta({1200, 600});
    // The panel grows about its centre, so its right edge moves from 1460 to 1560 while its top
    // stays at 840; 20 in from there is (1540, 820).
    ExpectNear(rt->ScreenCorners()[2], {1540, 820}, "top-right after the parent grew");
    ExpectNear(rt->AnchoredPosition(), {-20, -20}, "anchored kept");

    // The depth is the Transform's local z.
    rt->SetAnchoredPosition3D({-20, -20, 5});
    EXPECT_EQ(badge.GetTransform().LocalPosition().z, 5);
    EXPECT_EQ(rt->AnchoredPosition3D(), glm::vec3(-20, -20, 5));
}

TEST_F(RectLayout, AClonedElementKeepsItsAnchoredPositionUnderANewParent) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& left = MakeRect("Left", canvas, {-400, 0}, {400, 400});
    SceneObject& right = MakeRect("Right", canvas, {400, 0}, {600, 400});
    SceneObject& coin = world.CreateObject("Coin", &left);
    auto* rt = coin.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {40, 40};
    rt->SetAnchoredPosition({30, 30});
    // Under Left the coin's centre is at (390, 370). A clone that kept this world position would
    // lie outside Right, so the check below shows that the anchored position is what carries over.
    SceneObject& copy = world.Clone(coin, &right);
    ExpectNear(RectOf(copy).AnchoredPosition(), {30, 30}, "anchored");
    // Right spans x 1060 .. 1660 and y 340 .. 740; the coin's centre is 30 in from its corner.
    ExpectNear(RectOf(copy).ScreenCenter(), {1090, 370}, "centre");
}

TEST_F(RectLayout, TheCanvasScalesWithTheScreen) {
    SceneObject& canvasObject = MakeCanvas("Canvas");
    Canvas& canvas = *canvasObject.GetComponent<Canvas>();
    Screen& screen = world.Get<Screen>();
    struct Case {
        glm::vec2 screen;
        float match;
        float factor;
    };
    // The width and height ratios to 1920 x 1080 are blended as powers. At 3840 x 1080 they are 2
    // and 1, so a match of 0.5 gives 2^0.5 * 1^0.5 = sqrt(2), not the plain average 1.5.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{960, 540}, 0.5f, 0.5f},
        {{3840, 1080}, 0.0f, 2.0f},  // follows the width
        {{3840, 1080}, 1.0f, 1.0f},  // follows the height
        {{3840, 1080}, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        screen.SetSize(c.screen);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-4f) << c.screen.x << " match " << c.match;
        ExpectNear(canvas.Size(), c.screen / c.factor, "canvas size");
    }

    // On a half-size screen an element keeps its canvas layout and shrinks on the screen.
    screen.SetSize({960, 540});
    canvas.matchWidthOrHeight = 0.5f;
    SceneObject& o = MakeRect("Button", canvasObject, {100, 0}, {200, 100});
    // At factor 0.5 the offset of 100 units is 50 pixels, so the centre is (530, 270); the button
    // measures 100 x 50 pixels, which puts its left edge at 480 and its bottom at 245.
    ExpectNear(RectOf(o).ScreenCorners()[0], {480 + 0, 270 - 25}, "bottom-left");
    EXPECT_NEAR(RectOf(o).WorldPosition().x, 530, 1e-3f);

    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // In this mode the factor is taken as written and the screen size plays no part in it: 960 x
    // 540 divided by 2 is 480 x 270.
    canvas.scaleFactor = 2;
    EXPECT_EQ(canvas.ScaleFactor(), 2.0f);
    ExpectNear(canvas.Size(), {480, 270}, "constant pixel size");
    EXPECT_THROW(screen.SetSize({0, 100}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
