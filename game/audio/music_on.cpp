/*
 * Keeps one music object through scene loads and applies the stored volume and on/off state to an
 * audio source.
 */
#include "game/audio/music_on.hpp"

#include "game/flow/player_data.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MusicOn);

void ApplyStoredMusicSettings(engine::AudioSource& music) {
    engine::PrefStore& prefs = music.GetWorld().Prefs();
    music.volume = prefs.GetFloat(keys::MusicOnPref, 1.0f);
    music.SetEnabled(prefs.GetInt(keys::SoundOnPref, 1) == 1);
}

void MusicOn::OnCreate() {
    // An instance already being destroyed, itself or through its object, does not count; otherwise
    // the newcomer would remove itself too and no player would remain.
    MusicOn* current = instance.Get();
    if (current && current != this && !current->IsDestroying() &&
        !current->Object().IsDestroying()) {
        // Switched off before its other components start, so its music source never plays.
        Object().SetActive(false);
        GetWorld().Destroy(Object());
        return;
    }
    instance = this;
    GetWorld().KeepAcrossLoads(Object());
    if (auto* music = GetComponent<engine::AudioSource>()) ApplyStoredMusicSettings(*music);
}

void MusicOn::OnDestroy() {
    // The comparison keeps a rejected duplicate from clearing the live instance.
    if (instance == this) instance = nullptr;
}

}  // namespace game
