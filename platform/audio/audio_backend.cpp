/*
 * Voices live in reusable slots, and an id joins a slot number with the slot's generation. Each
 * call that takes a voice goes through Find, so an ended id has no effect and reads as inactive or
 * 0. Start takes a slot, Advance moves the positions, and Stop, also used by Advance for
 * played-out clips, gives the slot back.
 */
#include "platform/audio/audio_backend.hpp"

#include <cmath>

#include "platform/audio/audio_clip.hpp"

namespace engine {

namespace {
// The low half holds slot + 1, so no voice gets the id 0: slot 2 in generation 1 gives
// 0x100000003.
AudioBackend::Voice MakeVoice(uint32_t slot, uint32_t generation) {
    return (uint64_t(generation) << 32) | (uint64_t(slot) + 1);
}
}  // namespace

SilentAudioBackend::Slot* SilentAudioBackend::Find(Voice voice) {
    return const_cast<Slot*>(static_cast<const SilentAudioBackend*>(this)->Find(voice));
}

const SilentAudioBackend::Slot* SilentAudioBackend::Find(Voice voice) const {
    const uint64_t index = (voice & 0xFFFFFFFFu);
    if (index == 0 || index > slots_.size()) return nullptr;
    const Slot& s = slots_[index - 1];
    return s.active && s.generation == uint32_t(voice >> 32) ? &s : nullptr;
}

AudioBackend::Voice SilentAudioBackend::Start(std::shared_ptr<const AudioClip> clip,
                                              const VoiceSettings& settings) {
    if (!clip) return 0;
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.length = std::max(0.0f, clip->length);
    s.clip = std::move(clip);
    s.position = 0.0f;
    s.settings = settings;
    s.active = true;
    s.paused = false;
    ++active_;
    return MakeVoice(index, s.generation);
}

void SilentAudioBackend::Stop(Voice voice) {
    Slot* s = Find(voice);
    if (!s) return;
    s->active = false;
    s->clip.reset();
    // The new generation makes the ids already handed out stale before the slot is reused.
    if (++s->generation == 0) s->generation = 1;
    --active_;
    free_.push_back(static_cast<uint32_t>(s - slots_.data()));
}

void SilentAudioBackend::SetVolume(Voice voice, float volume) {
    if (Slot* s = Find(voice)) s->settings.volume = volume;
}
void SilentAudioBackend::SetPitch(Voice voice, float pitch) {
    if (Slot* s = Find(voice)) s->settings.pitch = pitch;
}
void SilentAudioBackend::SetLoop(Voice voice, bool loop) {
    if (Slot* s = Find(voice)) s->settings.loop = loop;
}
void SilentAudioBackend::SetPaused(Voice voice, bool paused) {
    if (Slot* s = Find(voice)) s->paused = paused;
}
bool SilentAudioBackend::IsActive(Voice voice) const {
    return Find(voice) != nullptr;
}
float SilentAudioBackend::Position(Voice voice) const {
    const Slot* s = Find(voice);
    return s ? s->position : 0.0f;
}
float SilentAudioBackend::HeardVolume(Voice voice) const {
    const Slot* s = Find(voice);
    return s ? s->settings.volume * master_ : 0.0f;
}

void SilentAudioBackend::Advance(float realSeconds) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.active || s.paused) continue;
        // Only the size of the pitch counts, so -2 runs as fast as 2.
        s.position += realSeconds * std::abs(s.settings.pitch);
        if (s.position < s.length) continue;
        if (s.settings.loop) {
            // The overshoot is kept: length 2 at position 2.5 goes on from 0.5. A length of 0 is
            // handled apart because fmod by 0 gives NaN.
            s.position = s.length > 0.0f ? std::fmod(s.position, s.length) : 0.0f;
            continue;
        }
        // Stop leaves slots_ at its size, so the loop can go on.
        Stop(MakeVoice(static_cast<uint32_t>(i), s.generation));
    }
}

}  // namespace engine
