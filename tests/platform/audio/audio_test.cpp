/*
 * Checks how an AudioSource plays its clips and how clips are loaded from JSON and WAV files. The
 * playback tests step simulated frames and compare the source's state with the sounds recorded by
 * the Audio service and the voices and volumes held by the backend. The loading tests write real
 * files into a temporary folder, with WAV bytes built by Wav(), and call the loader directly,
 * collecting its messages.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

// Built in memory without a file, so the given length is what decides when a voice of this clip
// ends.
Asset<AudioClip> MakeClip(const std::string& name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return Asset<AudioClip>(name, c);
}

class AudioTest : public testing_support::WorldTest {
  protected:
    Audio& audio = world.Get<Audio>();
    // The static_cast is not checked at run time: it needs the fixture's World to be created with
    // a SilentAudioBackend.
    SilentAudioBackend& backend = static_cast<SilentAudioBackend&>(audio.Backend());
    SceneObject& speaker = world.CreateObject("Speaker");
    Asset<AudioClip> click = MakeClip("Click", 0.25f);
    Asset<AudioClip> song = MakeClip("Song", 1.0f);

    // Play on awake is switched off unless asked for, since the component has it on by default and
    // most tests here start the sound themselves.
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
    // The source volume of 0.8 times the scale of 0.5.
    EXPECT_FLOAT_EQ(last->volume, 0.4f);
    EXPECT_TRUE(last->oneShot);
    EXPECT_EQ(last->source, "/Speaker");
    EXPECT_EQ(source.ActiveVoices(), 2);
    // Longer than the 0.25 s click, so one of the two voices has ended.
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
    // At pitch 2 the one-second song lasts 0.5 s, and after 0.45 s it has reached 0.9 s of the
    // clip. The next 0.1 s takes it past the end, although the time scale is zero.
    StepFor(0.45);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.9f, 0.02f);
    StepFor(0.1);
    EXPECT_FALSE(source.IsPlaying());

    source.pitch = 0.5f;
    source.Play();
    StepFor(1.0);
    source.pitch = 1.0f;  // reaches the voice next frame: 0.5 s of clip left at full speed
    // Now 1.45 s after Play(), just short of the 1.5 s that both pitches add up to. Had the voice
    // kept pitch 0.5 it would last 2 s, and the final check would fail.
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
    // Volume and mute are plain fields; a frame has to pass before the voice takes over their new
    // values.
    Step();
    EXPECT_FLOAT_EQ(backend.HeardVolume(source.MainVoice()), 0.3f);
    source.mute = true;
    Step();
    EXPECT_FLOAT_EQ(backend.HeardVolume(source.MainVoice()), 0.0f);
    audio.SetMasterVolume(0.5f);
    source.mute = false;
    Step();
    // Unmuting brings back the source's 0.3, which the master volume of 0.5 halves.
    EXPECT_FLOAT_EQ(backend.HeardVolume(source.MainVoice()), 0.15f);
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEachEnableAndADisabledSourceIsSilent) {
    AudioSource& source = *speaker.AddComponent<AudioSource>();  // play on awake by default
    source.clip = song;
    source.loop = true;
    // The source had no clip when it was added, so it is switched off and on again to get an
    // enable with the song in place.
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling stops it";
    // The record counts sounds started, so an unchanged size proves that neither call below got
    // through.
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
    // The two enables, the reactivation of the speaker and the clone make four; the Play() on the
    // disabled source left no record.
    EXPECT_EQ(audio.CountPlayed("Song"), 4u);
}

// 16-bit PCM: `seconds` of silence, with an odd-sized chunk before the samples.
std::vector<uint8_t> Wav(uint32_t rate, uint32_t channels, double seconds) {
    // Two bytes per sample: 8000 Hz, 2 channels and 0.5 s give 16000 bytes.
    const auto bytes = static_cast<uint32_t>(rate * channels * 2 * seconds);
    std::vector<uint8_t> wav;
    // RIFF numbers are little-endian, so the lowest byte goes first whatever the host's byte
    // order.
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
    // The RIFF size counts all that follows it: the WAVE tag, the fmt header and its 16 bytes, the
    // LIST header with 3 bytes and 1 of padding, the data header and the samples. A chunk added
    // below must be added here too.
    put32(4 + 8 + 16 + 8 + 3 + 1 + 8 + bytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(uint16_t(channels));
    put32(rate);
    put32(rate * channels * 2);
    put16(uint16_t(channels * 2));
    put16(16);
    tag("LIST");
    // The stated size leaves out the padding byte. A reader that steps on by 3 instead of 4 misses
    // the data tag by one byte.
    put32(3);
    wav.insert(wav.end(), {'a', 'b', 'c', 0});  // odd size, padded
    tag("data");
    put32(bytes);
    wav.resize(wav.size() + bytes);
    return wav;
}

// A content folder of its own (never the working directory), with sound files in audio/ and a
// WAV file beside the folder.
class AudioClipLoading : public ::testing::Test {
  protected:
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hearthwick-audio-" + std::to_string(::getpid()));
    std::filesystem::path content = root / "content";
    std::vector<std::string> errors;

    AudioClipLoading() {
        std::filesystem::remove_all(root);
        // Creates audio/, which the writes below need, and in it a directory that merely has the
        // name of a sound file.
        std::filesystem::create_directories(content / "audio" / "folder.wav");
        Write(content / "audio" / "beep.wav", Wav(8000, 2, 0.5));
        Write(root / "outside.wav", Wav(8000, 1, 1.0));
        std::ofstream(content / "audio" / "text.wav") << "not a sound";
        // The link lies inside the content folder but its target does not, so a check of the
        // path's text alone would let it pass.
        std::filesystem::create_symlink(root / "outside.wav", content / "audio" / "away.wav");
        ::mkfifo((content / "audio" / "pipe.wav").c_str(), 0600);
    }
    ~AudioClipLoading() override { std::filesystem::remove_all(root); }

    static void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Clears the errors first, so they belong to the latest call. Leaving out the folder stands
    // for a loader that was given none.
    std::shared_ptr<AudioClip> Load(const std::string& json,
                                    const std::filesystem::path& dir = {}) {
        errors.clear();
        return LoadAudioClip(nlohmann::json::parse(json), dir,
                             [&](std::string e) { errors.push_back(std::move(e)); });
    }
};

TEST_F(AudioClipLoading, ReadsLengthAndFileAndNamesWhatIsWrong) {
    auto clip = Load(R"({"kind": "audioClip", "name": "Click", "length": 0.25})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Click");
    EXPECT_FLOAT_EQ(clip->length, 0.25f);

    struct Bad {
        std::string json;
        const char* message;
    };
    // Every file is checked, also when the length is given: the mixer opens it later.
    const std::string abs = (root / "outside.wav").string();
    // The pipe has no writer, so opening it for reading would block; its type has to be checked
    // before it is opened.
    const Bad bad[] = {
        {R"({"name": "A"})", "needs a 'length'"},
        {R"({"name": "A", "length": -1})", "'length' must be"},
        {R"({"name": "A", "length": "long"})", "'length' must be"},
        {R"({"name": "A", "length": 1, "volume": 2})", "unknown key 'volume'"},
        {R"({"name": "A", "file": "missing.wav"})", "'missing.wav' does not exist"},
        {R"({"name": "A", "length": 1, "file": "audio/pipe.wav"})", "not a regular file"},
        {R"({"name": "A", "length": 1, "file": "audio/folder.wav"})", "a folder, not a file"},
        {R"({"name": "A", "length": 1, "file": "audio/text.wav"})", "not a RIFF/WAVE file"},
        {R"({"name": "A", "length": 1, "file": "../outside.wav"})", "leads out of the folder"},
        {R"({"name": "A", "length": 1, "file": "audio/away.wav"})", "leads out of the folder"},
        {R"({"name": "A", "length": 1, "file": ")" + abs + R"("})", "is an absolute path"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(Load(b.json, content)) << b.json;
        // Exactly one message per fault; it is an ASSERT because the next line reads the first
        // element.
        ASSERT_EQ(errors.size(), 1u) << b.json;
        EXPECT_NE(errors[0].find(b.message), std::string::npos) << errors[0];
    }
    // The same file loads in the next test, where the folder is passed.
    EXPECT_FALSE(Load(R"({"name": "A", "length": 1, "file": "audio/beep.wav"})"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("without its content folder"), std::string::npos) << errors[0];
}

TEST_F(AudioClipLoading, TakesTheLengthFromAWavFileOfTheContentFolder) {
    auto clip = Load(R"({"name": "Beep", "file": "audio/beep.wav"})", content);
    ASSERT_TRUE(clip) << (errors.empty() ? "" : errors[0]);
    // The header gives 32000 bytes per second and the data chunk holds 16000, which makes 0.5 s,
    // found beyond the odd-sized chunk.
    EXPECT_NEAR(clip->length, 0.5f, 1e-6f);
    EXPECT_EQ(std::filesystem::path(clip->file),
              std::filesystem::canonical(content / "audio" / "beep.wav"))
        << "the mixer gets the resolved file, wherever the game runs from";

    std::string why;
    const auto wav = Wav(8000, 2, 0.5);
    // Ends right after the data tag, with no size behind it and no fmt chunk before it.
    const uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a'};
    EXPECT_FALSE(ParseWavHeader(junk, sizeof junk, why));
    // Twenty bytes reach to the end of the fmt chunk's header, so its body is missing entirely.
    EXPECT_FALSE(ParseWavHeader(wav.data(), 20, why)) << "a cut header";
}

}  // namespace
