/*
 * Play and PlayOneShot start voices from the current fields and note what they started. The
 * backend can end a voice by itself, so Sync first forgets the ended ids, then compares the fields
 * with the values last passed on and sends them again if they differ. OnEnable registers with the
 * Audio service, which is what gets Sync called, and OnDisable stops the voices and unregisters.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

Audio* AudioSource::AudioService() const {
    return HasWorld() ? &GetWorld().Get<Audio>() : nullptr;
}

// True implies that there is a world, so Play and PlayOneShot can use the AudioService() result
// without a null test.
bool AudioSource::CanPlay(const char* what) const {
    if (!HasWorld()) return false;
    if (IsActiveAndEnabled()) return true;
    GetWorld().GetLog().Debug("{}: {} skipped, the audio source is disabled or inactive",
                              Object().Path(), what);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    Audio& audio = *AudioService();
    AudioBackend& backend = audio.Backend();
    // The old voice is stopped before the clip is tested, so Play() with no clip silences the main
    // voice. One-shots play on.
    if (voices_.main) backend.Stop(voices_.main);
    voices_.main = 0;
    voices_.paused = false;
    if (!clip) return;
    voices_.main = backend.Start(clip.Shared(), {Heard(1.0f), pitch, loop});
    // Remembers what the voice was started with, so the next Sync sees no difference unless a
    // field changes again.
    voices_.volume = volume;
    voices_.pitch = pitch;
    voices_.loop = loop;
    voices_.mute = mute;
    // The record holds the plain volume, not the heard one, so a muted source still shows it.
    // RecordPlayed fills in the frame.
    audio.RecordPlayed({clip->name.empty() ? clip.Name() : clip->name, volume, pitch, loop, false,
                        Object().Path(), 0});
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    Audio& audio = *AudioService();
    const AudioBackend::Voice v =
        audio.Backend().Start(oneShot.Shared(), {Heard(volumeScale), pitch, false});
    // The backend gives 0 when it started nothing; such a sound is neither kept nor recorded.
    if (!v) return;
    // The scale is kept so that Sync can work out the volume again: at scale 0.5, a source volume
    // lowered from 0.8 to 0.4 takes the voice from 0.4 to 0.2.
    voices_.oneShots.push_back({v, volumeScale});
    audio.RecordPlayed({oneShot->name.empty() ? oneShot.Name() : oneShot->name,
                        volume * volumeScale, pitch, false, true, Object().Path(), 0});
}

void AudioSource::Stop() {
    Audio* audio = AudioService();
    if (!audio) return;
    AudioBackend& backend = audio->Backend();
    if (voices_.main) backend.Stop(voices_.main);
    voices_.main = 0;
    voices_.paused = false;
    for (const OneShot& o : voices_.oneShots)
        backend.Stop(o.voice);
    voices_.oneShots.clear();
}

void AudioSource::Pause() {
    // Pausing concerns the main voice only, and its id is kept so that UnPause can resume it.
    if (!voices_.main || voices_.paused) return;
    voices_.paused = true;
    AudioService()->Backend().SetPaused(voices_.main, true);
}

void AudioSource::UnPause() {
    if (!voices_.main || !voices_.paused) return;
    voices_.paused = false;
    AudioService()->Backend().SetPaused(voices_.main, false);
}

bool AudioSource::IsPlaying() const {
    if (!voices_.main || voices_.paused) return false;
    Audio* audio = AudioService();
    // The id of an ended voice stays in voices_.main until the next Sync, so the backend has to be
    // asked.
    return audio && audio->Backend().IsActive(voices_.main);
}

int AudioSource::ActiveVoices() const {
    Audio* audio = AudioService();
    if (!audio) return 0;
    const AudioBackend& backend = audio->Backend();
    int n = voices_.main && backend.IsActive(voices_.main) ? 1 : 0;
    for (const OneShot& o : voices_.oneShots)
        n += backend.IsActive(o.voice) ? 1 : 0;
    return n;
}

float AudioSource::Time() const {
    Audio* audio = AudioService();
    return audio && voices_.main ? audio->Backend().Position(voices_.main) : 0.0f;
}

void AudioSource::Sync() {
    AudioBackend& backend = AudioService()->Backend();
    // Ended voices are dropped first, so the settings below go only to living ones.
    if (voices_.main && !backend.IsActive(voices_.main)) voices_.main = 0;
    std::erase_if(voices_.oneShots, [&](const OneShot& o) { return !backend.IsActive(o.voice); });
    // The heard volume depends on both fields: muting sends 0, and unmuting sends the volume
    // again.
    const bool volumeChanged = voices_.volume != volume || voices_.mute != mute;
    if (volumeChanged || voices_.pitch != pitch) {
        if (voices_.main) {
            backend.SetVolume(voices_.main, Heard(1.0f));
            backend.SetPitch(voices_.main, pitch);
        }
        for (const OneShot& o : voices_.oneShots) {
            backend.SetVolume(o.voice, Heard(o.scale));
            backend.SetPitch(o.voice, pitch);
        }
    }
    // One-shots are left out because they are started without looping.
    if (voices_.loop != loop && voices_.main) backend.SetLoop(voices_.main, loop);
    voices_.volume = volume;
    voices_.pitch = pitch;
    voices_.loop = loop;
    voices_.mute = mute;
}

void AudioSource::OnEnable() {
    // The flag keeps the source from being listed twice when enabled again.
    if (!voices_.registered) {
        AudioService()->Register(*this);
        voices_.registered = true;
    }
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (voices_.registered) {
        AudioService()->Unregister(*this);
        voices_.registered = false;
    }
}

void AudioSource::OnDestroy() {
    // Audio keeps a raw pointer to this source, so it must be gone before the object is. After an
    // earlier OnDisable this finds no voices and no registration, and changes nothing.
    OnDisable();
}

}  // namespace engine
