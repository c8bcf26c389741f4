#pragma once
// SpriteTween2D: a pop-and-wobble idle loop for an interface element. PlayAnimation builds one
// sequence whose steps run one after another: scale up to `scaleUp` and back to 1 (each over
// `scaleDuration`); move the anchored position to `moveTarget` and back (two passes of
// `moveDuration`, ease-out-back, the second reversed); turn to `rotateAmount` degrees about the
// screen axis and back (two passes of `rotateDuration`); and, when the element has an image,
// fade it to `fadeTo` and back to 1 (each over `fadeDuration`). With `loop` the whole sequence
// repeats `loopCount` times from its start (-1: for ever). Playing again stops the previous
// sequence first. Game time; the steps without a named curve use the tween engine's default.
//
// Lifecycle: a component on the element (which needs a RectTransform). It finds the element and
// its image and plays before its first frame; its destruction stops every tween on its object.
#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

class SpriteTween2D : public engine::Component {
  public:
    glm::vec2 moveTarget{0.0f, 200.0f};
    float moveDuration = 0.6f;
    float scaleUp = 1.2f;
    float scaleDuration = 0.2f;
    float rotateAmount = 10.0f;  // degrees
    float rotateDuration = 0.4f;
    float fadeTo = 0.3f;
    float fadeDuration = 0.5f;
    bool loop = true;
    int loopCount = -1;  // -1: for ever

    void PlayAnimation();

    void OnStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(SpriteTween2D, (),
                         (moveTarget, moveDuration, scaleUp, scaleDuration, rotateAmount,
                          rotateDuration, fadeTo, fadeDuration, loop, loopCount, PlayAnimation),
                         (), ())

  private:
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Image> image;
    engine::Sequence seq;
};

}  // namespace game
