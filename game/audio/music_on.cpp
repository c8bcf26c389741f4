#include "game/audio/music_on.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MusicOn);

void MusicOn::OnCreate() {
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
}

void MusicOn::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game
