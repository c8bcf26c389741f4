#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

Asset<AudioClip> MakeClip(const std::string& name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return Asset<AudioClip>(name, c);
}

class AudioTest : public testing_support::WorldTest {
  protected:
    Audio& audio = world.Get<Audio>();
    SilentAudioBackend& backend = static_cast<SilentAudioBackend&>(audio.Backend());
    SceneObject& speaker = world.CreateObject("Speaker");
    Asset<AudioClip> click = MakeClip("Click", 0.25f);
    Asset<AudioClip> song = MakeClip("Song", 1.0f);

    AudioSource& Source(bool playOnAwake = false) {
        auto* s = speaker.AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        return *s;
    }
};

TEST_F(AudioTest, AOneShotPlaysAtTheSourceVolumeTimesItsScaleBesideTheMainClip) {
    AudioSource& source = Source();
    source.volume = 0.8f;
    source.clip = song;
    source.loop = true;
    source.Play();
    source.PlayOneShot(click, 0.5f);
    const PlayedSound* last = audio.LastPlayed();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->clip, "Click");
    EXPECT_FLOAT_EQ(last->volume, 0.4f);
    EXPECT_TRUE(last->oneShot);
    EXPECT_EQ(last->source, "/Speaker");
    EXPECT_EQ(source.ActiveVoices(), 2);
    StepFor(0.3);
    EXPECT_EQ(source.ActiveVoices(), 1) << "the one-shot has played out";
    EXPECT_TRUE(source.IsPlaying()) << "the looping main clip plays on";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend.ActiveVoices(), 0u);
}

TEST_F(AudioTest, AClipEndsAfterItsLengthOverPitchInRealTime) {
    AudioSource& source = Source();
    source.clip = song;
    source.pitch = 2.0f;
    world.GetTime().timeScale = 0.0f;  // a paused game still hears its sounds end
    source.Play();
    StepFor(0.45);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.9f, 0.02f);
    StepFor(0.1);
    EXPECT_FALSE(source.IsPlaying());

    source.pitch = 0.5f;
    source.Play();
    StepFor(1.0);
    source.pitch = 1.0f;  // reaches the voice next frame: 0.5 s of clip left at full speed
    StepFor(0.45);
    EXPECT_TRUE(source.IsPlaying());
    StepFor(0.1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, VolumeAndMuteChangesReachThePlayingVoice) {
    AudioSource& source = Source();
    source.clip = song;
    source.loop = true;
    source.Play();
    source.volume = 0.3f;
    Step();
    EXPECT_FLOAT_EQ(backend.HeardVolume(source.MainVoice()), 0.3f);
    source.mute = true;
    Step();
    EXPECT_FLOAT_EQ(backend.HeardVolume(source.MainVoice()), 0.0f);
    audio.SetMasterVolume(0.5f);
    source.mute = false;
    Step();
    EXPECT_FLOAT_EQ(backend.HeardVolume(source.MainVoice()), 0.15f);
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEachEnableAndADisabledSourceIsSilent) {
    AudioSource& source = *speaker.AddComponent<AudioSource>();  // play on awake by default
    source.clip = song;
    source.loop = true;
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling stops it";
    const size_t played = audio.Played().size();
    source.PlayOneShot(click);
    source.Play();
    EXPECT_EQ(audio.Played().size(), played) << "a disabled source plays nothing";
    EXPECT_EQ(backend.ActiveVoices(), 0u);
    source.SetEnabled(true);
    speaker.SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "deactivating the object stops it too";
    speaker.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());

    SceneObject& copy = world.Clone(speaker);
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip.Name(), "Song");
    EXPECT_TRUE(copied->IsPlaying()) << "the clone plays on awake like any source";
    EXPECT_NE(copied->MainVoice(), source.MainVoice()) << "a clone has voices of its own";
    EXPECT_EQ(audio.CountPlayed("Song"), 4u);
}

class AudioClipLoading : public ::testing::Test {
  protected:
    std::vector<std::string> errors;
    std::shared_ptr<AudioClip> Load(const char* json) {
        errors.clear();
        return LoadAudioClip(nlohmann::json::parse(json),
                             [&](std::string e) { errors.push_back(std::move(e)); });
    }
};

TEST_F(AudioClipLoading, ReadsLengthAndFileAndNamesWhatIsWrong) {
    auto clip = Load(R"({"kind": "audioClip", "name": "Click", "length": 0.25})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Click");
    EXPECT_FLOAT_EQ(clip->length, 0.25f);

    struct Bad {
        const char* json;
        const char* message;
    };
    const Bad bad[] = {
        {R"({"name": "A"})", "needs a 'length'"},
        {R"({"name": "A", "length": -1})", "'length' must be"},
        {R"({"name": "A", "length": "long"})", "'length' must be"},
        {R"({"name": "A", "length": 1, "volume": 2})", "unknown key 'volume'"},
        {R"({"name": "A", "file": "missing.wav"})", "missing.wav"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(Load(b.json)) << b.json;
        ASSERT_EQ(errors.size(), 1u) << b.json;
        EXPECT_NE(errors[0].find(b.message), std::string::npos) << errors[0];
    }
}

TEST_F(AudioClipLoading, TakesTheLengthFromAWavFile) {
    // 0.5 s of 16-bit stereo at 8000 Hz, with an extra chunk before the samples.
    const uint32_t rate = 8000, channels = 2, bytes = rate * channels * 2 / 2;
    std::vector<uint8_t> wav;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        wav.push_back(uint8_t(v));
        wav.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    put32(4 + 8 + 16 + 8 + 3 + 1 + 8 + bytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * channels * 2);
    put16(channels * 2);
    put16(16);
    tag("LIST");
    put32(3);
    wav.insert(wav.end(), {'a', 'b', 'c', 0});  // odd size, padded
    tag("data");
    put32(bytes);
    wav.resize(wav.size() + bytes);

    const auto path = std::filesystem::temp_directory_path() / "hearthwick_audio_test.wav";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), wav.size());
    const std::string json = R"({"name": "Beep", "file": ")" + path.generic_string() + R"("})";
    auto clip = Load(json.c_str());
    std::filesystem::remove(path);
    ASSERT_TRUE(clip) << (errors.empty() ? "" : errors[0]);
    EXPECT_NEAR(clip->length, 0.5f, 1e-6f);

    std::string why;
    const uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a'};
    EXPECT_FALSE(ParseWavHeader(junk, sizeof junk, why));
    EXPECT_FALSE(ParseWavHeader(wav.data(), 20, why)) << "a cut header";
}

}  // namespace
