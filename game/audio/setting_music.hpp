#pragma once
// SettingMusic: the music and sound settings of a settings panel (main menu or level). The
// toggle `SoundCheck` switches the background music (and the panel's click sound) on and off and
// is kept under "SoundOnPref" (1 on, 0 off; absent reads 1); the slider `VolumeSlider` sets the
// music's volume and is kept under "MusicOnPref" (0 to 1; absent reads 1.0).
//
// The music's audio source is the one on `BackgroundMusic`, or, when that is unset, on the
// object of the run's music player (MusicOn). Before its first frame the panel shows the stored
// values and applies them to the music (volume; the source enabled only while sound is on), and
// only then listens to the toggle and the slider, so the start-up values reach no handler.
// Without a music source the controls change nothing and nothing is stored.
//
// Lifecycle: a component of a settings panel; it only names the music object, the toggle, the
// slider and the game manager (weak references), and its handlers go with the toggle and slider.
#include <string_view>

#include <boost/describe/class.hpp>

#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"

namespace game {

class SettingMusic : public engine::Component {
  public:
    static constexpr std::string_view SOUND_KEY = keys::SoundOnPref;
    static constexpr std::string_view MUSIC_KEY = keys::MusicOnPref;
    static constexpr float kClickVolume = 0.5f;

    engine::Ref<engine::Toggle> SoundCheck;
    engine::Ref<engine::Slider> VolumeSlider;  // 0 to 1
    engine::Asset<engine::AudioClip> ButtonClick;
    engine::Ref<engine::SceneObject> BackgroundMusic;
    bool GMis = false;  // take GameManager::Instance into GM
    engine::Ref<GameManager> GM;

    // The slider's change handler: the music's volume, stored.
    void SetMusic();
    // The toggle's change handler: sound on or off, stored; the music stops or resumes.
    void SoundEffect();
    // The click, once on the music source at half volume.
    void ButtonClickSound();
    // A close button's click sound, while sound is on.
    void HideTarget();

    void OnCreate() override;
    void OnStart() override;

    BOOST_DESCRIBE_CLASS(SettingMusic, (),
                         (SoundCheck, VolumeSlider, ButtonClick, BackgroundMusic, GMis, GM,
                          SetMusic, SoundEffect, ButtonClickSound, HideTarget),
                         (), ())

  private:
    engine::Ref<engine::AudioSource> bgAudio;
};

}  // namespace game
