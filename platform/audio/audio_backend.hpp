#pragma once
// AudioBackend: the mixer that audio sources play their clips through. A voice is one playing
// clip; the backend owns its voices and ends a non-looping voice when its clip has played out.
// The Audio service owns the backend and advances it once per frame with the real frame time
// (sounds do not follow the time scale). SilentAudioBackend, used headless and in tests, makes no
// sound but keeps every voice's time: a clip of length L at pitch p ends after L / |p| seconds.
// The window's SDL mixer implements the same interface.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct AudioClip;

class AudioBackend {
  public:
    // Names a voice; 0 names none. A voice that has ended no longer answers to its id.
    using Voice = uint64_t;
    struct VoiceSettings {
        float volume = 1.0f;  // 0..1, before the master volume
        float pitch = 1.0f;   // playback rate; 0 holds the voice
        bool loop = false;
    };

    virtual ~AudioBackend() = default;
    virtual Voice Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    // Started and not yet stopped or played out (a paused voice counts).
    virtual bool IsActive(Voice voice) const = 0;
    virtual float Position(Voice voice) const = 0;  // seconds into the clip
    virtual void SetMasterVolume(float volume) = 0;
    virtual void Advance(float realSeconds) = 0;
    virtual size_t ActiveVoices() const = 0;
};

class SilentAudioBackend : public AudioBackend {
  public:
    Voice Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetLoop(Voice voice, bool loop) override;
    void SetPaused(Voice voice, bool paused) override;
    bool IsActive(Voice voice) const override;
    float Position(Voice voice) const override;
    void SetMasterVolume(float volume) override { master_ = volume; }
    void Advance(float realSeconds) override;
    size_t ActiveVoices() const override { return active_; }

    float MasterVolume() const { return master_; }
    // The volume a voice would be heard at (its own times the master), 0 for none.
    float HeardVolume(Voice voice) const;

  private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;
        float length = 0.0f;
        float position = 0.0f;
        VoiceSettings settings;
        uint32_t generation = 1;
        bool active = false;
        bool paused = false;
    };
    Slot* Find(Voice voice);
    const Slot* Find(Voice voice) const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
    float master_ = 1.0f;
};

}  // namespace engine
