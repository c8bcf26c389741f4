/*
 * Accumulates the turn in `angle` and writes it whole each frame, overwriting rotation set
 * elsewhere in the meantime.
 */
#include "game/ui_motion/rotate.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Rotate);

void Rotate::OnStart() {
    angle = GetTransform().EulerAngles();
}

void Rotate::Update() {
    angle.y += kDegreesPerSecond * GetTime().deltaTime;
    GetTransform().SetEulerAngles(angle);
}

}  // namespace game
