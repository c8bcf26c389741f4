/*
 * Checks what a frame sees of the input events fed before it. Feeds are collected until
 * BeginFrame, which turns them into the state, edges, deltas and touches that the reads return
 * until the next BeginFrame. Buttons and axes are kept per source and merged on reading, and the
 * joystick tests use this by feeding the same Input as the key bindings under another source. The
 * edge and touch tests are scripts of feeds and expected results per frame, so events that have to
 * wait show up in later frames.
 */
#include "platform/input/input.hpp"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/input/virtual_joystick.hpp"

namespace engine {
namespace {

using ::testing::HasSubstr;

// --- Edges ----------------------------------------------------------------------------------

// One kind of on/off control, seen through its feed and its three reads.
struct Control {
    // Wrapping the feed and the reads in functions lets one table of edge scripts run over keys,
    // mouse buttons and named buttons alike.
    const char* name;
    std::function<void(Input&, bool)> feed;
    std::function<bool(const Input&)> held, down, up;
};

std::vector<Control> Controls() {
    return {
        {"key", [](Input& in, bool on) { in.SetKey(Key::Space, on); },
         [](const Input& in) { return in.GetKey(Key::Space); },
         [](const Input& in) { return in.GetKeyDown(Key::Space); },
         [](const Input& in) { return in.GetKeyUp(Key::Space); }},
        {"mouse button", [](Input& in, bool on) { in.SetMouseButton(0, on); },
         [](const Input& in) { return in.GetMouseButton(0); },
         [](const Input& in) { return in.GetMouseButtonDown(0); },
         [](const Input& in) { return in.GetMouseButtonUp(0); }},
        {"named button", [](Input& in, bool on) { in.SetButton("Jump", on); },
         [](const Input& in) { return in.GetButton("Jump"); },
         [](const Input& in) { return in.GetButtonDown("Jump"); },
         [](const Input& in) { return in.GetButtonUp("Jump"); }},
    };
}

struct EdgeFrame {
    // May be empty; such a frame shows what is left over from earlier feeds.
    std::vector<bool> fed;  // states fed before this frame's BeginFrame, in order
    bool held, down, up;
};

struct EdgeCase {
    const char* what;
    std::vector<EdgeFrame> frames;
};

TEST(InputEdges, PressHoldReleaseTapAndChatterOverFrames) {
    // A frame shows at most one edge per control, and an edge that doesn't fit waits for the next
    // frame. Feeding false and true to a held control shows Up now and Down a frame later. What
    // waits is folded, so four changes in one frame still take just two frames to show.
    const std::vector<EdgeCase> cases = {
        {"press, hold, release",
         {{{true}, true, true, false},
          {{}, true, false, false},
          {{false}, false, false, true},
          {{}, false, false, false}}},
        {"tap between two frames shows Down then Up",
         {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"release and re-press shows Up then Down",
         {{{true}, true, true, false},
          {{false, true}, false, false, true},
          {{}, true, true, false},
          {{}, true, false, false}}},
        {"a repeated state is no edge",
         {{{true}, true, true, false}, {{true}, true, false, false}}},
        {"two taps in one frame fold into one",
         {{{true, false, true, false}, true, true, false},
          {{}, false, false, true},
          {{}, false, false, false}}},
        {"tap while a fed edge is still waiting",
         {{{true, false}, true, true, false},
          {{true, false}, false, false, true},  // the second tap folds away
          {{}, false, false, false}}},
    };
    for (const Control& control : Controls()) {
        for (const EdgeCase& c : cases) {
            // A new Input for each script, so that no held state or waiting edge carries over from
            // the script before.
            Input input;
            for (std::size_t f = 0; f < c.frames.size(); ++f) {
                const EdgeFrame& frame = c.frames[f];
                for (bool on : frame.fed)
                    control.feed(input, on);
                // The feeds must come first: whatever is fed after this call would show only in
                // the next frame.
                input.BeginFrame();
                SCOPED_TRACE(std::string(control.name) + ": " + c.what + ", frame " +
                             std::to_string(f));
                EXPECT_EQ(control.held(input), frame.held);
                EXPECT_EQ(control.down(input), frame.down);
                EXPECT_EQ(control.up(input), frame.up);
            }
        }
    }
}

TEST(InputEdges, FedStateShowsOnlyAfterBeginFrame) {
    Input input;
    input.SetButton("Jump", true);
    input.SetAxis("Horizontal", 0.5f);
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
    // Reading a name that was never fed gives a neutral value and doesn't throw, so code can ask
    // for controls that nothing drives.
    EXPECT_EQ(input.GetAxis("Never fed"), 0.0f);
    EXPECT_FALSE(input.GetButton("Never fed"));
    // Reads are lenient about the index, while feeding a button outside 0..2 throws.
    EXPECT_FALSE(input.GetMouseButton(7));
}

// --- Sources --------------------------------------------------------------------------------

TEST(InputSources, AxisReadsTheGreatestMagnitudeAndReleasingOneLeavesTheOther) {
    Input input;
    input.SetAxis("Horizontal", 0.4f, 0);
    // Opposite pushes aren't added: -0.7 has the greater magnitude and wins whole, where a sum
    // would give -0.3.
    input.SetAxis("Horizontal", -0.7f, 1);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.7f);

    input.SetAxis("Horizontal", 0.0f, 1);  // the stronger source lets go
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.4f);

    input.SetAxis("Horizontal", -0.4f, 1);  // equal magnitudes: the lower source id
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.4f);

    // Drops whatever source 0 held, so the -0.4 that had lost the tie now shows without being fed
    // again.
    input.ReleaseSource(0);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.4f);
}

TEST(InputSources, AxisDeltasSumWithinAFrameAndFallBackToZero) {
    Input input;
    input.AddAxisDelta("Mouse X", 2.0f, 3);
    // Deltas add up where SetAxis would replace: 2.0 + 1.5 reads as 3.5.
    input.AddAxisDelta("Mouse X", 1.5f, 3);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.5f);
    // Nothing new is fed, so the delta falls back to zero by itself; a value given to SetAxis
    // would have stayed.
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST(InputSources, ButtonIsHeldWhileAnySourceHoldsIt) {
    Input input;
    input.SetButton("Sprint", true, 0);
    input.BeginFrame();
    // The press comes a frame after that of source 0, so that a Down worked out per source would
    // show up here.
    input.SetButton("Sprint", true, 1);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("Sprint"));
    EXPECT_FALSE(input.GetButtonDown("Sprint"));  // already held: no second press

    // Edges follow the merged state: with source 1 still holding, letting go of source 0 is no Up.
    input.SetButton("Sprint", false, 0);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("Sprint"));
    EXPECT_FALSE(input.GetButtonUp("Sprint"));

    // The last holder goes, and releasing a source makes an ordinary Up edge just as feeding false
    // does.
    input.ReleaseSource(1);
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("Sprint"));
    EXPECT_TRUE(input.GetButtonUp("Sprint"));
}

// --- Bindings -------------------------------------------------------------------------------

TEST(InputBindings, DefaultKeysDriveAxesAndButtonsAsTheirOwnSources) {
    Input input;
    input.MakeDefaultBindings();

    input.SetKey(Key::W, true);
    input.SetKey(Key::D, true);
    input.SetKey(Key::A, true);  // A and D cancel out
    input.SetKey(Key::LeftShift, true);
    // Fed under the joystick's source id, so it stands beside the value from the keys and isn't
    // overwritten by it.
    input.SetAxis("Vertical", 0.5f, VirtualJoystick::kDefaultSource);
    input.BeginFrame();
    // The keys' full push of 1.0 beats the joystick's 0.5 by magnitude.
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    // One press of the shift key drives both the bound button and the key's own state.
    EXPECT_TRUE(input.GetButtonDown("Sprint"));
    EXPECT_TRUE(input.GetKeyDown(Key::LeftShift));

    input.SetKey(Key::W, false);  // the joystick's push remains
    input.SetKey(Key::A, false);
    input.SetKey(Key::LeftShift, false);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.5f);
    // D has been down all along, so releasing A leaves its push of 1 and no new key event is
    // needed.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_TRUE(input.GetButtonUp("Sprint"));
    EXPECT_TRUE(input.GetKeyUp(Key::LeftShift));

    input.SetKey(Key::Space, true);
    input.SetKey(Key::E, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButtonDown("Fire1"));

    input.ClearBindings();  // releases what the bindings held
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("Jump"));
    // D is still held as well, but with its binding gone it no longer moves the axis.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.GetKey(Key::Space));  // the key itself is still down
}

TEST(InputBindings, BindingAHeldKeyTakesEffectAtOnce) {
    Input input;
    input.SetKey(Key::Q, true);
    // The first key pushes towards -1 and the second towards +1. Q went down before the binding
    // existed and sends no further event, so the binding has to look at the present key state.
    input.BindKeysToAxis(Key::Q, Key::R, "Turn");
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Turn"), -1.0f);
}

// --- Pointer --------------------------------------------------------------------------------

TEST(InputPointer, PositionAndDeltaPerFrame) {
    Input input;
    input.SetMousePosition({100, 50});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(100, 50));
    EXPECT_EQ(input.MouseDelta(), glm::vec2(0, 0));  // first known position: no movement

    input.SetMousePosition({110, 40});
    // Only the last position of the frame counts, measured from the one the previous frame showed:
    // (130, 45) - (100, 50) = (30, -5).
    input.SetMousePosition({130, 45});
    input.BeginFrame();
    EXPECT_EQ(input.MouseDelta(), glm::vec2(30, -5));
    // The position stays known, but a frame without a move must not repeat the old delta.
    input.BeginFrame();
    EXPECT_EQ(input.MouseDelta(), glm::vec2(0, 0));
}

// --- Touches --------------------------------------------------------------------------------

struct TouchStep {
    std::function<void(Input&)> feed;
    std::vector<Touch> expected;  // the frame's touches, in order
};

// Plays the steps on one Input, a frame per step, and compares the whole touch list each time, so
// the order of touches matters too.
void RunTouchSteps(const std::vector<TouchStep>& steps) {
    Input input;
    for (std::size_t f = 0; f < steps.size(); ++f) {
        steps[f].feed(input);
        input.BeginFrame();
        SCOPED_TRACE("frame " + std::to_string(f));
        // ASSERT and not EXPECT, since the loop below indexes the expected list by the real count.
        // It leaves only this helper, not the test that called it.
        ASSERT_EQ(input.TouchCount(), static_cast<int>(steps[f].expected.size()));
        for (int i = 0; i < input.TouchCount(); ++i) {
            const Touch& got = input.GetTouch(i);
            const Touch& want = steps[f].expected[i];
            EXPECT_EQ(got.fingerId, want.fingerId) << "touch " << i;
            EXPECT_EQ(got.phase, want.phase) << "touch " << i;
            EXPECT_EQ(got.position, want.position) << "touch " << i;
            EXPECT_EQ(got.deltaPosition, want.deltaPosition) << "touch " << i;
        }
    }
}

// For frames without events, which show what Input does by itself: turn a resting touch
// stationary, drop an ended one or bring out a waiting event.
const auto kNothing = [](Input&) {};

TEST(InputTouches, PhasesOverFramesEndedShownOnceThenRemoved) {
    using P = TouchPhase;
    RunTouchSteps({
        {[](Input& in) {
             in.TouchDown(7, {10, 10});
         },
         {{7, {10, 10}, {0, 0}, P::Began}}},
        {kNothing, {{7, {10, 10}, {0, 0}, P::Stationary}}},
        {[](Input& in) {
             in.TouchMove(7, {12, 10});
             // Moves within a frame fold together, and the delta runs from the last shown
             // position: (15, 14) - (10, 10) = (5, 4).
             in.TouchMove(7, {15, 14});
         },
         {{7, {15, 14}, {5, 4}, P::Moved}}},
        {[](Input& in) {
             // The new finger is listed after the one already down, and the older touch goes back
             // to a zero delta.
             in.TouchDown(8, {50, 60});
         },
         {{7, {15, 14}, {0, 0}, P::Stationary}, {8, {50, 60}, {0, 0}, P::Began}}},
        {[](Input& in) {
             // A move and the up after it share a frame: the Ended touch carries the final
             // position and a delta of (5, 0), so the last stretch of a drag isn't lost.
             in.TouchMove(7, {20, 14});
             in.TouchUp(7);
         },
         {{7, {20, 14}, {5, 0}, P::Ended}, {8, {50, 60}, {0, 0}, P::Stationary}}},
        {[](Input& in) { in.TouchCancel(8); }, {{8, {50, 60}, {0, 0}, P::Canceled}}},
        {kNothing, {}},
    });
}

TEST(InputTouches, FastEventsOfOneFingerSpreadOverFrames) {
    using P = TouchPhase;
    // A tap between two frames: Began, then Ended, then gone.
    RunTouchSteps({
        {[](Input& in) {
             in.TouchDown(1, {5, 5});
             // The up waits for the next frame, because a touch has to be seen as Began before it
             // can end.
             in.TouchUp(1);
         },
         {{1, {5, 5}, {0, 0}, P::Began}}},
        {kNothing, {{1, {5, 5}, {0, 0}, P::Ended}}},
        {kNothing, {}},
    });
    // Down and a drag between two frames: Began where it went down, the move next frame.
    RunTouchSteps({
        {[](Input& in) {
             in.TouchDown(1, {5, 5});
             // A move in the same frame as the down waits as well. Began reports (5, 5), and the
             // next frame gives the delta of (4, 0).
             in.TouchMove(1, {9, 5});
         },
         {{1, {5, 5}, {0, 0}, P::Began}}},
        {kNothing, {{1, {9, 5}, {4, 0}, P::Moved}}},
    });
    // Lifted and put down again, and a second down of a finger already down (lost up event):
    // the old touch ends before the new one begins.
    RunTouchSteps({
        {[](Input& in) {
             in.TouchDown(2, {1, 1});
         },
         {{2, {1, 1}, {0, 0}, P::Began}}},
        {[](Input& in) {
             in.TouchUp(2);
             // A finger has one touch per frame, so the new down waits while the old touch shows
             // Ended at (1, 1).
             in.TouchDown(2, {3, 3});
         },
         {{2, {1, 1}, {0, 0}, P::Ended}}},
        {[](Input& in) {
             // This frame shows the waiting down at (3, 3). As no up came for that touch, it is
             // then shown as Canceled, and only the frame after begins the touch at (4, 4).
             in.TouchDown(2, {4, 4});
         },
         {{2, {3, 3}, {0, 0}, P::Began}}},
        {kNothing, {{2, {3, 3}, {0, 0}, P::Canceled}}},
        {kNothing, {{2, {4, 4}, {0, 0}, P::Began}}},
    });
}

TEST(InputTouches, StrayEventsAreIgnoredAndBadIndexThrows) {
    Input input;
    // Finger 3 has no touch down, so none of these three events may create one.
    input.TouchMove(3, {1, 1});
    input.TouchUp(3);
    input.TouchCancel(3);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_THAT([&] { input.GetTouch(0); },
                ::testing::ThrowsMessage<std::out_of_range>(HasSubstr("index 0")));
}

// --- Errors and reset -----------------------------------------------------------------------

TEST(InputErrors, BadFeedsNameWhatAndWhere) {
    Input input;
    // The message is expected to name the call, the axis and the source, so that a bad value can
    // be traced to whoever fed it.
    EXPECT_THAT([&] { input.SetAxis("Horizontal", std::nanf("")); },
                ::testing::ThrowsMessage<std::invalid_argument>(
                    HasSubstr("SetAxis(\"Horizontal\", source 0)")));
    EXPECT_THAT([&] { input.SetButton("", true); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("empty button name")));
    EXPECT_THAT([&] { input.SetMouseButton(3, true); },
                ::testing::ThrowsMessage<std::out_of_range>(HasSubstr("button 3 outside 0..2")));
    // Key::Count is one past the last real key, so it is the smallest index that has to be
    // refused.
    EXPECT_THAT([&] { input.SetKey(Key::Count, true); },
                ::testing::ThrowsMessage<std::out_of_range>(HasSubstr("SetKey")));
    EXPECT_THAT(
        [&] {
            // Only y is infinite, which shows that the second coordinate is checked too.
            input.TouchDown(1, {0, INFINITY});
        },
        ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("finger 1")));
}

TEST(InputReset, ResetAllForgetsStateButKeepsBindings) {
    Input input;
    input.BindKeyToButton(Key::Space, "Jump");
    input.SetKey(Key::Space, true);
    input.SetAxis("Vertical", 1.0f);
    input.TouchDown(1, {1, 1});
    input.SetMouseButton(0, true);
    input.BeginFrame();
    // Called while the key, button, axis and touch are all active, so there is something of each
    // kind to forget.
    input.ResetAll();
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("Jump"));
    // A reset isn't a release: the state goes away with no Up edge, so nothing reacts as if the
    // player had let go.
    EXPECT_FALSE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(input.TouchCount(), 0);

    input.TouchUp(1);  // the up of a finger forgotten by the reset is harmless
    input.SetKey(Key::Space, true);
    input.BeginFrame();
    // Down shows again although Space was fed as pressed before the reset: the old hold is
    // forgotten, while the binding to Jump still works.
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputKeys, NamesMatchTheEnum) {
    EXPECT_EQ(KeyName(Key::A), "A");
    EXPECT_EQ(KeyName(Key::LeftShift), "LeftShift");
    EXPECT_EQ(KeyName(Key::F12), "F12");  // the last one: the table is not shifted
    EXPECT_EQ(KeyName(Key::Count), "?");
    // The round trip also proves the names distinct: if two keys shared one, at least one of them
    // would come back as the other.
    for (int i = 0; i < kKeyCount; ++i)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(i))), static_cast<Key>(i));
    // A name must match in full; the end of "LeftShift" alone isn't accepted.
    EXPECT_EQ(KeyFromName("Shift"), std::nullopt);
}

TEST(InputText, TypedTextLastsOneFrame) {
    Input input;
    input.TypeText("he");
    // Pieces typed within one frame are joined in the order they were fed.
    input.TypeText("llo");
    input.BeginFrame();
    EXPECT_EQ(input.TypedText(), "hello");
    input.BeginFrame();
    EXPECT_EQ(input.TypedText(), "");
}

// --- Virtual joystick -----------------------------------------------------------------------

TEST(VirtualJoystickTest, ClampsToTheDiskAndAppliesTheDeadZone) {
    struct Case {
        const char* what;
        glm::vec2 pointer;  // offset from the centre, pixels (radius 100, dead zone 0.2)
        glm::vec2 value;
    };
    const std::vector<Case> cases = {
        {"centre", {0, 0}, {0, 0}},
        {"inside the dead zone", {15, -10}, {0, 0}},
        {"on the dead zone's rim", {20, 0}, {0, 0}},
        {"half way past the dead zone", {0, 60}, {0, 0.5f}},
        {"on the rim", {-100, 0}, {-1, 0}},
        {"far outside clamps to the rim", {300, 400}, {0.6f, 0.8f}},
        {"diagonal inside", {30, 40}, {0.225f, 0.3f}},
    };
    const glm::vec2 centre{200, 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        VirtualJoystick stick(input, centre, 100.0f, 0.2f);
        stick.PointerDown(centre + c.pointer);
        input.BeginFrame();
        EXPECT_NEAR(input.GetAxis("Horizontal"), c.value.x, 1e-5f);
        EXPECT_NEAR(input.GetAxis("Vertical"), c.value.y, 1e-5f);
        EXPECT_NEAR(stick.Value().x, c.value.x, 1e-5f);
        // The knob is drawn inside the disk even when the pointer is far out; the small slack
        // covers float rounding.
        EXPECT_LE(glm::length(stick.KnobPosition() - centre), 100.0f + 1e-3f);
    }
}

TEST(VirtualJoystickTest, DragAndReleaseLeaveOtherSourcesAlone) {
    Input input;
    input.MakeDefaultBindings();
    // With no dead zone the value is simply the offset divided by the radius of 50.
    VirtualJoystick stick(input, {100, 100}, 50.0f, 0.0f);

    stick.PointerDrag({150, 100});  // no pointer down yet: ignored
    input.BeginFrame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);

    input.SetKey(Key::A, true);
    stick.PointerDown({100, 125});
    // The offset is taken from the centre, not from where the pointer went down, so (25, 0) / 50
    // gives 0.5 sideways and the earlier upward push is gone.
    stick.PointerDrag({125, 100});
    input.BeginFrame();
    EXPECT_TRUE(stick.Held());
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);  // the key pushes harder
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);

    input.SetKey(Key::A, false);
    input.BeginFrame();
    // The stick didn't move in this frame; its 0.5 had been held all the while behind the stronger
    // key.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f);

    input.SetKey(Key::W, true);
    // Letting go clears the joystick's source alone, so the push from W on the same Input goes on.
    stick.PointerUp();
    input.BeginFrame();
    EXPECT_FALSE(stick.Held());
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
}

TEST(VirtualJoystickTest, OnScreenButtonsUseTheJoysticksSource) {
    Input input;
    input.MakeDefaultBindings();
    VirtualJoystick stick(input);
    stick.PressButton("Sprint");
    stick.PressButton("Jump");
    // Sprint is now held by two sources, the on-screen button and the bound key, and Jump only by
    // the joystick.
    input.SetKey(Key::LeftShift, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("Sprint"));
    EXPECT_TRUE(input.GetButton("Jump"));

    stick.ReleaseButton("Sprint");  // the shift key still holds it
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("Sprint"));

    stick.PointerDown({0, 100});
    // Lets go of both the push and the buttons. It comes before BeginFrame, so the push from the
    // line above isn't seen by any frame.
    stick.ReleaseAll();
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    // ReleaseAll covers the joystick's own source, and the shift key still holds this button.
    EXPECT_TRUE(input.GetButton("Sprint"));
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST(VirtualJoystickTest, RejectsABadShape) {
    Input input;
    EXPECT_THAT(
        [&] {
            // Offsets are measured in parts of the radius, so a radius of 0 would leave nothing to
            // divide by.
            VirtualJoystick(input, {0, 0}, 0.0f);
        },
        ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("radius 0")));
    VirtualJoystick stick(input);
    // A dead zone of 1 would fill the whole disk and make the divisor of the rescaling, 1 minus
    // the dead zone, zero.
    EXPECT_THAT([&] { stick.SetDeadZone(1.0f); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("dead zone 1")));
}

}  // namespace
}  // namespace engine
