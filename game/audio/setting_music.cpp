/*
 * Connects a slider and a toggle to the background music and the stored preferences. OnCreate
 * finds the audio source, OnStart brings source and controls to the stored state and then adds the
 * listeners, and from there each change goes through SetMusic or SoundEffect to both the source
 * and the preferences.
 */
#include "game/audio/setting_music.hpp"

#include "game/audio/music_on.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SettingMusic);

namespace {

// The run's music player: the instance, or, before it has claimed that place (a panel created
// ahead of it in the first scene), the first live one in the world.
MusicOn* FindMusicOn(engine::World& world) {
    if (MusicOn* music = MusicOn::Instance.Get()) return music;
    // Walks the roots in order and skips those being destroyed, so a duplicate on its way out as a
    // root is not picked.
    for (const auto& root : world.Roots())
        if (!root->IsDestroying())
            if (MusicOn* music = root->GetComponentInChildren<MusicOn>()) return music;
    return nullptr;
}

}  // namespace

void SettingMusic::OnCreate() {
    // A music object that is already set is kept; the search only fills an empty reference.
    if (!BackgroundMusic)
        if (MusicOn* music = FindMusicOn(GetWorld())) BackgroundMusic = &music->Object();
    if (GMis && GameManager::Instance) GM = &*GameManager::Instance;
    if (engine::SceneObject* music = BackgroundMusic.Get())
        bgAudio = music->GetComponent<engine::AudioSource>();
}

void SettingMusic::OnStart() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    const float music = prefs.GetFloat(MUSIC_KEY, 1.0f);
    const bool soundOn = prefs.GetInt(SOUND_KEY, 1) == 1;

    // The controls take the stored values without raising a change event, so filling them in does
    // not count as a change by the player.
    if (engine::Slider* slider = VolumeSlider.Get()) slider->SetValueWithoutNotify(music);
    if (engine::AudioSource* audio = bgAudio.Get()) ApplyStoredMusicSettings(*audio);
    if (engine::Toggle* toggle = SoundCheck.Get()) toggle->SetIsOnWithoutNotify(soundOn);

    // The listeners hold a Ref and check it, so a control that outlives this component calls
    // nothing.
    engine::Ref<SettingMusic> self(this);
    if (engine::Toggle* toggle = SoundCheck.Get())
        toggle->onValueChanged.AddListener(std::function<void()>([self] {
            if (SettingMusic* s = self.Get()) s->SoundEffect();
        }));
    if (engine::Slider* slider = VolumeSlider.Get())
        slider->onValueChanged.AddListener(std::function<void()>([self] {
            if (SettingMusic* s = self.Get()) s->SetMusic();
        }));
}

void SettingMusic::SetMusic() {
    engine::AudioSource* audio = bgAudio.Get();
    engine::Slider* slider = VolumeSlider.Get();
    // Without a source or a slider nothing is stored either, so preference and sound change
    // together.
    if (!audio || !slider) return;
    const float value = slider->Value();
    audio->volume = value;
    GetWorld().Prefs().SetFloat(MUSIC_KEY, value);
}

void SettingMusic::SoundEffect() {
    engine::AudioSource* audio = bgAudio.Get();
    engine::Toggle* toggle = SoundCheck.Get();
    if (!audio || !toggle) return;
    const bool on = toggle->IsOn();
    if (engine::Graphic* checkMark = toggle->graphic.Get()) checkMark->SetEnabled(on);
    GetWorld().Prefs().SetInt(SOUND_KEY, on ? 1 : 0);
    // The source is enabled before the click is requested on it, and switching the sound off
    // requests no click.
    audio->SetEnabled(on);
    if (on) ButtonClickSound();
}

void SettingMusic::ButtonClickSound() {
    engine::AudioSource* audio = bgAudio.Get();
    if (audio && ButtonClick) audio->PlayOneShot(ButtonClick, kClickVolume);
}

void SettingMusic::HideTarget() {
    // Asks the stored setting, not the toggle, so it works without one; an absent value counts as
    // on.
    if (GetWorld().Prefs().GetInt(SOUND_KEY, 1) == 1) ButtonClickSound();
}

}  // namespace game
