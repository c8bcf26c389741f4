// The ambience sound that replays its clip for ever with a random pause between plays.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/audio/loop_sound_with_delay.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

namespace {

using game::LoopSoundWithDelay;

class LoopSoundTest : public testing_support::WorldTest {
  protected:
    // Without `withClip` the clip is still registered as an asset, but the component's soundClip
    // stays unset.
    LoopSoundWithDelay& MakeAmbience(bool withClip) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "Birds";
        clip->length = 4.0f;
        world.Get<engine::Assets>().Add<engine::AudioClip>("Birds", clip);
        engine::SceneObject& o = world.CreateObject("Garden");
        // Otherwise the source could start by itself and be mistaken for a play by the component.
        o.AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* loop = o.AddComponent<LoopSoundWithDelay>();
        if (withClip)
            loop->soundClip = world.Get<engine::Assets>().Find<engine::AudioClip>("Birds");
        return *loop;
    }
};

TEST_F(LoopSoundTest, AFourSecondClipReplaysEverySixToSevenSecondsOfGameTime) {
    MakeAmbience(true);
    engine::Audio& audio = world.Get<engine::Audio>();
    std::vector<double> starts;
    size_t seen = 0;
    while (world.GetTime().time < 60.0) {
        Step();
        // The count is polled once a frame, so a start is known only to within a frame. That is
        // why the upper limit below allows one kFrame more.
        if (audio.CountPlayed("Birds") != seen) {
            seen = audio.CountPlayed("Birds");
            starts.push_back(world.GetTime().time);
        }
    }
    // Even with the longest gap of 7 s, eight starts fit: 8 x 7 = 56, under 60.
    ASSERT_GE(starts.size(), 8u);
    bool varied = false;
    for (size_t i = 1; i < starts.size(); ++i) {
        const double gap = starts[i] - starts[i - 1];
        // The gap runs from start to start: 4 s of clip plus a pause of 2 to 3 s.
        EXPECT_GE(gap, 6.0 - 1e-6) << "play " << i;
        EXPECT_LE(gap, 7.0 + kFrame + 1e-6) << "play " << i;
        // Two gaps are needed to compare, hence i > 1. The 0.05 s margin keeps frame rounding from
        // passing as variation.
        if (i > 1 && std::abs(gap - (starts[i - 1] - starts[i - 2])) > 0.05) varied = true;
    }
    EXPECT_TRUE(varied) << "the pause is drawn anew for every play";

    // The pauses are game time: paused, it stays silent.
    world.GetTime().timeScale = 0.0f;
    // Twenty seconds is more than two of the longest gaps, so the silence cannot be just an
    // ordinary pause.
    StepFor(20.0);
    EXPECT_EQ(audio.CountPlayed("Birds"), seen);
}

TEST_F(LoopSoundTest, WithoutAClipItWarnsAndStaysSilent) {
    MakeAmbience(false);
    // Longer than the longest gap between plays, so a play would have shown up.
    StepFor(10.0);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "No AudioClip assigned to RandomLoopSound!"));
    EXPECT_TRUE(world.Get<engine::Audio>().Played().empty());
}

}  // namespace
