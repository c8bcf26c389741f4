#pragma once
// SdlAudioBackend: the window's mixer. It plays every voice's clip through one SDL audio device
// (stereo float at the device's rate), mixing in SDL's audio thread. A clip with a readable WAV
// file is loaded once and converted to the device format; a clip without one plays silently but
// keeps its time, as the silent backend does, so game logic that waits for sounds behaves the
// same. Open() returns null when no audio device opens, and the game stays on the silent backend.
// Lifecycle: owned by the Audio service once installed; closes its device when destroyed.
// Thread safety: the voice table is shared with the audio thread under one mutex.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace app {

class SdlAudioBackend : public engine::AudioBackend {
  public:
    static std::unique_ptr<SdlAudioBackend> Open(std::filesystem::path contentDir,
                                                 std::string* error);
    ~SdlAudioBackend() override;

    Voice Start(std::shared_ptr<const engine::AudioClip> clip,
                const VoiceSettings& settings) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetLoop(Voice voice, bool loop) override;
    void SetPaused(Voice voice, bool paused) override;
    bool IsActive(Voice voice) const override;
    float Position(Voice voice) const override;
    void SetMasterVolume(float volume) override;
    void Advance(float realSeconds) override;
    size_t ActiveVoices() const override;
    // Drops the samples read so far (the content was reloaded): a clip's file is read again the
    // next time it starts. Voices that play keep theirs.
    void ForgetSamples() { cache_.clear(); }

  private:
    struct Samples {
        std::vector<float> frames;  // interleaved stereo at the device rate
    };
    struct VoiceState {
        Voice id = 0;
        std::shared_ptr<const Samples> samples;  // null: silent, timed by Advance
        double position = 0.0;                   // seconds into the clip
        float length = 0.0f;
        VoiceSettings settings;
        bool paused = false;
    };

    SdlAudioBackend() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);
    void Mix(float* out, int frames);
    std::shared_ptr<const Samples> Load(const engine::AudioClip& clip);
    VoiceState* Find(Voice voice);
    const VoiceState* Find(Voice voice) const;

    std::filesystem::path contentDir_;
    unsigned device_ = 0;
    int rate_ = 44100;
    mutable std::mutex mutex_;
    std::vector<VoiceState> voices_;
    Voice next_ = 1;
    float master_ = 1.0f;
    std::map<std::string, std::shared_ptr<const Samples>> cache_;  // main thread only
};

}  // namespace app
