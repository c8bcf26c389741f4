/*
 * Runs the tween helpers for UI elements on a panel under a canvas: one moves its anchored
 * position, others fade an image and a whole group or change a colour. The helpers return ordinary
 * tweens, which the world's Tweens service advances as the world is stepped. The second half
 * destroys the panel during a tween to show that the tween goes with its element.
 */
#include "platform/tween/ui_tweens.hpp"

#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using UiTweens = testing_support::WorldTest;

TEST_F(UiTweens, MoveAndFadeElementsAndDieWithThem) {
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& panel = world.CreateObject("Panel", &canvas);
    auto* rect = panel.AddComponent<engine::RectTransform>();
    auto* image = panel.AddComponent<engine::Image>();
    auto* group = panel.AddComponent<engine::CanvasGroup>();
    auto& tweens = world.Get<engine::Tweens>();

    engine::AnchorPos(tweens, *rect, {200, -50}, 0.5f).SetEase(engine::Ease::Linear);
    engine::FadeTo(tweens, *image, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
    engine::FadeTo(tweens, *group, 0.25f, 0.5f).SetEase(engine::Ease::Linear);
    // Longer than the 0.5 s the tweens take, so all three have reached their ends.
    StepFor(0.6);
    EXPECT_NEAR(rect->AnchoredPosition().x, 200, 1e-3);
    EXPECT_NEAR(rect->AnchoredPosition().y, -50, 1e-3);
    EXPECT_NEAR(image->Alpha(), 0.0f, 1e-4);
    EXPECT_NEAR(image->Color().r, 1.0f, 1e-4) << "a fade leaves the colour alone";
    EXPECT_NEAR(group->Alpha(), 0.25f, 1e-4);

    // Lasts 1 s, far longer than the three frames stepped below, so only the loss of its element
    // can bring the active count to 0.
    engine::ColorTo(tweens, *image, {0, 0, 1, 1}, 1.0f);
    Step();
    world.Destroy(panel);
    // The object goes at the end of the first of these frames, and the second lets the tween find
    // its target gone.
    Step(2);
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "a tween whose element is destroyed kills itself";
}

}  // namespace
