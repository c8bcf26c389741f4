/*
 * Recomputes the object's position from two reference objects in each late update, keeping no
 * progress.
 */
#include "game/characters/lerpcame.hpp"

#include <algorithm>

#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Lerpcame);

void Lerpcame::LateUpdate() {
    const engine::SceneObject* a = start.Get();
    const engine::SceneObject* b = end.Get();
    if (!a || !b) return;
    const glm::vec3 from = a->GetTransform().Position();
    const glm::vec3 to = b->GetTransform().Position();
    // A frame of 0.02 s puts the object 2 % of the way along.
    GetTransform().SetPosition(from + (to - from) * std::clamp(GetTime().deltaTime, 0.0f, 1.0f));
}

}  // namespace game
