#pragma once
// MusicOn: the one music player of the run. Its object carries the background music's audio
// source. The first MusicOn to be created becomes the instance and is kept across scene loads,
// so the music plays on through every scene; a later one (the copy in the next scene that has
// one) switches its own object off at once, so its music never starts, and destroys it.
//
// When it becomes the instance it puts the stored settings on its music source (the settings
// panels that also apply them are authored inactive and run only once opened): the volume from
// "MusicOnPref" (absent 1.0), and the source enabled only while "SoundOnPref" (absent 1) is 1, so
// a run starts at the volume and with the sound the player chose.
//
// Lifecycle: the instance lives from the first scene to the end of the run. MusicOn::Instance
// names it in the current World only and reads empty once it is destroyed.
#include <boost/describe/class.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/static_instance.hpp"

namespace game {

// Puts the stored music settings on `music`: the volume from "MusicOnPref" (absent 1.0) and the
// source enabled only while "SoundOnPref" (absent 1) is 1.
void ApplyStoredMusicSettings(engine::AudioSource& music);

class MusicOn : public engine::Component {
  private:
    static inline engine::StaticInstance<MusicOn> instance;

  public:
    // The surviving music player (read-only; only MusicOn sets it).
    static inline const engine::StaticInstance<MusicOn>& Instance = instance;

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(MusicOn, (), (), (), ())
};

}  // namespace game
