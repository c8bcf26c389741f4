#pragma once
// RectTransformUtilities: the geometry helpers of the interface animations.
//
// GetLocalPosition(direction, element) gives the local position just outside the edge (or
// corner) of the nearest enclosing canvas that `direction` names, for an element of the
// element's size: half the canvas plus half the element out from the centre. The one-sided
// directions (Bottom, Right, Left, Top) keep the element's current local position on the other
// axis; Center is the middle. The MiddleRight result is also written to the log.
//
// AnchoredPositionMove(element, to, time) tweens the element's anchored position from where it is
// when the tween starts to `to` over `time` seconds (game time unless the caller sets real time)
// and returns the tween, whose target is the element's scene object.
//
// Stateless: static functions only.
#include <glm/vec2.hpp>

#include "game/ui_motion/ui_animation_base.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

class RectTransformUtilities {
  public:
    RectTransformUtilities() = delete;

    static glm::vec2 GetLocalPosition(UIAnimationBase::AnimationDirection direction,
                                      engine::RectTransform& element);
    static engine::Tween AnchoredPositionMove(engine::RectTransform& element, glm::vec2 to,
                                              float time);
};

}  // namespace game
