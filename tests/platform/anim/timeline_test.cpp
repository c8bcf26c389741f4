/*
 * Runs timelines in simulated frames and checks their effect on a small object hierarchy: objects
 * switched, controller parameters set, methods called, a position animated. The fixture builds a
 * director with three children and parses one cutscene; Player() attaches a player to the
 * director, and the tests then advance time with StepFor and read the objects, the probe's calls
 * and the trace of stopped notifications. The last test needs no world: it feeds faulty JSON to
 * the loader and looks for the message.
 */
#include <string>
#include <vector>

#include "anim_test_support.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;
using anim_test::AnimEventProbe;

namespace {

// A two-second cutscene: camera 1 for the first second, camera 2 for the second; the dad sits
// at 0.5 s; the director is pinged at 1.5 s; camera 2 slides 4 units along x from 1 s.
const char* kCutscene = R"({
  "kind": "timeline", "name": "Intro",
  "activation": [{"path": "Cam1", "active": [[0, 1]]},
                 {"path": "Cam2", "active": [[1, 2]], "after": "inactive"}],
  "parameters": [{"path": "Dad", "parameter": "sit", "keys": [{"time": 0.5, "value": true}]},
                 {"path": "Dad", "parameter": "wave", "keys": [{"time": 0.5}]},
                 {"path": "Dad", "parameter": "mood", "keys": [{"time": 0.5, "value": 2}]}],
  "events": [{"time": 1.5, "component": "AnimEventProbe", "method": "Hit", "argument": 7},
             {"time": 0, "method": "Ping"}],
  "animations": [{"path": "Cam2", "start": 1, "clip": {"length": 1, "tracks": [
      {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]}}]
})";

const char* kDad =
    R"({"parameters": [{"name": "sit", "type": "bool"}, {"name": "wave", "type": "trigger"},
  {"name": "mood", "type": "int"}], "states": [{"name": "Idle"}]})";

class TimelineTest : public testing_support::WorldTest {
  protected:
    // Must stay ahead of the three children: members are initialised in declaration order, and
    // each child takes the director as its parent. The timeline's paths, such as Cam1, are found
    // below this object.
    SceneObject& director = world.CreateObject("Director");
    SceneObject& cam1 = world.CreateObject("Cam1", &director);
    SceneObject& cam2 = world.CreateObject("Cam2", &director);
    SceneObject& dad = world.CreateObject("Dad", &director);
    // The timelines' events name no path, so the probe sits on the object that also gets the
    // player.
    AnimEventProbe& probe = *director.AddComponent<AnimEventProbe>();
    AnimationController& dadAnim = *dad.AddComponent<AnimationController>();
    Asset<TimelineAsset> intro = anim_test::Parse<TimelineAsset>(LoadTimeline, "Intro", kCutscene);
    std::vector<std::string> trace;

    TimelineTest() {
        dadAnim.controller =
            anim_test::Parse<AnimationControllerAsset>(LoadAnimationController, "Dad", kDad);
        cam1.SetActive(false);
        cam2.SetActive(false);
    }
    // The director is inactive while the component is added and filled in, so the activation at
    // the end finds the timeline, the flag and the listener in place. Setting playOnAwake after
    // that activation would be too late for it.
    TimelinePlayer& Player(bool playOnAwake) {
        director.SetActive(false);
        auto* p = director.AddComponent<TimelinePlayer>();
        p->timeline = intro;
        p->playOnAwake = playOnAwake;
        p->stopped.AddListener([this] { trace.push_back("stopped"); });
        director.SetActive(true);
        return *p;
    }
};

TEST_F(TimelineTest, PlaysOnActivationSwitchingObjectsSettingParametersAndCallingEvents) {
    // No frame has been stepped when the checks below run: time 0 lies in Cam1's range [0, 1] but
    // not in Cam2's [1, 2], and the event at time 0 has already been called.
    TimelinePlayer& player = Player(true);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Duration(), 2.0);
    EXPECT_TRUE(cam1.ActiveSelf()) << "evaluated at time 0 when it starts";
    EXPECT_FALSE(cam2.ActiveSelf());
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping"}));
    StepFor(0.6);
    EXPECT_TRUE(dadAnim.GetBool("sit"));
    EXPECT_EQ(dadAnim.GetInteger("mood"), 2);
    StepFor(0.6);  // 1.2 s
    EXPECT_FALSE(cam1.ActiveSelf());
    EXPECT_TRUE(cam2.ActiveSelf());
    // The clip starts at 1 s, so at 1.2 s it is 0.2 s in: a fifth of the way from 0 to 4 is 0.8.
    EXPECT_NEAR(cam2.GetTransform().LocalPosition().x, 0.8f, 0.05f) << "the animation track";
    StepFor(0.4);  // 1.6 s
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping", "Hit 7"}));
    EXPECT_NEAR(player.Time(), 1.6, 0.02);
    EXPECT_TRUE(trace.empty());
}

TEST_F(TimelineTest, TheEndStopsItRevertsObjectsAndRaisesStoppedOnce) {
    SceneObject& ui = world.CreateObject("UI");
    AnimEventProbe& uiProbe = *ui.AddComponent<AnimEventProbe>();
    TimelinePlayer& player = Player(false);
    // An authored call names its component and method as text, unlike the C++ listener that fills
    // the trace; one stop has to run both.
    player.stopped.calls.push_back(EventCall{Ref<SceneObject>(&ui), "AnimEventProbe", "Ping", {}});
    EXPECT_FALSE(player.IsPlaying()) << "play on activation was off";
    player.Play();
    player.Play();  // playing already: no restart
    StepFor(1.9);
    EXPECT_TRUE(trace.empty());
    // This makes 2.1 s, past the duration of 2 s. The cutscene sets no wrap mode, so reaching the
    // end stops the player.
    StepFor(0.2);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(trace, (std::vector<std::string>{"stopped"}));
    EXPECT_EQ(uiProbe.calls, (std::vector<std::string>{"Ping"})) << "the authored stopped call";
    EXPECT_FALSE(cam1.ActiveSelf()) << "reverted to how it was before";
    EXPECT_FALSE(cam2.ActiveSelf()) << "set inactive after playback";
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    StepFor(0.5);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(TimelineTest, StopRaisesStoppedAndDeactivationStopsQuietly) {
    TimelinePlayer& player = Player(true);
    StepFor(0.3);
    // No frame follows before the checks, so the notification and the switching off of Cam1,
    // active at 0.3 s, must both happen inside the call.
    player.Stop();
    EXPECT_EQ(trace, (std::vector<std::string>{"stopped"}));
    EXPECT_FALSE(cam1.ActiveSelf());
    player.Stop();
    EXPECT_EQ(trace.size(), 1u) << "stopping a stopped player does nothing";

    director.SetActive(false);
    director.SetActive(true);  // plays again on activation
    EXPECT_TRUE(player.IsPlaying());
    StepFor(0.3);
    // Here the player is running when its object goes inactive, so it does stop, but the trace
    // keeps the single entry from the earlier Stop().
    director.SetActive(false);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(trace.size(), 1u) << "no notification while its objects are being switched off";
    director.SetActive(true);
    EXPECT_DOUBLE_EQ(player.Time(), 0.0) << "it starts again from the beginning";
}

TEST_F(TimelineTest, LoopAndHoldWrapModes) {
    const char* looping =
        R"({"duration": 1, "wrap": "loop", "events": [{"time": 0.5, "method": "Ping"}]})";
    const char* holding =
        R"({"duration": 1, "wrap": "hold", "events": [{"time": 1, "method": "Ping"}]})";
    TimelinePlayer& player = Player(false);
    player.timeline = anim_test::Parse<TimelineAsset>(LoadTimeline, "L", looping);
    player.Play();
    StepFor(2.6);
    // In 2.6 s of a one-second loop the event at 0.5 s is passed at 0.5, 1.5 and 2.5 s.
    EXPECT_EQ(probe.calls.size(), 3u);
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    probe.calls.clear();
    player.timeline = anim_test::Parse<TimelineAsset>(LoadTimeline, "H", holding);
    player.Play();
    StepFor(3.0);
    EXPECT_TRUE(player.IsPlaying()) << "hold stays at the end";
    EXPECT_DOUBLE_EQ(player.Time(), 1.0);
    // The event lies exactly on the end. It is called on arrival and not again during the two
    // seconds the player then stays there.
    EXPECT_EQ(probe.calls.size(), 1u);
}

TEST(TimelineLoading, NamesWhatIsWrongAndWhere) {
    struct Bad {
        const char* json;
        const char* message;
    };
    const Bad cases[] = {
        {R"({"activation": [{"path": "A"}]})", "activation[0]: needs 'active'"},
        {R"({"activation": [{"path": "A", "active": [[2, 1]]}]})", "activation[0].active[0]"},
        {R"({"activation": [{"path": "A", "active": [[0, 1]], "after": "vanish"}]})",
         "activation[0].after"},
        {R"({"parameters": [{"path": "A", "keys": []}]})", "needs 'parameter'"},
        {R"({"parameters": [{"parameter": "p", "keys": [{"time": 1, "value": "yes"}]}]})",
         "parameters[0].keys[0].value"},
        {R"({"events": [{"time": -1, "method": "M"}]})", "events[0].time: must be 0 or more"},
        {R"({"events": [{"time": 1}]})", "events[0]: needs 'method'"},
        {R"({"animations": [{"path": "A"}]})", "needs 'clip'"},
        {R"({"wrap": "bounce"})", "wrap: expected one of None, Hold, Loop"},
        {R"({"tracks": []})", "unknown key 'tracks'"},
    };
    for (const Bad& b : cases) {
        const auto errors = anim_test::Errors(LoadTimeline, b.json);
        ASSERT_FALSE(errors.empty()) << b.json;
        bool found = false;
        // A fragment may turn up in any of the errors, so a case passes even if the loader reports
        // more than one or words the rest differently.
        for (const auto& e : errors)
            found |= e.find(b.message) != std::string::npos;
        EXPECT_TRUE(found) << "wanted '" << b.message << "', got '" << errors.front() << "'";
    }
    const auto ok = anim_test::Errors(LoadTimeline, R"({"events": [{"time": 3, "method": "M"}]})");
    EXPECT_TRUE(ok.empty());
}

}  // namespace
