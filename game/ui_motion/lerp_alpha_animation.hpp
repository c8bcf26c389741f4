#pragma once
// LerpAlphaAnimation: the element's image fades from `initialAlpha` to `finalAlpha` over
// `Duration` after `Delay`, linearly, in real time; each step sets only the alpha of the image's
// colour. Nothing is set before the tween starts, so during the delay the image keeps its alpha.
// Animate takes the image again and cancels the element's running tweens first.
//
// Starts by itself at creation (PlayType OnCreation) or on each activation (OnActivation).
//
// Lifecycle: a component on the element, next to the Image it fades.
#include <boost/describe/class.hpp>

#include "game/ui_motion/ui_animation_base.hpp"
#include "platform/ui/image.hpp"

namespace game {

class LerpAlphaAnimation : public UIAnimationBase {
  public:
    float initialAlpha = 0.0f;
    float finalAlpha = 1.0f;

    engine::Tween Animate() override;
    void SetUpAnimation() override;

    void OnCreate() override;
    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(LerpAlphaAnimation, (UIAnimationBase),
                         (initialAlpha, finalAlpha, SetUpAnimation, Stop), (), ())

  private:
    engine::Ref<engine::Image> image;
    bool setUp = false;
};

}  // namespace game
