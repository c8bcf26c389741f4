// The small idle-motion components: tweens between two values, the pop-and-wobble loop, the
// spinners and rotators, the one-by-one button list and the camera-facing label.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui_motion/button_list_toggle_animator.hpp"
#include "game/ui_motion/move_tween.hpp"
#include "game/ui_motion/rotate.hpp"
#include "game/ui_motion/rotate_animation.hpp"
#include "game/ui_motion/scale_tween.hpp"
#include "game/ui_motion/sprite_tween_2d.hpp"
#include "game/ui_motion/text_rotations.hpp"
#include "game/ui_motion/ui_rotator_icon.hpp"
#include "game/ui_motion/wheel_auto_rotate.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using namespace game;

// The angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped and the result lies between 0 and 180 degrees. The cap at 1 matters because rounding
    // can push the dot product slightly above it, where acos gives NaN. A quarter turn has a dot
    // product of about 0.707, which gives 90.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// Gives each test a canvas to hang UI elements on. Tests create an element inactive, add and
// configure its components, and only then activate it.
class IdleMotionTest : public testing_support::WorldTest {
  protected:
    IdleMotionTest() {
        canvas_ = &world.CreateObject("Canvas");
        canvas_->AddComponent<engine::RectTransform>();
        canvas_->AddComponent<engine::Canvas>();
    }
    // An inactive UI element at anchored position `at`.
    engine::SceneObject& Element(const char* name, glm::vec2 at = {0.0f, 0.0f}) {
        // Switched off before any component is added, so a component under test is not activated
        // until the test has set its fields.
        engine::SceneObject& o = world.CreateObject(name, canvas_);
        o.SetActive(false);
        o.AddComponent<engine::RectTransform>()->anchoredPosition = at;
        return o;
    }
    static engine::RectTransform& Rect(engine::SceneObject& o) {
        return *o.GetComponent<engine::RectTransform>();
    }
    engine::SceneObject* canvas_ = nullptr;
};

// The move runs linearly from y = 0 to 300 in 1 s, so it is at 150 after 0.5 s, at 300 after 1 s
// and at 150 again on the way back. One frame is 5 units, so the tolerance of 10 allows two
// frames.
TEST_F(IdleMotionTest, ALoopingMoveKeepsGoingWhilePausedAndSnapsBackWhenDeactivated) {
    engine::SceneObject& arrow = Element("Arrow", {100.0f, 0.0f});
    auto* move = arrow.AddComponent<MoveTween>();
    move->EaseType = engine::Ease::Linear;
    move->Time = 1.0f;
    move->FPosition = {100.0f, 300.0f, 0.0f};
    move->loop = true;
    // Game time is stopped before the element is activated, so any movement seen below must run on
    // real time.
    world.GetTime().timeScale = 0.0f;
    arrow.SetActive(true);
    Step();
    EXPECT_EQ(move->Sposition, glm::vec3(100.0f, 0.0f, 0.0f)) << "its place before the first frame";

    StepFor(0.5);
    EXPECT_NEAR(Rect(arrow).AnchoredPosition().y, 150.0f, 10.0f);
    StepFor(0.5);
    EXPECT_NEAR(Rect(arrow).AnchoredPosition().y, 300.0f, 10.0f);
    StepFor(0.5);
    EXPECT_NEAR(Rect(arrow).AnchoredPosition().y, 150.0f, 10.0f) << "and back";

    // No frame is stepped after this, so the return to the start position and the end of the tween
    // must both happen within the deactivation itself.
    arrow.SetActive(false);
    EXPECT_EQ(Rect(arrow).AnchoredPosition(), glm::vec2(100.0f, 0.0f));
    EXPECT_FALSE(world.Get<engine::Tweens>().IsTweening(arrow));
}

TEST_F(IdleMotionTest, AScaleTweenStartsFromItsStartScaleAndReturnsToItWhenDeactivated) {
    engine::SceneObject& badge = Element("Badge");
    auto* scale = badge.AddComponent<ScaleTween>();
    scale->EaseType = engine::Ease::Linear;
    scale->Time = 0.5f;
    scale->Sscale = glm::vec3(0.5f);
    scale->FScale = glm::vec3(1.5f);
    scale->start = true;  // the first activation's tween is started again before the first frame
    badge.SetActive(true);
    // The scale covers 1.0 in 0.5 s, which is 1/30 in a frame. The tolerance below therefore
    // allows one frame of tweening from 0.5 and no more.
    Step();
    // Set to 0.5 before the first frame, and tweened from there in that frame's tween phase.
    EXPECT_NEAR(badge.GetTransform().LocalScale().x, 0.5f, 1.0f / 30 + 1e-4f);
    // Stopped only after the first frame; the 0.6 s that follow are longer than the 0.5 s tween,
    // so it must have reached its final scale.
    world.GetTime().timeScale = 0.0f;
    StepFor(0.6);
    EXPECT_NEAR(badge.GetTransform().LocalScale().x, 1.5f, 1e-4) << "in real time";
    badge.SetActive(false);
    EXPECT_EQ(badge.GetTransform().LocalScale(), glm::vec3(0.5f));
    EXPECT_FALSE(world.Get<engine::Tweens>().IsTweening(badge));
}

TEST_F(IdleMotionTest, ThePopAndWobbleRunsItsStepsInOrderAndLoops) {
    engine::SceneObject& star = Element("Star");
    auto* image = star.AddComponent<engine::Image>();
    star.AddComponent<SpriteTween2D>();
    star.SetActive(true);
    Step();  // the sequence is built before this first frame and plays from the next one
    // Taken after the building frame, so the times below count from the start of the sequence.
    const double start = world.GetTime().time;
    engine::Transform& t = star.GetTransform();
    // Scale up 0.2 s, down 0.2 s, move out 0.6 s and back 0.6 s, turn 0.4 s and back 0.4 s,
    // fade 0.5 s and back 0.5 s: 3.4 s a pass.
    struct Probe {
        double at;
        float scale, y, angle, alpha;
    };
    // Each row is the end of one step, with the durations added up: 0.2, 0.4, 1.0, 1.6, 2.0, 2.4,
    // 2.9 and 3.4 s. The last row, 3.6, is 0.2 s into the second pass, where the scale must be at
    // 1.2 again, so it proves the loop.
    const Probe probes[] = {
        {0.2, 1.2f, 0, 0, 1},    {0.4, 1.0f, 0, 0, 1},  {1.0, 1.0f, 200, 0, 1},
        {1.6, 1.0f, 0, 0, 1},    {2.0, 1.0f, 0, 10, 1}, {2.4, 1.0f, 0, 0, 1},
        {2.9, 1.0f, 0, 0, 0.3f}, {3.4, 1.0f, 0, 0, 1},  {3.6, 1.2f, 0, 0, 1},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.at);
        // The slack of 1e-6 stops a rounding error in the summed time from moving the sample one
        // frame later.
        StepUntil([&] { return world.GetTime().time - start >= p.at - 1e-6; });
        EXPECT_NEAR(t.LocalScale().x, p.scale, 0.02f);
        EXPECT_NEAR(Rect(star).AnchoredPosition().y, p.y, 4.0f);
        // Compared as rotations rather than as Euler angles, since an angle just below zero could
        // read as nearly 360.
        EXPECT_NEAR(AngleBetween(t.Rotation(), engine::EulerToQuat({0, 0, p.angle})), 0.0f, 0.5f);
        EXPECT_NEAR(image->Alpha(), p.alpha, 0.02f);
    }
    // Destroyed in the middle of the loop, which would otherwise go on; the count shows that no
    // tween outlives its object.
    world.Destroy(star);
    Step(2);
    EXPECT_EQ(world.Get<engine::Tweens>().ActiveCount(), 0u);
}

// The buttons have a size of 2 instead of 1, so half size (1.0), the peak (2.4) and the resting
// size (2.0) can be told apart, and a size assumed to be 1 would fail.
TEST_F(IdleMotionTest, ButtonsAppearOneByOneAndPopBeforeTheySettle) {
    engine::SceneObject& list = Element("Menu");
    std::vector<engine::SceneObject*> buttons;
    auto* animator = list.AddComponent<ButtonListToggleAnimator>();
    for (const char* name : {"Play", "Shop", "Quit"}) {
        engine::SceneObject& b = Element(name);
        b.SetActive(true);
        b.GetTransform().SetLocalScale(glm::vec3(2.0f));
        buttons.push_back(&b);
        animator->buttonObjects.emplace_back(&b);
    }
    animator->buttonObjects.emplace_back(nullptr);  // an unset entry is passed over
    list.SetActive(true);
    // Checked without stepping a frame: opening the list hides the buttons at once, though they
    // were active before.
    for (auto* b : buttons)
        EXPECT_FALSE(b->ActiveSelf());

    std::vector<double> shown(3, -1);
    std::vector<float> popped(3, 0);  // 0.3 s after it appeared, at the end of the pop
    // The third button is due at 1.5 s, so stopping at 2.5 s leaves it a second to pop and settle.
    while (world.GetTime().time < 2.5) {
        Step();
        for (size_t i = 0; i < 3; ++i) {
            // Half size can be seen only in the frame in which a button appears, so it is checked
            // there and not after the loop.
            if (shown[i] < 0 && buttons[i]->ActiveSelf()) {
                shown[i] = world.GetTime().time;
                EXPECT_FLOAT_EQ(buttons[i]->GetTransform().LocalScale().x, 1.0f) << "half size";
            }
            // A value of 0 means not sampled yet, so each button is read once, in the first frame
            // at least 0.3 s after it appeared.
            if (shown[i] >= 0 && popped[i] == 0 && world.GetTime().time >= shown[i] + 0.3 - 1e-6)
                popped[i] = buttons[i]->GetTransform().LocalScale().x;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shown[i], 0.5 * static_cast<double>(i + 1), 1.5 * kFrame);
        EXPECT_NEAR(popped[i], 2.0f * 1.2f, 0.07f) << "pops to 1.2 times its size";
        EXPECT_FLOAT_EQ(buttons[i]->GetTransform().LocalScale().x, 2.0f) << "and settles";
    }
}

// The animator has to tell a button's own size from one it is in the middle of animating. If it
// simply took the current scale on each opening, the button would end up resting at the mid-pop
// size, above 2.1.
TEST_F(IdleMotionTest, AListReopenedWhileAButtonPopsRestsItAtItsOwnSize) {
    engine::SceneObject& list = Element("Menu");
    auto* animator = list.AddComponent<ButtonListToggleAnimator>();
    engine::SceneObject& button = Element("Play");
    button.SetActive(true);
    button.GetTransform().SetLocalScale(glm::vec3(2.0f));
    animator->buttonObjects.emplace_back(&button);
    list.SetActive(true);
    // Shown at 0.5 s; 0.15 s into its pop it is well past its resting size.
    StepUntil([&] { return world.GetTime().time >= 0.65; });
    ASSERT_TRUE(button.ActiveSelf());
    ASSERT_GT(button.GetTransform().LocalScale().x, 2.1f);
    // Closed and opened with no frame between, so the scale is still the mid-pop one when the list
    // starts again.
    list.SetActive(false);
    list.SetActive(true);
    // Long enough for the 0.5 s delay, the pop and the settling.
    StepFor(1.5);
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 2.0f) << "not the mid-pop size";

    // Re-opened at rest, it takes the button's size as it is then.
    button.GetTransform().SetLocalScale(glm::vec3(3.0f));
    list.SetActive(false);
    list.SetActive(true);
    StepFor(1.5);
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 3.0f);
}

// At 300 degrees a second a run of 900 degrees takes 3 s, and with the 2 s rest a cycle takes 5 s,
// so 10 s hold two. A frame turns 5 degrees, far below the 180 at which AngleBetween() would fold
// back, so adding up the frames gives the true total.
TEST_F(IdleMotionTest, TheWheelTurnsNineHundredDegreesInEachRunAndRestsTwoSeconds) {
    engine::SceneObject& wheel = world.CreateObject("Wheel");
    auto* auto_ = wheel.AddComponent<WheelAutoRotate>();
    // Two full cycles: per frame, add up the turn while running and time the rests.
    float turned = 0;
    std::vector<float> runs;
    std::vector<double> rests;
    // A negative value means no rest is being timed. It is set in the first still frame and
    // cleared in the first turning one.
    double restStart = -1;
    glm::quat last = wheel.GetTransform().LocalRotation();
    // The extra frame lets the end of the second cycle fall inside the loop.
    while (world.GetTime().time < 10.0 + kFrame) {
        Step();
        const glm::quat now = wheel.GetTransform().LocalRotation();
        const float step = AngleBetween(last, now);
        last = now;
        if (auto_->IsRotating()) {
            if (restStart >= 0) {
                rests.push_back(world.GetTime().time - restStart);
                restStart = -1;
            }
            turned += step;
        } else {
            if (restStart < 0) {
                // The frame that ends the run still turned.
                runs.push_back(turned + step);
                turned = 0;
                restStart = world.GetTime().time;
            } else {
                EXPECT_EQ(step, 0.0f) << "at rest";
            }
        }
    }
    ASSERT_EQ(runs.size(), 2u);
    // The second rest ends right at the edge of the measured time, so only the first is sure to be
    // recorded.
    ASSERT_GE(rests.size(), 1u);
    // A run may be one frame of turning, 5 degrees, off the full 900.
    for (float run : runs)
        EXPECT_NEAR(run, 900.0f, 300.0f * kFrame + 0.5f);
    EXPECT_NEAR(rests[0], 2.0, 1.5 * kFrame);
    // The turn is about the wheel's own x axis.
    const glm::vec3 axis = glm::axis(wheel.GetTransform().LocalRotation());
    // The sign is dropped because the same turn can be described about +x or -x.
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-3f);
}

// One turn in 2 s is 180 degrees a second, or 3 degrees a frame. Each direction gets a new icon,
// and the old one is destroyed with a frame stepped before the next round.
TEST_F(IdleMotionTest, TheLoadingSpinnerTurnsOnceEveryTwoSecondsWithoutAJump) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        engine::SceneObject& icon = Element("Spinner");
        auto* image = icon.AddComponent<engine::Image>();
        auto* spinner = icon.AddComponent<UIRotatorIcon>();
        spinner->rotatingImage = image;
        spinner->clockwise = clockwise;
        icon.SetActive(true);
        Step();
        float biggestStep = 0;
        glm::quat last = icon.GetTransform().Rotation();
        for (int i = 0; i < 300; ++i) {  // 5 s: two turns and a half
            Step();
            const glm::quat now = icon.GetTransform().Rotation();
            // The largest step over two and a half turns is kept, so a jump where one turn passes
            // into the next would show, not only one at the start.
            biggestStep = std::max(biggestStep, AngleBetween(last, now));
            last = now;
            if (i == 29) {  // a quarter turn: the direction shows
                // Thirty frames are 0.5 s and so 90 degrees. Turned the other way that is -90,
                // which reads as 270.
                const float z = icon.GetTransform().EulerAngles().z;
                EXPECT_NEAR(z, clockwise ? 90.0f : 270.0f, 1.5f);
            }
        }
        EXPECT_LE(biggestStep, 360.0f / 2.0f * kFrame + 0.1f) << "an even turn, no jump";
        world.Destroy(icon);
        Step();
    }
}

// With the default duration of 1 s the sign goes from -20 to 20, passing 0 halfway, and Yoyo
// brings it back through 0 at 1.5 s.
TEST_F(IdleMotionTest, ARotateAnimationTurnsBetweenItsAnglesAndResetsWhenDeactivated) {
    engine::SceneObject& owner = world.CreateObject("Owner");
    engine::SceneObject& sign = world.CreateObject("Sign");
    owner.SetActive(false);
    auto* rotate = owner.AddComponent<RotateAnimation>();
    rotate->objectToAnimate = &sign;
    rotate->InitialRotation({0, 0, -20});
    rotate->FinalRotation({0, 0, 20});
    rotate->LoopType(engine::LoopType::Yoyo);
    EXPECT_EQ(rotate->finalRotation, glm::vec3(0, 0, 20));
    world.GetTime().timeScale = 0.0f;
    owner.SetActive(true);
    // Euler angles come back between 0 and 360, so -20 would read as 340; this maps the upper half
    // to negative values.
    auto z = [&] {
        const float e = sign.GetTransform().LocalEulerAngles().z;
        return e > 180.0f ? e - 360.0f : e;
    };
    EXPECT_NEAR(z(), -20.0f, 1e-3f);
    StepFor(0.5);
    EXPECT_NEAR(z(), 0.0f, 1.0f) << "linear, in real time";
    StepFor(0.5);
    EXPECT_NEAR(z(), 20.0f, 1.0f);
    StepFor(0.5);
    EXPECT_NEAR(z(), 0.0f, 1.0f) << "and back";
    owner.SetActive(false);
    EXPECT_NEAR(z(), -20.0f, 1e-3f);
    EXPECT_FALSE(world.Get<engine::Tweens>().IsTweening(sign));

    // Without an object named it turns its own.
    engine::SceneObject& self = world.CreateObject("Self");
    self.SetActive(false);
    // Only the final rotation is set, so after half of the default second the object should be
    // halfway there, at 45 degrees.
    self.AddComponent<RotateAnimation>()->FinalRotation({0, 90, 0});
    self.SetActive(true);
    StepFor(0.5);
    EXPECT_NEAR(AngleBetween(self.GetTransform().LocalRotation(), engine::EulerToQuat({0, 45, 0})),
                0.0f, 1.0f);
}

// Two small components share this test. Unlike the tweens above, the spin follows game time and
// has to stop when the time scale is 0.
TEST_F(IdleMotionTest, TheSpinTurnsFiftyDegreesASecondOfGameTimeAndTheLabelFacesAwayFromTheCamera) {
    engine::SceneObject& coin = world.CreateObject("Coin");
    // The tilt about x shows that the spin changes only the heading: y grows while x stays at 10.
    coin.GetTransform().SetEulerAngles({10, 0, 0});
    coin.AddComponent<Rotate>();
    // The additional half frame keeps rounding from ending the second a frame early; the check
    // still allows one frame of turn.
    StepFor(1.0 + kFrame / 2);
    EXPECT_NEAR(coin.GetTransform().EulerAngles().y, 50.0f, 50.0f * kFrame + 0.1f);
    EXPECT_NEAR(coin.GetTransform().EulerAngles().x, 10.0f, 0.1f);
    world.GetTime().timeScale = 0.0f;
    const float paused = coin.GetTransform().EulerAngles().y;
    StepFor(1.0);
    EXPECT_FLOAT_EQ(coin.GetTransform().EulerAngles().y, paused);

    engine::SceneObject& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 2, -5});
    engine::SceneObject& label = world.CreateObject("Label");
    label.GetTransform().SetPosition({3, 2, -1});
    label.AddComponent<TextRotations>()->cameraTransform = &camera;
    // The direction from camera to label is (3, 2, -1) minus (0, 2, -5), which is (3, 0, 4). The
    // label's forward axis must point along it, away from the camera; a dot product of 1 means the
    // two directions agree.
    Step();
    const glm::vec3 forward = label.GetTransform().Forward();
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(3, 0, 4))), 1.0f, 1e-4f);
}

// The tests above set fields in code; this one checks that the components can be created by type
// name with their fields read from JSON. SliderMove has no test of its own here and is covered
// only by loading and running.
TEST_F(IdleMotionTest, EveryComponentLoadsFromAScene) {
    const char* scene = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "SliderMove"}]},
        {"name": "Move", "components": [{"type": "RectTransform"}, {"type": "MoveTween",
          "fields": {"EaseType": "InOutSine", "Delay": 0.1, "Time": 1, "FPosition": [0, 50, 0],
                     "loop": true, "onstart": false}}]},
        {"name": "Scale", "components": [{"type": "ScaleTween", "fields": {"EaseType": "OutBack",
          "Sscale": [1, 1, 1], "FScale": [2, 2, 2], "Loop": true, "start": false}}]},
        {"name": "Star", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "SpriteTween2D", "fields": {"moveTarget": [0, 100], "loopCount": 2}}]},
        {"name": "Spinner", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "UIRotatorIcon", "fields": {"rotatingImage": "/Canvas/Spinner",
           "rotationDuration": 1, "clockwise": false}}]},
        {"name": "Menu", "components": [{"type": "ButtonListToggleAnimator", "fields": {
          "buttonObjects": ["/Canvas/Slider"], "delayBetween": 0.2}}]}
      ]},
      {"name": "Wheel", "components": [{"type": "WheelAutoRotate", "fields": {"moveTime": 1}},
        {"type": "Rotate"}, {"type": "TextRotations", "fields": {"cameraTransform": "/Canvas"}},
        {"type": "RotateAnimation", "fields": {"finalRotation": [0, 0, 90], "wait": 0.5,
          "easeType": "InOutSine", "loopType": "Incremental"}}]}
    ]})";
    auto r = engine::content::LoadSceneText(world, scene, "idle.json");
    ASSERT_TRUE(r.Ok()) << r.Report();
    // A second of frames makes the components run with the loaded values and object paths, not
    // merely parse.
    StepFor(1.0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    // These values tell a field that was really read, such as the loop type given as text, from
    // one left at its default, like the duration that the JSON does not mention.
    auto* rotate = world.FindByPath("/Wheel")->GetComponent<RotateAnimation>();
    EXPECT_EQ(rotate->LoopType(), engine::LoopType::Incremental);
    EXPECT_FLOAT_EQ(rotate->Wait(), 0.5f);
    EXPECT_FLOAT_EQ(rotate->Duration(), 1.0f) << "the default";
}

}  // namespace
