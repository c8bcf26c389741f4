#pragma once
// LoopSoundWithDelay: an ambience sound that replays for ever with a random pause between plays.
// Before its first frame it takes its object's audio source; without a `soundClip` it warns
// "No AudioClip assigned to RandomLoopSound!" and does nothing more. Otherwise the source gets
// the clip and the timed routine PlayLoop plays it, waits the clip's length plus a random
// `minDelay` to `maxDelay` seconds of game time (the World's seeded Random), and plays it again
// (a 4 s clip with the defaults replays every 6 to 7 s).
//
// Lifecycle: a component next to its AudioSource; the routine stops with its object's
// deactivation, and ends (as a missing reference) if the source is removed.
#include <boost/describe/class.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/time/routine.hpp"

namespace game {

class LoopSoundWithDelay : public engine::Component {
  public:
    engine::Asset<engine::AudioClip> soundClip;
    float minDelay = 2.0f;  // seconds
    float maxDelay = 3.0f;  // seconds

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(LoopSoundWithDelay, (), (soundClip, minDelay, maxDelay), (), ())

  private:
    engine::Routine PlayLoop();

    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
