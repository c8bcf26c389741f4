#pragma once
// FlyAnimation: the element flies in from outside the screen. Animate places it just outside the
// canvas on the side `fromDirection` names, pushed `startOffset` further out on the one-sided
// directions (Bottom, Right, Left, Top), and moves its anchored position back to where it rested
// at set-up over `Duration` after `Delay`, with the ease `TweenType`, in real time. Running
// tweens on the element are cancelled first, so a re-activation in the middle of a fly-in
// starts it again from the start point.
//
// Starts by itself at creation (PlayType OnCreation) or on each activation (OnActivation).
//
// Lifecycle: a component on the element it moves (which needs a RectTransform). The resting
// position is taken once, at the first set-up.
#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "game/ui_motion/ui_animation_base.hpp"
#include "platform/tween/ease.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

class FlyAnimation : public UIAnimationBase {
  public:
    AnimationDirection fromDirection = AnimationDirection::Top;
    engine::Ease TweenType = engine::Ease::OutBack;
    float startOffset = 200.0f;

    engine::Tween Animate() override;
    void SetUpAnimation() override;

    void OnCreate() override;
    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(FlyAnimation, (UIAnimationBase),
                         (fromDirection, TweenType, startOffset, SetUpAnimation, Stop), (), ())

  private:
    glm::vec2 StartPoint();
    void PlaceAtStart();

    glm::vec2 initialAnchoredPosition{0.0f};
    engine::Ref<engine::RectTransform> rectTransform;
    bool setUp = false;
};

}  // namespace game
