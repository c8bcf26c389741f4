/*
 * Tweens an element to a target on activation and undoes the move on deactivation. OnStart records
 * `Sposition`, which OnDisable writes back. `Sposition` is a local position while `FPosition` is
 * an anchored one, so the two are not interchangeable.
 */
#include "game/ui_motion/move_tween.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/tween/ui_tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MoveTween);

void MoveTween::StartMove() {
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Tween tween =
        engine::AnchorPos3D(GetWorld().Get<engine::Tweens>(), *rect, FPosition, Time);
    tween.SetDelay(Delay).SetEase(EaseType).SetRealtime();
    // A count of -1 repeats without end, and Yoyo reverses each pass.
    if (loop) tween.SetLoops(-1, engine::LoopType::Yoyo);
}

void MoveTween::OnEnable() {
    StartMove();
}

void MoveTween::OnStart() {
    if (engine::RectTransform* rect = GetComponent<engine::RectTransform>())
        Sposition = rect->LocalPosition();
    else
        Sposition = GetTransform().LocalPosition();
    if (onstart) StartMove();
}

void MoveTween::OnDisable() {
    if (engine::RectTransform* rect = GetComponent<engine::RectTransform>())
        rect->SetLocalPosition(Sposition);
    else
        GetTransform().SetLocalPosition(Sposition);
    // Find may give null, in which case there are no tweens to cancel.
    if (engine::Tweens* tweens = GetWorld().Find<engine::Tweens>()) tweens->Kill(Object());
}

}  // namespace game
