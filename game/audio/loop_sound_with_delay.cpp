/*
 * Sets up the source once, then lets an endless routine alternate between playing and waiting.
 */
#include "game/audio/loop_sound_with_delay.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LoopSoundWithDelay);

void LoopSoundWithDelay::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
    audioSource.SetFieldName("audioSource");
    if (!soundClip) {
        GetWorld().GetLog().Warning("No AudioClip assigned to RandomLoopSound!");
        // Leaving before the routine starts matters, because PlayLoop reads the clip's length
        // without checking it.
        return;
    }
    audioSource->clip = soundClip;
    StartRoutine(PlayLoop());
}

engine::Routine LoopSoundWithDelay::PlayLoop() {
    for (;;) {
        audioSource->Play();
        const float pause = GetWorld().GetRandom().Range(minDelay, maxDelay);
        // The wait is counted from the start of the play, so it must include the clip's length: 4
        // s plus a drawn 2.5 s gives 6.5 s.
        co_await engine::Wait(soundClip->length + pause);
    }
}

}  // namespace game
