// The interface animations: fly-in, fade, scale and typed text, alone and in a linear sequence.
// Every test runs with the time scale at 0: these animations play in paused screens.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui_motion/fly_animation.hpp"
#include "game/ui_motion/lerp_alpha_animation.hpp"
#include "game/ui_motion/linear_sequence.hpp"
#include "game/ui_motion/scale_animation.hpp"
#include "game/ui_motion/write_text_animation.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "support/world_fixture.hpp"

namespace {

using game::FlyAnimation;
using game::LerpAlphaAnimation;
using game::LinearSequence;
using game::ScaleAnimation;
using game::UIAnimationBase;
using game::WriteTextAnimation;
using Direction = UIAnimationBase::AnimationDirection;
using PlayType = UIAnimationBase::AnimationPlayType;

// A portrait phone screen, 1080 x 1920, with a canvas authored for it: canvas units are pixels.
class UiAnimationTest : public testing_support::WorldTest {
  protected:
    UiAnimationTest() {
        world.Get<engine::Screen>().SetSize({1080.0f, 1920.0f});
        canvas_ = &world.CreateObject("Canvas");
        canvas_->AddComponent<engine::RectTransform>();
        canvas_->AddComponent<engine::Canvas>()->referenceResolution = {1080.0f, 1920.0f};
        // Set before any animation is made, so an animation that counted game time would never
        // leave its start.
        world.GetTime().timeScale = 0.0f;
    }

    // An element of `size` resting at anchored position `at`, inactive until the test has set
    // up its animation.
    engine::SceneObject& Element(const std::string& name, glm::vec2 size = {200.0f, 100.0f},
                                 glm::vec2 at = {0.0f, 0.0f},
                                 engine::SceneObject* parent = nullptr) {
        // Without a parent the element hangs directly under the canvas, which the off-screen start
        // points are worked out from.
        engine::SceneObject& o = world.CreateObject(name, parent ? parent : canvas_);
        o.SetActive(false);
        auto* rect = o.AddComponent<engine::RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = at;
        return o;
    }
    // The object must have a RectTransform, as each one made by Element has; nothing is checked
    // here.
    static engine::RectTransform& Rect(engine::SceneObject& o) {
        return *o.GetComponent<engine::RectTransform>();
    }
    // Real time, because the game clock stands still under a time scale of 0 and would give the
    // same value in every frame.
    double Now() const { return world.GetTime().unscaledTime; }

    engine::SceneObject* canvas_ = nullptr;
};

TEST_F(UiAnimationTest, AFlyInFromTheLeftStartsOffScreenAndLandsAfterItsDelayAndDuration) {
    engine::SceneObject& e = Element("Title");
    auto* fly = e.AddComponent<FlyAnimation>();
    fly->fromDirection = Direction::Left;
    // Negative until the event has been raised, so a check can tell "not yet" from "at time 0".
    double started = -1, ended = -1;
    int ends = 0;
    fly->OnAnimationStart.AddListener([&] { started = Now(); });
    fly->OnAnimationEnd.AddListener([&] {
        ended = Now();
        ++ends;
    });

    e.SetActive(true);
    // Half the canvas, half the element and the offset out to the left: -540 - 100 - 200.
    EXPECT_FLOAT_EQ(Rect(e).LocalPosition().x, -840.0f);
    // Shorter than the 0.05 s delay, so the element must still be at its start point. The start
    // event has not been raised either: it marks the end of the delay, not the activation.
    StepFor(0.03);
    EXPECT_FLOAT_EQ(Rect(e).LocalPosition().x, -840.0f) << "it waits off-screen for its delay";
    EXPECT_LT(started, 0.0);

    // The limit of 2 s makes a fly-in that never ends fail the test instead of hanging it.
    ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 2.0));
    EXPECT_NEAR(started, 0.05, 2 * kFrame);
    // The delay of 0.05 s and the flight of 0.3 s, both defaults, add up to 0.35 s.
    EXPECT_NEAR(ended, 0.35, 2 * kFrame);
    EXPECT_NEAR(Rect(e).AnchoredPosition().x, 0.0f, 1e-3);
    EXPECT_NEAR(Rect(e).AnchoredPosition().y, 0.0f, 1e-3);
    // Runs on well past the landing to show that the end is raised once only.
    StepFor(0.5);
    EXPECT_EQ(ends, 1);
}

TEST_F(UiAnimationTest, EachDirectionStartsJustOutsideItsEdgeOrCorner) {
    // Canvas 1080 x 1920; element 200 x 100 resting at (30, 40): just outside the edges is
    // x = +-(540 + 100) and y = +-(960 + 50); one-sided directions keep the other coordinate
    // and are pushed out by startOffset (200).
    struct Case {
        Direction direction;
        glm::vec2 start;
    };
    // TopRight gives x = 540 + 100 = 640 and y = 960 + 50 = 1010, whatever the resting place.
    // Bottom keeps x at 30 and goes to y = -(960 + 50 + 200) = -1210. The offset of 200 applies to
    // the four one-sided directions alone, which is why MiddleRight is at 640 but Right at 840.
    const Case cases[] = {
        {Direction::TopRight, {640, 1010}},     {Direction::TopCenter, {0, 1010}},
        {Direction::TopLeft, {-640, 1010}},     {Direction::MiddleLeft, {-640, 0}},
        {Direction::MiddleRight, {640, 0}},     {Direction::Center, {0, 0}},
        {Direction::BottomLeft, {-640, -1010}}, {Direction::BottomCenter, {0, -1010}},
        {Direction::BottomRight, {640, -1010}}, {Direction::Bottom, {30, -1210}},
        {Direction::Right, {840, 40}},          {Direction::Left, {-840, 40}},
        {Direction::Top, {30, 1210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        engine::SceneObject& e = Element("Card", {200.0f, 100.0f}, {30.0f, 40.0f});
        auto* fly = e.AddComponent<FlyAnimation>();
        // With this play type the activation leaves the card at rest, so the start point seen
        // afterwards must come from the call to Animate.
        fly->PlayType = PlayType::Script;
        fly->fromDirection = c.direction;
        e.SetActive(true);
        EXPECT_FLOAT_EQ(Rect(e).AnchoredPosition().x, 30.0f) << "Script waits for code";
        fly->Animate();
        // No frame has passed since Animate: the card has to be at its start point at once, or it
        // would flash at its resting place.
        EXPECT_FLOAT_EQ(Rect(e).LocalPosition().x, c.start.x);
        EXPECT_FLOAT_EQ(Rect(e).LocalPosition().y, c.start.y);
        EXPECT_FLOAT_EQ(Rect(e).LocalPosition().z, 0.0f);
        // Each case gets a card of its own, and the step carries out the removal before the next
        // one is made.
        world.Destroy(e);
        Step();
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "(640.00, 0.00)"))
        << "the MiddleRight start point is written to the log";
}

TEST_F(UiAnimationTest, ReactivatingInTheMiddleOfAFlyInStartsItAgainFromTheStartPoint) {
    engine::SceneObject& e = Element("Banner");
    auto* fly = e.AddComponent<FlyAnimation>();
    fly->fromDirection = Direction::Bottom;  // start y = -960 - 50 - 200
    int ends = 0;
    fly->OnAnimationEnd.AddListener([&] { ++ends; });
    e.SetActive(true);
    // 0.05 s of this is delay, so the element is 0.05 s into its 0.3 s flight and still below its
    // resting place.
    StepFor(0.1);  // before the ease-out-back passes its end
    const float midway = Rect(e).AnchoredPosition().y;
    EXPECT_GT(midway, -1210.0f);
    EXPECT_LT(midway, 0.0f);

    // Both calls fall in the same frame, so stopping the old flight and placing the element at the
    // start again cannot wait for a later update.
    e.SetActive(false);
    e.SetActive(true);
    EXPECT_FLOAT_EQ(Rect(e).LocalPosition().y, -1210.0f);
    const double restart = Now();
    ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 2.0));
    // Timed from the second activation: the delay and the full duration are run again, not just
    // what was left of the first flight.
    EXPECT_NEAR(Now() - restart, 0.35, 2 * kFrame) << "the whole fly-in again";
    // The resting place must be the one known before the first flight. If it were read again at
    // the second activation, the element would land at the midway point where it was interrupted.
    EXPECT_NEAR(Rect(e).AnchoredPosition().y, 0.0f, 1e-3) << "it rests where it rested before";
    EXPECT_EQ(ends, 1) << "the cancelled fly-in raised no end";
}

TEST_F(UiAnimationTest, ALoopingScaleGrowsAndShrinksUntilDeactivatedThenRestsAtFullSize) {
    engine::SceneObject& e = Element("DayButton");
    // A resting size of 2 shows that the animation ends at the element's own scale and not at a
    // fixed 1.
    e.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* scale = e.AddComponent<ScaleAnimation>();
    scale->loop = true;
    e.SetActive(true);
    EXPECT_FLOAT_EQ(e.GetTransform().LocalScale().x, 0.0f) << "it starts at startScale";

    float smallest = 10, largest = 0;
    int crossings = 0;
    bool above = false;
    // 120 frames are 2 s, time for several passes between the start scale and full size.
    for (int i = 0; i < 120; ++i) {
        Step();
        const float s = e.GetTransform().LocalScale().x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
        // Counts each passage through 1.0, half the resting size, in either direction. The scale
        // starts at 0, so `above` starts false and the first growth counts as one; growing and
        // shrinking twice makes the four asked for below.
        if ((s > 1.0f) != above) ++crossings, above = s > 1.0f;
    }
    // Not an upper limit: an ease that overshoots may carry the scale past its resting size for a
    // moment.
    EXPECT_GE(largest, 2.0f);
    EXPECT_LT(smallest, 0.1f);
    EXPECT_GE(crossings, 4) << "back and forth, for ever";

    // Disabling the component (as the daily reward does) and deactivating the element both
    // leave it at its resting size with nothing running.
    scale->SetEnabled(false);
    EXPECT_EQ(e.GetTransform().LocalScale(), glm::vec3(2.0f));
    // Enabling starts the loop again. The 0.2 s that follow bring it to an intermediate size
    // before the deactivation.
    scale->SetEnabled(true);
    StepFor(0.2);
    e.SetActive(false);
    EXPECT_EQ(e.GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(world.Get<engine::Tweens>().IsTweening(e));
}

TEST_F(UiAnimationTest, TypedTextIsAlwaysAWholePrefixAndEndsWithTheWholeText) {
    // Overshooting eases go past the length (nothing more is shown) or below 0 (nothing shown).
    const std::string full = "h\xC3\xA9llo w\xC3\xB6rld";  // "héllo wörld": 11 characters
    // Two eases with a pull beyond their range at one end each, one that swings at both, and a
    // plain one for comparison.
    const engine::Ease eases[] = {engine::Ease::OutBack, engine::Ease::InBack,
                                  engine::Ease::InOutElastic, engine::Ease::Linear};
    for (engine::Ease ease : eases) {
        SCOPED_TRACE(engine::EaseName(ease));
        engine::SceneObject& e = Element("Line");
        auto* text = e.AddComponent<engine::Text>();
        // Old text has to be gone as soon as the element is activated, before any frame, or it
        // would be visible during the delay.
        text->SetText("old");
        auto* write = e.AddComponent<WriteTextAnimation>();
        write->TweenType = ease;
        write->textToWrite = full;
        write->Duration = 1.0f;
        e.SetActive(true);
        EXPECT_EQ(text->GetText(), "");
        // 75 frames are 1.25 s, enough for the delay and the second of typing, with frames left
        // over to show that the finished text stays.
        for (int i = 0; i < 75; ++i) {
            Step();
            const std::string& shown = text->GetText();
            // Checked first, since the comparison and the index below depend on the shown text
            // being no longer than the full one.
            ASSERT_LE(shown.size(), full.size());
            ASSERT_EQ(full.compare(0, shown.size(), shown), 0) << shown;
            // In UTF-8 a byte of the form 10xxxxxx continues a character, and masking it with 0xC0
            // gives 0x80. If only the first byte of the two-byte "é" were shown, the next byte
            // would be 0xA9, which masks to 0x80 and fails. The lengths here are in bytes: 13 for
            // the 11 characters.
            if (shown.size() < full.size()) {
                ASSERT_NE(static_cast<unsigned char>(full[shown.size()]) & 0xC0, 0x80)
                    << "a character was cut in half: " << shown;
            }
            // Index 20 is the 21st frame, 0.35 s in. The eased value is still negative there, and
            // a negative count has to show nothing rather than wrap round to a huge length.
            if (ease == engine::Ease::InBack && i == 20) {
                EXPECT_EQ(shown, "") << "a third of the way in, in-back is still below 0";
            }
        }
        EXPECT_EQ(text->GetText(), full);
        world.Destroy(e);
        Step();
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(UiAnimationTest, TheTypedCountRoundsHalvesToTheEvenNumber) {
    // A linear count of 0..4 over 1 s, stepped by 1/8 s: 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4.
    engine::SceneObject& e = Element("Line");
    auto* text = e.AddComponent<engine::Text>();
    auto* write = e.AddComponent<WriteTextAnimation>();
    write->TweenType = engine::Ease::Linear;
    write->textToWrite = "abcd";
    write->Duration = 1.0f;
    // Without a delay the first step already counts as typing, so the steps match the counts
    // listed above.
    write->Delay = 0.0f;
    e.SetActive(true);
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        // 1/8 is exact in binary, so the sums are exact and the counts fall precisely on the
        // halves. Frames of 1/60 s would land beside them and leave the rounding untested.
        Step(1, 0.125f);
        shown.push_back(text->GetText());
    }
    // 0.5 goes to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4. Rounding halves up would show "a" in the
    // first step and "abc" in the fifth.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "a", "ab", "ab", "ab", "abc", "abcd", "abcd"}));
}

TEST_F(UiAnimationTest, AnAlphaFadeKeepsItsColourAndWaitsOutItsDelay) {
    engine::SceneObject& e = Element("Glow");
    auto* image = e.AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0.9f};
    auto* fade = e.AddComponent<LerpAlphaAnimation>();
    fade->Duration = 1.0f;
    fade->Delay = 0.5f;
    e.SetActive(true);
    // Still within the 0.5 s delay, so the image keeps the 0.9 it was given.
    StepFor(0.4);
    EXPECT_FLOAT_EQ(image->color.a, 0.9f) << "nothing is set before the tween starts";
    // 1.0 s have passed in all. The value of 0.5 also shows that the fade runs from 0 to 1 and not
    // from the image's own 0.9, which would give 0.95.
    StepFor(0.6);  // 0.5 s into the fade
    EXPECT_NEAR(image->color.a, 0.5f, 0.03f) << "linear";
    StepFor(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // Compared exactly, because the fade must write alpha alone.
    EXPECT_EQ(glm::vec3(image->color), glm::vec3(0.2f, 0.4f, 0.6f));
}

// A panel that flies in three cards one after another.
const char* const kSequenceScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas",
      "fields": {"referenceResolution": [1080, 1920]}}], "children": [
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform"},
      {"type": "LinearSequence", "fields": {"PlayType": "OnActivation",
        "animations": ["/Canvas/Panel/A", "/Canvas/Panel/B", "/Canvas/Panel/C"]}}],
     "children": [
      {"name": "A", "components": [{"type": "RectTransform"},
        {"type": "FlyAnimation", "fields": {"fromDirection": "Bottom"}}]},
      {"name": "B", "components": [{"type": "RectTransform"},
        {"type": "FlyAnimation", "fields": {"fromDirection": "Right", "TweenType": "InOutSine"}}]},
      {"name": "C", "components": [{"type": "RectTransform"},
        {"type": "FlyAnimation", "fields": {"fromDirection": "TopLeft", "PlayType": "OnCreation"}}]}
    ]}
  ]}
]})";

TEST_F(UiAnimationTest, ALinearSequenceSpreadsItsAnimationsEvenlyAndTakesOverTheirEnds) {
    auto r = engine::content::LoadSceneText(world, kSequenceScene, "sequence.json");
    ASSERT_TRUE(r.Ok()) << r.Report();
    engine::SceneObject& panel = *world.FindByPath("/Canvas/Panel");
    auto* sequence = panel.GetComponent<LinearSequence>();
    std::vector<std::string> events;
    sequence->OnSequenceStart.AddListener([&] { events.push_back("sequence start"); });
    sequence->OnSequenceEnd.AddListener([&] { events.push_back("sequence end"); });
    std::vector<FlyAnimation*> cards;
    // The time at which each card first moved off its start point; negative until then.
    std::vector<double> leftStart(3, -1);
    for (const char* name : {"A", "B", "C"}) {
        auto* fly = panel.Find(name)->GetComponent<FlyAnimation>();
        // The name is captured by value because the loop variable changes with each card, while
        // the list of events is shared by reference. Listening before the activation lets the test
        // see which of these listeners the sequence leaves in place.
        fly->OnAnimationStart.AddListener(
            [&events, name] { events.push_back(name + std::string(" start")); });
        fly->OnAnimationEnd.AddListener(
            [&events, name] { events.push_back(name + std::string(" end")); });
        cards.push_back(fly);
    }

    panel.SetActive(true);
    std::vector<glm::vec3> starts;
    for (auto* fly : cards) {
        // The scene sets card C to OnCreation, and the sequence overrides even that; otherwise C
        // would play by itself beside the sequence.
        EXPECT_EQ(fly->PlayType, PlayType::Controller) << "the sequence starts them";
        // Read in the activation's own frame, while all the cards still wait out their delays at
        // their start points.
        starts.push_back(fly->Object().GetTransform().LocalPosition());
    }
    // The flights share 0.3 s after a first delay of 0.05 s, 0.1 s each: card i starts at 0.05 +
    // 0.1 * i, just as the one before it lands, and the last lands at 0.35 s.
    EXPECT_FLOAT_EQ(cards[0]->Delay, 0.05f);
    EXPECT_FLOAT_EQ(cards[1]->Delay, 0.15f);
    EXPECT_FLOAT_EQ(cards[2]->Delay, 0.25f);
    for (auto* fly : cards)
        EXPECT_FLOAT_EQ(fly->Duration, 0.1f);

    // The last card lands at about 0.35 s, so this leaves time for its end event and for any late
    // or repeated one.
    while (Now() < 0.6) {
        Step();
        for (size_t i = 0; i < 3; ++i)
            if (leftStart[i] < 0 && cards[i]->Object().GetTransform().LocalPosition() != starts[i])
                leftStart[i] = Now();
    }
    EXPECT_NEAR(leftStart[0], 0.05, 2 * kFrame);
    EXPECT_NEAR(leftStart[1], 0.15, 2 * kFrame);
    EXPECT_NEAR(leftStart[2], 0.25, 2 * kFrame);
    for (auto* fly : cards)
        EXPECT_EQ(glm::vec2(fly->Object().GetTransform().LocalPosition()), glm::vec2(0.0f));
    // The first card's start and the last one's end are the sequence's; the cards in between
    // (and the other ends) keep their own events.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "sequence start");
    EXPECT_EQ(events.back(), "sequence end");
    // Sorted because neighbouring events can share a moment: B ends and C starts at about 0.25 s,
    // and their order is not part of the check. "A start" and "C end" are absent from the list,
    // since the sequence's own events took their places.
    std::vector<std::string> sorted = events;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A end", "B end", "B start", "C start",
                                                "sequence end", "sequence start"}));

    // Each activation plays the sequence again, with the same timings.
    panel.SetActive(false);
    events.clear();
    panel.SetActive(true);
    StepFor(0.6);
    // The delay must not grow from one activation to the next, as it would if the sequence added
    // its offset to the value left by the last play.
    EXPECT_FLOAT_EQ(cards[2]->Delay, 0.25f);
    EXPECT_EQ(events.front(), "sequence start");
    EXPECT_EQ(events.back(), "sequence end");
}

// Here the panel is active from the load on and the icon carries a scale animation, so the
// sequence plays without the test activating anything.
const char* const kPulseScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform"},
      {"type": "LinearSequence", "fields": {"animations": ["/Canvas/Panel/Icon"]}}],
     "children": [
      {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "ScaleAnimation"}]}
    ]}
  ]}
]})";

TEST_F(UiAnimationTest, AScaleStartedByItsSequenceBeforeItsCreationStillRestsAtFullSize) {
    // The panel's sequence runs before the icon's own creation in the same load.
    auto r = engine::content::LoadSceneText(world, kPulseScene, "pulse.json");
    ASSERT_TRUE(r.Ok()) << r.Report();
    engine::SceneObject& panel = *world.FindByPath("/Canvas/Panel");
    engine::Transform& icon = world.FindByPath("/Canvas/Panel/Icon")->GetTransform();
    StepFor(0.5);
    // The sequence may already have put the icon at its start scale when the icon is created. A
    // resting size read at that moment would be the start scale, and the icon would never grow
    // back to 1.
    EXPECT_NEAR(icon.LocalScale().x, 1.0f, 1e-4);
    panel.SetActive(false);
    EXPECT_EQ(icon.LocalScale(), glm::vec3(1.0f));
    // A second play checks that the remembered size survives a deactivation.
    panel.SetActive(true);
    StepFor(0.5);
    EXPECT_NEAR(icon.LocalScale().x, 1.0f, 1e-4);
}

TEST_F(UiAnimationTest, ASequenceCollectsTheAnimationsOfItsChildrenOrOfItsWholeTree) {
    engine::SceneObject& panel = Element("Panel");
    auto* sequence = panel.AddComponent<LinearSequence>();
    Element("A", {10, 10}, {0, 0}, &panel).AddComponent<FlyAnimation>();
    // Has no animation, so neither collection may list it or leave an empty entry for it.
    Element("Plain", {10, 10}, {0, 0}, &panel);
    engine::SceneObject& c = Element("C", {10, 10}, {0, 0}, &panel);
    c.AddComponent<ScaleAnimation>();
    // A grandchild of the panel, which tells the two collections apart: only the one for the whole
    // tree reaches it.
    Element("D", {10, 10}, {0, 0}, &c).AddComponent<LerpAlphaAnimation>();

    // Each animation sits on its own object, so the objects' names identify them.
    auto names = [](const std::vector<engine::Ref<UIAnimationBase>>& list) {
        std::vector<std::string> out;
        // An empty reference becomes "none", so it would show as a mismatch in the comparison
        // rather than be followed.
        for (auto& r : list)
            out.push_back(r ? r->Object().Name() + ":" + r->TypeName() : "none");
        return out;
    };
    const std::vector<std::string> children{"A:FlyAnimation", "C:ScaleAnimation"};
    const std::vector<std::string> tree{"A:FlyAnimation", "C:ScaleAnimation",
                                        "D:LerpAlphaAnimation"};
    EXPECT_EQ(names(sequence->GetAllChildren()), children);
    EXPECT_EQ(names(sequence->GetAllChildrenAndSubChildren()), tree) << "inactive ones included";
    sequence->AddAllChilds();
    EXPECT_EQ(names(sequence->animations), children);
    // Called on a list that already holds A and C. The result is the three animations once each,
    // so filling the list again does not repeat entries.
    sequence->AddAllChildsIncludingSubChilds();
    EXPECT_EQ(names(sequence->animations), tree);
}

}  // namespace
