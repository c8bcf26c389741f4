/*
 * A timed routine flips `isRotating` and Update reads it; that flag is all the two share.
 */
#include "game/ui_motion/wheel_auto_rotate.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(WheelAutoRotate);

void WheelAutoRotate::OnStart() {
    StartRoutine(RotateCycle());
}

engine::Routine WheelAutoRotate::RotateCycle() {
    for (;;) {
        isRotating = true;
        co_await engine::Wait(moveTime);
        isRotating = false;
        co_await engine::Wait(stopTime);
    }
}

void WheelAutoRotate::Update() {
    // Scaled by the frame time: 300 degrees per second × 0.02 seconds = 6 degrees.
    if (isRotating) GetTransform().Rotate(glm::vec3(rotationSpeed * GetTime().deltaTime, 0, 0));
}

}  // namespace game
