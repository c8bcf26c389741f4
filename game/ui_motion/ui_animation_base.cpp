/*
 * Gives an animation its tween engine, cancels what runs on its object and ties a tween's start
 * and completion to the events.
 */
#include "game/ui_motion/ui_animation_base.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace game {

engine::Tweens& UIAnimationBase::GetTweens() const {
    return GetWorld().Get<engine::Tweens>();
}

void UIAnimationBase::Stop() {
    // During a teardown the tween engine may be gone already; then nothing is running either.
    if (engine::Tweens* tweens = GetWorld().Find<engine::Tweens>()) tweens->Kill(Object());
}

// Needs a living tween engine, as GetTweens returns a reference; Stop is the one that copes with a
// teardown.
void UIAnimationBase::StopRunningTweens() const {
    engine::Tweens& tweens = GetTweens();
    if (tweens.IsTweening(Object())) tweens.Kill(Object());
}

engine::Tween UIAnimationBase::WithEvents(engine::Tween tween) {
    engine::Ref<UIAnimationBase> self(this);
    tween.OnStart([self] {
        if (UIAnimationBase* a = self.Get()) a->OnAnimationStart.Invoke();
    });
    tween.OnComplete([self] {
        if (UIAnimationBase* a = self.Get()) a->OnAnimationEnd.Invoke();
    });
    return tween;
}

}  // namespace game
