/*
 * Tweens the object's scale to `FScale` on activation and returns it to `Sscale` on deactivation.
 * `Sscale` is only read here, not measured from the object, so it must hold the wanted resting
 * scale.
 */
#include "game/ui_motion/scale_tween.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ScaleTween);

void ScaleTween::StartScale() {
    engine::Tween tween = GetWorld().Get<engine::Tweens>().Scale(Object(), FScale, Time);
    tween.SetDelay(Delay).SetEase(EaseType).SetRealtime();
    if (Loop) tween.SetLoops(-1, engine::LoopType::Yoyo);
}

void ScaleTween::OnEnable() {
    StartScale();
}

void ScaleTween::OnStart() {
    GetTransform().SetLocalScale(Sscale);
    if (start) StartScale();
}

void ScaleTween::OnDisable() {
    if (engine::Tweens* tweens = GetWorld().Find<engine::Tweens>()) tweens->Kill(Object());
    GetTransform().SetLocalScale(Sscale);
}

}  // namespace game
