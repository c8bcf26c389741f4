#pragma once
// ScaleAnimation: the element grows from `startScale` to its resting scale over `Duration`, with
// the ease `TweenType`, in real time, after `Delay` when that is above 0. With `loop` it then
// goes back and forth between the two for ever (the daily reward makes today's button pulse so).
// Animate cancels the element's running tweens and sets `startScale` first. Deactivating the
// element, or disabling the component, cancels its tweens and leaves it at its resting scale.
//
// The resting scale is the element's scale when the component is created (and again at each
// SetUpAnimation). A sequence may start the animation before the component's creation (its own
// activation runs first when it sits above the element); the resting scale is then taken by that
// first Animate, before anything is shrunk, and creation leaves it alone.
//
// Starts by itself on each activation (PlayType OnActivation) only.
//
// Lifecycle: a component on the element it scales.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "game/ui_motion/ui_animation_base.hpp"
#include "platform/tween/ease.hpp"

namespace game {

class ScaleAnimation : public UIAnimationBase {
  public:
    engine::Ease TweenType = engine::Ease::OutBack;

  private:
    glm::vec3 targetScale{1.0f};  // the resting scale

  public:
    glm::vec3 startScale{0.0f};
    bool loop = false;

    engine::Tween Animate() override;
    void SetUpAnimation() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(ScaleAnimation, (UIAnimationBase),
                         (TweenType, startScale, loop, SetUpAnimation, Stop), (), ())

  private:
    void TakeRestingScale();

    bool restingScaleTaken_ = false;
};

}  // namespace game
