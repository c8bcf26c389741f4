/*
 * Calls from the game edit a table of voices, and SDL's callback walks the same table to add each
 * playing voice into the output buffer. A voice with samples is moved on by Mix as it is heard,
 * and a silent one by Advance. Mix never removes a voice: a one-shot that has run out stays in the
 * table until Advance drops it, so Advance must be called regularly. Voices hold shared pointers
 * to their samples, which therefore outlive a cleared cache.
 */
#include "app/sdl_audio_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.hpp"

namespace app {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::filesystem::path contentDir,
                                                       std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    b->contentDir_ = std::move(contentDir);
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    // SDL keeps this raw pointer. Moving the returned unique_ptr is fine, as the object itself
    // stays put.
    want.userdata = b.get();
    // Only the frequency may differ from the request; SDL converts the rest, so Callback can rely
    // on stereo floats.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    b->rate_ = have.freq;
    // A device opens paused, so the first callback comes after rate_ is set.
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so none can touch the members once they are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is two floats, 8 bytes: 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    // Mix adds to what is in the buffer, so it must start as silence.
    std::fill(out, out + frames * 2, 0.0f);
    static_cast<SdlAudioBackend*>(self)->Mix(out, frames);
}

void SdlAudioBackend::Mix(float* out, int frames) {
    // Held for the whole buffer, so a setter called meanwhile waits until it is mixed.
    std::lock_guard lock(mutex_);
    const double step = 1.0 / rate_;
    for (VoiceState& v : voices_) {
        if (v.paused || !v.samples || v.samples->frames.empty()) continue;
        const auto& data = v.samples->frames;
        const size_t count = data.size() / 2;
        const float gain = std::clamp(v.settings.volume, 0.0f, 1.0f) * master_;
        for (int i = 0; i < frames; ++i) {
            // Position is in clip seconds, so pitch only changes the stride: at pitch 2 every
            // second frame is read.
            size_t at = static_cast<size_t>(v.position * rate_);
            if (at >= count) {
                if (!v.settings.loop) break;
                // Wrapping keeps the overshoot: in a 100-frame clip at pitch 3, frame 99 leads to
                // 102, which becomes 2.
                v.position = std::fmod(v.position, static_cast<double>(count) / rate_);
                at = static_cast<size_t>(v.position * rate_);
            }
            out[2 * i] += data[2 * at] * gain;
            out[2 * i + 1] += data[2 * at + 1] * gain;
            v.position += step * v.settings.pitch;
        }
    }
    // Voices are summed unscaled, so 0.8 and 0.7 would give 1.5; the limit is applied once, after
    // the last voice.
    for (float* s = out; s < out + frames * 2; ++s)
        *s = std::clamp(*s, -1.0f, 1.0f);
}

std::shared_ptr<const SdlAudioBackend::Samples> SdlAudioBackend::Load(
    const engine::AudioClip& clip) {
    if (clip.file.empty()) return nullptr;
    auto it = cache_.find(clip.file);
    if (it != cache_.end()) return it->second;
    std::shared_ptr<Samples> samples;
    std::filesystem::path file = clip.file;
    // The path is tried as given first, then under the content folder.
    if (!std::filesystem::exists(file)) file = contentDir_ / clip.file;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2,
                              rate_) >= 0) {
            // SDL converts in place, so the buffer needs room for the grown result: 16-bit mono at
            // the device rate goes from 2 to 8 bytes a frame.
            std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
            std::memcpy(work.data(), buffer, length);
            cvt.buf = work.data();
            cvt.len = static_cast<int>(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                samples = std::make_shared<Samples>();
                const auto* f = reinterpret_cast<const float*>(work.data());
                samples->frames.assign(f, f + cvt.len_cvt / sizeof(float));
            }
        }
        SDL_FreeWAV(buffer);
    }
    // A failure is stored too, as null, so a bad file is not read again until ForgetSamples.
    cache_[clip.file] = samples;
    return samples;
}

// Call with mutex_ held and drop the pointer before unlocking: adding or erasing voices can move
// the entries.
SdlAudioBackend::VoiceState* SdlAudioBackend::Find(Voice voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const SdlAudioBackend::VoiceState* SdlAudioBackend::Find(Voice voice) const {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

engine::AudioBackend::Voice SdlAudioBackend::Start(std::shared_ptr<const engine::AudioClip> clip,
                                                   const VoiceSettings& settings) {
    // 0 means no voice, as ids count up from 1.
    if (!clip) return 0;
    VoiceState v;
    // Loaded before the lock is taken, so reading a file does not hold up the audio thread.
    v.samples = Load(*clip);
    // 88200 floats at 44100 Hz are 44100 frames, or 1 second; without samples the clip's stated
    // length is used.
    v.length = v.samples ? static_cast<float>(v.samples->frames.size() / 2) / rate_ : clip->length;
    v.settings = settings;
    std::lock_guard lock(mutex_);
    v.id = next_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void SdlAudioBackend::Stop(Voice voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const VoiceState& v) { return v.id == voice; });
}

void SdlAudioBackend::SetVolume(Voice voice, float volume) {
    std::lock_guard lock(mutex_);
    if (auto* v = Find(voice)) v->settings.volume = volume;
}

void SdlAudioBackend::SetPitch(Voice voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (auto* v = Find(voice)) v->settings.pitch = pitch;
}

void SdlAudioBackend::SetLoop(Voice voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (auto* v = Find(voice)) v->settings.loop = loop;
}

void SdlAudioBackend::SetPaused(Voice voice, bool paused) {
    // A paused voice is skipped by both Mix and Advance, so it resumes where it stopped.
    std::lock_guard lock(mutex_);
    if (auto* v = Find(voice)) v->paused = paused;
}

bool SdlAudioBackend::IsActive(Voice voice) const {
    std::lock_guard lock(mutex_);
    return Find(voice) != nullptr;
}

float SdlAudioBackend::Position(Voice voice) const {
    std::lock_guard lock(mutex_);
    const VoiceState* v = Find(voice);
    // For a voice with samples this moves in steps of a whole mixed buffer; an ended voice gives
    // 0.
    return v ? static_cast<float>(v->position) : 0.0f;
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioBackend::Advance(float realSeconds) {
    std::lock_guard lock(mutex_);
    for (VoiceState& v : voices_) {
        // Silent voices keep time here; voices with samples are moved on by the mixer.
        if (!v.samples && !v.paused) v.position += realSeconds * v.settings.pitch;
        // The length test avoids fmod by zero. A 2-second loop at 2.5 goes on from 0.5.
        if (v.length > 0 && v.position >= v.length && v.settings.loop)
            v.position = std::fmod(v.position, static_cast<double>(v.length));
    }
    // A one-shot of zero length goes at the first call.
    std::erase_if(voices_,
                  [](const VoiceState& v) { return !v.settings.loop && v.position >= v.length; });
}

size_t SdlAudioBackend::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace app
