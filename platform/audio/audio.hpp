#pragma once
// Audio: the sound service of one World (world.Get<engine::Audio>()). It owns the mixer backend
// (silent but timed until the window installs its SDL mixer with SetBackend), the master volume,
// and the list of enabled audio sources, whose volume, pitch, loop and mute it passes to their
// voices at the start of every frame before advancing the backend by the real frame time.
//
// For tests and the headless runner it also keeps a record of the last sounds started (clip,
// volume, pitch, one-shot or not, source path), so a game test can check that a click sounded
// at the right volume.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/service.hpp"

namespace engine {

class World;
class AudioSource;

struct PlayedSound {
    std::string clip;
    float volume = 1.0f;  // the source's volume times the one-shot scale (before master and mute)
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    std::string source;  // the path of the source's object
    int frame = 0;
};

class Audio : public Service {
  public:
    static constexpr size_t kPlayedKept = 256;

    explicit Audio(World& world);
    ~Audio() override;

    AudioBackend& Backend() { return *backend_; }
    // Replaces the backend; voices of the old one are dropped (sources then read as stopped).
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }

    // The last kPlayedKept sounds started, oldest first.
    const std::deque<PlayedSound>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    size_t CountPlayed(std::string_view clip) const;
    const PlayedSound* LastPlayed() const { return played_.empty() ? nullptr : &played_.back(); }

    void OnPhase(FramePhase phase) override;

    // Used by AudioSource.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void RecordPlayed(PlayedSound sound);
    World& GetWorld() { return world_; }

  private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    float master_ = 1.0f;
    std::deque<PlayedSound> played_;
    std::vector<AudioSource*> sources_;
    bool sourcesDirty_ = false;
};

}  // namespace engine
