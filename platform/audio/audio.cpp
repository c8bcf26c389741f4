/*
 * Enabled sources put pointers to themselves in a list, and the Dispatch phase walks it to sync
 * each one before the backend is advanced. Removal only blanks an entry, and the list is compacted
 * after the walk. The master volume is kept here too, so a replacement backend starts with the
 * current one.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

namespace engine {

Audio::Audio(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    backend_ = std::move(backend);
    backend_->SetMasterVolume(master_);
}

void Audio::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(master_);
}

size_t Audio::CountPlayed(std::string_view clip) const {
    return static_cast<size_t>(
        std::count_if(played_.begin(), played_.end(), [&](auto& p) { return p.clip == clip; }));
}

void Audio::RecordPlayed(PlayedSound sound) {
    sound.frame = world_.GetTime().frameCount;
    played_.push_back(std::move(sound));
    while (played_.size() > kPlayedKept)
        played_.pop_front();
}

void Audio::Register(AudioSource& source) {
    sources_.push_back(&source);
}

void Audio::Unregister(AudioSource& source) {
    auto it = std::find(sources_.begin(), sources_.end(), &source);
    // Erasing here would shift the later entries under the index loop in OnPhase, so the slot is
    // only set to null.
    if (it != sources_.end()) {
        *it = nullptr;
        sourcesDirty_ = true;
    }
}

void Audio::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Dispatch) return;
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i]) sources_[i]->Sync();
    if (sourcesDirty_) {
        std::erase(sources_, nullptr);
        sourcesDirty_ = false;
    }
    // Advancing after the syncs lets changed settings apply to the whole step.
    backend_->Advance(world_.GetTime().unscaledDeltaTime);
}

}  // namespace engine
