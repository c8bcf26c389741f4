/*
 * Joins six authored speeds into one local velocity each frame, so opposite speeds cancel:
 * rightSpeed 3 with leftSpeed 1 gives 2 to the right.
 */
#include "game/characters/target_move.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(TargetMove);

void TargetMove::Update() {
    const glm::vec3 local(rightSpeed - leftSpeed, upSpeed - downSpeed, forwardSpeed - backSpeed);
    engine::Transform& t = GetTransform();
    t.Translate(t.TransformDirection(local) * GetTime().deltaTime);
}

}  // namespace game
