/*
 * Runs an AnimationController built from JSON text, steps the world, and checks the state it
 * reaches, the turn of a child object and the calls its events make on a probe. Parameters and
 * direct jumps set up what should happen, and the next Step carries it out, so the checks depend
 * on how much time has been stepped. The last test needs no world: it hands faulty JSON to the
 * loader and searches the reported errors for the expected text.
 */
#include <string>
#include <vector>

#include "anim_test_support.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;
using anim_test::AnimEventProbe;

ENGINE_REGISTER_COMPONENT(AnimEventProbe);

namespace {

// A door: closed until "open", swings its leaf open over 0.5 s, stays open until "open" is
// cleared; a "kick" from any state slams it; "count" 3 with "level" above 0.5 opens it at once.
const char* kDoor = R"({
  "kind": "animationController", "name": "Door",
  "parameters": [{"name": "open", "type": "bool"}, {"name": "kick", "type": "trigger"},
                 {"name": "count", "type": "int"}, {"name": "level", "type": "float"}],
  "defaultState": "Closed",
  "states": [
    {"name": "Closed", "length": 1, "loop": true,
     "tracks": [{"path": "Leaf", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "Opening", "length": 0.5,
     "tracks": [{"path": "Leaf", "property": "rotation",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}],
     "events": [{"time": 0.25, "method": "Hit", "argument": 2}]},
    {"name": "Open", "length": 1, "loop": true,
     "tracks": [{"path": "Leaf", "property": "rotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}]},
    {"name": "Slam", "length": 0.2}
  ],
  "transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "open", "mode": "if"}]},
    {"from": "Opening", "to": "Open", "exitTime": 1},
    {"from": "Open", "to": "Closed", "conditions": [{"parameter": "open", "mode": "ifNot"}]},
    {"from": "Any", "to": "Slam", "conditions": [{"parameter": "kick", "mode": "if"}]},
    {"from": "Slam", "to": "Closed", "exitTime": 1},
    {"from": "Closed", "to": "Open", "conditions": [{"parameter": "count", "mode": "equals", "threshold": 3},
                                                   {"parameter": "level", "mode": "greater", "threshold": 0.5}]}
  ]
})";

// A new fixture is built for each test, so parameters, state and recorded calls start afresh.
// Members are initialised in the order they are declared, and that order matters: leaf needs door
// as its parent, and both components are added to door. The probe sits on the same object as the
// controller, where the clip events find its methods.
class ControllerTest : public testing_support::WorldTest {
  protected:
    SceneObject& door = world.CreateObject("Door");
    SceneObject& leaf = world.CreateObject("Leaf", &door);
    AnimationController& anim = *door.AddComponent<AnimationController>();
    AnimEventProbe& probe = *door.AddComponent<AnimEventProbe>();

    ControllerTest() {
        anim.controller =
            anim_test::Parse<AnimationControllerAsset>(LoadAnimationController, "Door", kDoor);
    }
    // In degrees. Opening turns the leaf from 0 to 90, so 45 means half way through it.
    float LeafYaw() const { return leaf.GetTransform().LocalEulerAngles().y; }
};

TEST_F(ControllerTest, ABoolStartsAStateWhoseTrackTurnsAChildAndExitTimeMovesOn) {
    Step();
    EXPECT_EQ(anim.CurrentStateName(), "Closed");
    // The transition out of Closed has no exit time, so one Step is enough to enter Opening. A
    // further 0.25 s of its 0.5 s gives a normalized time of 0.5 and a yaw of 45.
    anim.SetBool("open", true);
    Step();
    EXPECT_TRUE(anim.IsInState("Opening"));
    StepFor(0.25);
    EXPECT_NEAR(LeafYaw(), 45.0f, 2.0f) << "the keyframe track moves the child transform";
    EXPECT_NEAR(anim.NormalizedTime(), 0.5f, 0.04f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit 2"})) << "the clip's event at 0.25 s";
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s length; an exit time of 1 means the end of the
    // state.
    StepFor(0.3);
    EXPECT_TRUE(anim.IsInState("Open")) << "left at its exit time";
    EXPECT_NEAR(LeafYaw(), 90.0f, 0.01f);
    anim.SetBool("open", false);
    Step();
    EXPECT_TRUE(anim.IsInState("Closed"));
    // Opening was entered once, so its event has run once; neither Open nor Closed has events.
    EXPECT_EQ(probe.calls.size(), 1u);
}

TEST_F(ControllerTest, ATriggerIsUsedUpByTheTransitionThatReadsIt) {
    Step();
    // The transition to Slam starts from "Any", so a trigger that stayed set would send the door
    // back to Slam as soon as it reached Closed.
    anim.SetTrigger("kick");
    Step();
    EXPECT_TRUE(anim.IsInState("Slam"));
    // Slam lasts 0.2 s and leaves at its end, so this lands about 0.05 s after the return to
    // Closed. The longer wait below gives a late second slam time to show.
    StepFor(0.25);
    EXPECT_TRUE(anim.IsInState("Closed")) << "the trigger was consumed: no second slam";
    StepFor(0.5);
    EXPECT_TRUE(anim.IsInState("Closed"));
}

TEST_F(ControllerTest, NumberConditionsNeedEveryConditionToHold) {
    Step();
    // This meets one of the two conditions. The extra steps show that the door waits for the
    // other, level above 0.5, which 0.7 then meets.
    anim.SetInteger("count", 3);
    Step(3);
    EXPECT_TRUE(anim.IsInState("Closed")) << "level is still 0";
    anim.SetFloat("level", 0.7f);
    // Exactly one Step: "open" is still false, so the transition from Open back to Closed already
    // holds and another Step could leave Open again.
    Step();
    EXPECT_TRUE(anim.IsInState("Open"));
    // Unlike a trigger, a number keeps its value after a transition has read it.
    EXPECT_EQ(anim.GetInteger("count"), 3);
    EXPECT_FLOAT_EQ(anim.GetFloat("level"), 0.7f);
}

TEST_F(ControllerTest, UnknownNamesDoNothingAndWrongTypesAreUnknown) {
    // None of these calls may change a parameter, and reading an unknown name or a wrong type
    // gives false or 0. Had one of them set "open", the five steps below would leave the door in
    // Opening, which lasts far longer than that.
    anim.SetBool("nope", true);
    anim.SetFloat("open", 1.0f);  // "open" is a bool
    anim.SetTrigger("open");
    EXPECT_FALSE(anim.GetBool("nope"));
    EXPECT_FALSE(anim.GetBool("open"));
    EXPECT_EQ(anim.GetInteger("level"), 0);
    EXPECT_TRUE(anim.HasParameter("open"));
    EXPECT_FALSE(anim.HasParameter("nope"));
    Step(5);
    EXPECT_TRUE(anim.IsInState("Closed"));
    anim.Play("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'Nowhere'"));
}

TEST_F(ControllerTest, SpeedScalesTimeAndZeroOrDisablingFreezesIt) {
    anim.SetBool("open", true);  // so that the door stays open once there
    anim.Play("Opening");
    // 0.125 s at double speed is 0.25 s of clip time, half of Opening, hence 45 degrees.
    anim.speed = 2.0f;
    StepFor(0.125);
    EXPECT_NEAR(LeafYaw(), 45.0f, 4.0f);
    anim.speed = 0.0f;
    // A full second is twice the length of Opening, so the state would have been left if time
    // still ran.
    StepFor(1.0);
    EXPECT_TRUE(anim.IsInState("Opening"));
    anim.speed = 1.0f;
    anim.SetEnabled(false);
    StepFor(1.0);
    EXPECT_TRUE(anim.IsInState("Opening")) << "a disabled controller holds its state";
    anim.SetEnabled(true);
    // About 0.25 s of clip time was done before the two pauses, and 0.3 s more passes the end at
    // 0.5 s. A state that restarted on enabling would still be in Opening here.
    StepFor(0.3);
    EXPECT_TRUE(anim.IsInState("Open"));
}

TEST_F(ControllerTest, PlayJumpsToAStateAndCrossFadeBlendsThePoses) {
    anim.SetBool("open", true);
    anim.Play("Open");
    Step();
    EXPECT_NEAR(LeafYaw(), 90.0f, 0.01f);
    // The second argument is a normalized start time: 0.5 is half of the state. One Step is 1/60
    // s, which in a 0.5 s state adds 1/30 to the normalized time.
    anim.Play("Opening", 0.5f);
    Step();
    EXPECT_NEAR(anim.NormalizedTime(), 0.5f + 1.0f / 30.0f, 1e-3f);
    anim.Play("Open");
    Step();
    // Cleared together with the fade, with no Step between: Open would otherwise take its own
    // transition to Closed, and a Closed state with "open" still true would move on to Opening.
    anim.SetBool("open", false);
    anim.CrossFade("Closed", 0.5f);
    // Half of the 0.5 fade, so the pose is 0.5 * 90 + 0.5 * 0 = 45 degrees. The next 0.3 s takes
    // it past the end of the fade.
    StepFor(0.25);
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_NEAR(LeafYaw(), 45.0f, 3.0f) << "half way between the two poses";
    StepFor(0.3);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_NEAR(LeafYaw(), 0.0f, 0.01f);
}

TEST_F(ControllerTest, LoopingStatesLeaveAtTheirExitFractionOfALaterLoop) {
    const char* json = R"({"parameters": [{"name": "go", "type": "bool"}],
      "states": [{"name": "Idle", "length": 1, "loop": true,
                  "events": [{"time": 0, "method": "Ping"}]},
                 {"name": "Next", "length": 1}],
      "transitions": [{"from": "Idle", "to": "Next", "exitTime": 0.5,
                       "conditions": [{"parameter": "go", "mode": "if"}]}]})";
    // Replaces the fixture's door controller before the first Step, so none of the door's states
    // has run.
    anim.controller =
        anim_test::Parse<AnimationControllerAsset>(LoadAnimationController, "L", json);
    StepFor(0.75);
    anim.SetBool("go", true);  // past 0.5 of the first loop: waits for the next one
    // Now at 1.25 s, a quarter into the second loop and short of the exit at 0.5. Ping has run at
    // 0 and at 1 s.
    StepFor(0.5);
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_EQ(probe.calls.size(), 2u) << "the event at 0 runs on entry and on each loop";
    // 1.55 s in all passes 1.5 s, the exit point of the second loop.
    StepFor(0.3);
    EXPECT_TRUE(anim.IsInState("Next"));
}

TEST(ControllerLoading, NamesWhatIsWrongAndWhere) {
    // The json must be well formed, since the parser throws on broken syntax before the loader
    // sees it. The message is a part of the expected error, not its whole text.
    struct Bad {
        const char* json;
        const char* message;
    };
    // Each case breaks one rule, and where the message holds a path, such as states[0].speed, the
    // path is checked too. The type names are listed with capitals in the error, though kDoor
    // loads with lower-case ones.
    const Bad cases[] = {
        {R"({"states": []})", "needs at least one state"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "a second state 'A'"},
        {R"({"states": [{"name": "A", "clip": "X", "length": 1}]})", "either 'clip' or"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed: expected a number"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
         "transitions[0].to: no state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "x", "mode": "if"}]}]})",
         "transitions[0].conditions[0].parameter: no parameter 'x'"},
        {R"({"parameters": [{"name": "n", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "n", "mode": "if"}]}]})",
         "'n' is a float parameter"},
        {R"({"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "n", "mode": "greater"}]}]})",
         "needs 'threshold'"},
        {R"({"parameters": [{"name": "n", "type": "number"}], "states": [{"name": "A"}]})",
         "parameters[0].type: expected one of Float, Int, Bool, Trigger"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "spin", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}]})",
         "states[0].tracks[0].property"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [
             {"time": 1, "value": [0, 0, 0]}, {"time": 0, "value": [1, 0, 0]}]}]}]})",
         "keys must be in increasing time"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state 'B'"},
        {R"({"states": [{"name": "A"}], "layers": 2})", "unknown key 'layers'"},
    };
    for (const Bad& b : cases) {
        const auto errors = anim_test::Errors(LoadAnimationController, b.json);
        // Stops the test here, because the failure message below reads errors.front(), which needs
        // at least one error.
        ASSERT_FALSE(errors.empty()) << b.json;
        bool found = false;
        // Any of the errors may match, so a case still passes if the loader reports more than one
        // thing.
        for (const auto& e : errors)
            found |= e.find(b.message) != std::string::npos;
        EXPECT_TRUE(found) << "wanted '" << b.message << "', got '" << errors.front() << "'";
    }
}

}  // namespace
