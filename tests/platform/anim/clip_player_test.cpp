/*
 * Plays generated clips on one body through a ClipPlayer and checks its height, which clips are
 * playing and the calls their events make. Each clip moves or holds the body at its own height, so
 * the height after a step shows how the playing clips are mixed.
 */
#include <string>
#include <vector>

#include "anim_test_support.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;
using anim_test::AnimEventProbe;

namespace {

class ClipPlayerTest : public testing_support::WorldTest {
  protected:
    SceneObject& body = world.CreateObject("Body");
    ClipPlayer& player = *body.AddComponent<ClipPlayer>();
    AnimEventProbe& probe = *body.AddComponent<AnimEventProbe>();

    // A clip that holds the body at height `y` (looping), or moves it from 0 to `y` once.
    Asset<AnimationClip> Clip(const std::string& name, float y, bool loop, float length = 1.0f) {
        // A looping clip has the same height in both keys and so holds still; a clip that does not
        // loop starts at 0. With y = 2 and length 1, "rise" goes from 0 to 2 and says its name at
        // 0.5 s. The name goes into the JSON as it is, so it must not hold quotes or backslashes.
        const std::string json =
            R"({"name": ")" + name + R"(", "loop": )" + (loop ? "true" : "false") +
            R"(, "length": )" + std::to_string(length) +
            R"(, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, )" +
            (loop ? std::to_string(y) : "0") + R"(, 0]}, {"time": )" + std::to_string(length) +
            R"(, "value": [0, )" + std::to_string(y) +
            R"(, 0]}]}], "events": [{"time": 0.5, "method": "Say", "argument": ")" + name +
            R"("}]})";
        return anim_test::Parse<AnimationClip>(LoadAnimationClip, name, json.c_str());
    }
    float Height() const { return body.GetTransform().LocalPosition().y; }
};

TEST_F(ClipPlayerTest, PlaysTheDefaultClipOnEnableAndStopsAClipThatDoesNotLoop) {
    player.clip = Clip("rise", 2.0f, false);
    // The player was added before it had a clip, so it is switched off and on to be enabled again
    // with one.
    player.SetEnabled(false);
    player.SetEnabled(true);  // play automatically
    EXPECT_TRUE(player.IsPlaying("rise"));
    StepFor(0.5);
    EXPECT_NEAR(Height(), 1.0f, 0.01f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Say rise"}));
    // 1.1 s in all, past the 1 s length.
    StepFor(0.6);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(Height(), 2.0f, 1e-4f) << "the last pose stays";
}

TEST_F(ClipPlayerTest, CrossFadeMixesTwoClipsByNameAndEachClipHasItsSpeed) {
    player.clips = {Clip("idle", 0.0f, true), Clip("walk", 1.0f, true), Clip("run", 3.0f, true)};
    EXPECT_TRUE(player.Play("idle"));
    Step();
    EXPECT_TRUE(player.CrossFade("walk", 0.5f));
    // Half of the 0.5 s fade: idle at 0 and walk at 1 with equal weights give 0.5.
    StepFor(0.25);
    EXPECT_TRUE(player.IsPlaying("idle")) << "the old clip fades out over the fade";
    EXPECT_NEAR(player.Weight("walk"), 0.5f, 0.02f);
    EXPECT_NEAR(Height(), 0.5f, 0.02f);
    StepFor(0.3);
    EXPECT_FALSE(player.IsPlaying("idle"));
    EXPECT_NEAR(Height(), 1.0f, 1e-4f);

    // The same calls every frame (as a character's animation code makes) settle on the last.
    for (int i = 0; i < 40; ++i) {
        // Run is asked for first and walk last in every frame, so walk must win. Forty steps last
        // longer than the 0.2 s fade, which leaves time for run to fade out.
        player.CrossFade("run", 0.2f);
        player.CrossFade("walk", 0.2f);
        Step();
    }
    EXPECT_TRUE(player.IsPlaying("walk"));
    EXPECT_FALSE(player.IsPlaying("run"));

    player.SetSpeed("walk", 2.0f);
    // Walk has been playing for a while, so only the gain is compared: 0.25 s at speed 2 is 0.5 s.
    const float before = player.Time("walk");
    StepFor(0.25);
    EXPECT_NEAR(player.Time("walk") - before, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(player.Speed("walk"), 2.0f);
}

TEST_F(ClipPlayerTest, AnUnknownClipNameDoesNothing) {
    player.clips = {Clip("idle", 0.0f, true)};
    player.Play("idle");
    // A failed call returns false and leaves the playing clip alone, which the check on idle
    // confirms.
    EXPECT_FALSE(player.Play("dance"));
    EXPECT_FALSE(player.CrossFade("dance"));
    EXPECT_TRUE(player.IsPlaying("idle"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip 'dance'"));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
