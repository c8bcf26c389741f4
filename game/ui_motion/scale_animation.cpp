/*
 * Grows an element from a start scale to its recorded resting scale. OnCreate and Animate share
 * the `restingScaleTaken_` flag, so whichever runs first records the scale and the other does not
 * overwrite it.
 */
#include "game/ui_motion/scale_animation.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ScaleAnimation);

void ScaleAnimation::TakeRestingScale() {
    targetScale = GetTransform().LocalScale();
    restingScaleTaken_ = true;
}

void ScaleAnimation::OnCreate() {
    if (!restingScaleTaken_) TakeRestingScale();
}

void ScaleAnimation::OnEnable() {
    if (PlayType == AnimationPlayType::OnActivation) Animate();
}

void ScaleAnimation::OnDisable() {
    // Tweens stop before the scale is restored, so none can move it off again.
    Stop();
    GetTransform().SetLocalScale(targetScale);
}

// Records without checking the flag, so call it only while the element is at rest.
void ScaleAnimation::SetUpAnimation() {
    TakeRestingScale();
}

engine::Tween ScaleAnimation::Animate() {
    if (!restingScaleTaken_) TakeRestingScale();
    engine::Tweens& tweens = GetTweens();
    tweens.Kill(Object());
    GetTransform().SetLocalScale(startScale);
    engine::Tween tween = tweens.Scale(Object(), targetScale, Duration);
    tween.SetEase(TweenType).SetRealtime();
    if (Delay > 0.0f) tween.SetDelay(Delay);
    if (loop) tween.SetLoops(-1, engine::LoopType::Yoyo);
    return WithEvents(tween);
}

}  // namespace game
