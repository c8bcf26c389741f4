#pragma once
// AudioSource: a component that plays audio clips from its object. Play() plays `clip` (looping
// when `loop` is set) on the source's main voice, restarting it; PlayOneShot(clip, scale) plays a
// clip once at `volume` times `scale` on a voice of its own, beside the main one. Stop() ends
// every voice of the source. Changes to volume, pitch, loop and mute reach playing voices at the
// start of the next frame (a one-shot keeps its scale). Sounds follow real time, not the time
// scale.
//
// Lifecycle: with `playOnAwake` the clip starts each time the source becomes enabled and active.
// Disabling the source or deactivating its object stops its voices; a disabled or inactive
// source plays nothing (the request is logged at debug level). A copy (a clone) takes the
// authored settings, not the voices.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"

namespace engine {

class Audio;

class AudioSource : public Component {
  public:
    Asset<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate
    bool loop = false;
    bool playOnAwake = true;  // play `clip` each time the source is enabled
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The main clip is playing (not paused, not ended). One-shots do not count.
    bool IsPlaying() const;
    // Voices of this source still sounding: the main one and its one-shots.
    int ActiveVoices() const;
    float Time() const;  // seconds into the main clip
    AudioBackend::Voice MainVoice() const { return voices_.main; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by Audio each frame: passes changed settings to the voices, forgets ended ones.
    void Sync();

    BOOST_DESCRIBE_CLASS(AudioSource, (),
                         (clip, volume, pitch, loop, playOnAwake, mute, Play, Stop, Pause, UnPause),
                         (), ())

  private:
    friend class Audio;
    struct OneShot {
        AudioBackend::Voice voice;
        float scale;
    };
    // Run-time state; a copy starts without voices.
    struct Voices {
        AudioBackend::Voice main = 0;
        bool paused = false;
        std::vector<OneShot> oneShots;
        float volume = 1.0f, pitch = 1.0f;  // as last given to the voices
        bool loop = false, mute = false;
        bool registered = false;
        Voices() = default;
        Voices(const Voices&) {}
        Voices& operator=(const Voices&) { return *this; }
    };

    Audio* AudioService() const;
    float Heard(float scale) const { return mute ? 0.0f : volume * scale; }
    bool CanPlay(const char* what) const;

    Voices voices_;
};

}  // namespace engine
