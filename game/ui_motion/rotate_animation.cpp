/*
 * Runs one endless rotation tween per activation and keeps its handle, so that OnDisable stops
 * just that tween and leaves others on the target alone.
 */
#include "game/ui_motion/rotate_animation.hpp"

#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(RotateAnimation);

void RotateAnimation::OnEnable() {
    // The fallback is stored in the field, so later activations find it already set.
    if (!objectToAnimate) objectToAnimate = &Object();
    engine::SceneObject& target = *objectToAnimate;
    target.GetTransform().SetLocalEulerAngles(initialRotation);
    rotationTween = GetWorld().Get<engine::Tweens>().LocalRotate(target, finalRotation, duration,
                                                                 engine::RotateMode::Fast);
    rotationTween.SetDelay(wait).SetEase(easeType).SetLoops(-1, loopType).SetRealtime();
}

void RotateAnimation::OnDisable() {
    if (rotationTween.IsActive()) rotationTween.Kill();
    if (engine::SceneObject* target = objectToAnimate.Get())
        target->GetTransform().SetLocalEulerAngles(initialRotation);
}

}  // namespace game
