/*
 * Computes places outside a canvas and builds the tween that moves an element's anchored position.
 * The first helper answers in local positions and the second works in anchored ones, so a result
 * of one is not a valid target for the other as it stands.
 */
#include "game/ui_motion/rect_transform_utilities.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace game {

using Direction = UIAnimationBase::AnimationDirection;

glm::vec2 RectTransformUtilities::GetLocalPosition(Direction direction,
                                                   engine::RectTransform& element) {
    const engine::Canvas* canvas = element.Object().GetComponentInParent<engine::Canvas>();
    // Without an enclosing canvas the screen counts as zero, so only half the element's size
    // remains: a width of 100 gives right = 50.
    const glm::vec2 screen = canvas ? canvas->Size() : glm::vec2(0.0f);
    const glm::vec2 size = element.Size();
    const glm::vec3 current = element.LocalPosition();

    // A 1920 by 1080 canvas and a 200 by 100 element give right = 960 + 100 = 1060 and top = 540 +
    // 50 = 590. The sums measure from the centre, so they suit a centred pivot and a parent origin
    // at the canvas centre.
    const float right = screen.x / 2 + size.x / 2;
    const float left = -screen.x / 2 - size.x / 2;
    const float top = screen.y / 2 + size.y / 2;
    const float bottom = -screen.y / 2 - size.y / 2;

    switch (direction) {
        case Direction::TopRight:
            return {right, top};
        case Direction::TopCenter:
            return {0.0f, top};
        case Direction::TopLeft:
            return {left, top};
        case Direction::MiddleLeft:
            return {left, 0.0f};
        case Direction::MiddleRight: {
            const glm::vec2 result(right, 0.0f);
            element.GetWorld().GetLog().Info("({:.2f}, {:.2f})", result.x, result.y);
            return result;
        }
        case Direction::Center:
            return {0.0f, 0.0f};
        case Direction::BottomLeft:
            return {left, bottom};
        case Direction::BottomCenter:
            return {0.0f, bottom};
        case Direction::BottomRight:
            return {right, bottom};
        case Direction::Bottom:
            return {current.x, bottom};
        case Direction::Right:
            return {right, current.y};
        case Direction::Left:
            return {left, current.y};
        case Direction::Top:
            return {current.x, top};
    }
    // Reached only by a value that no case names, which is then treated like Center.
    return {0.0f, 0.0f};
}

engine::Tween RectTransformUtilities::AnchoredPositionMove(engine::RectTransform& element,
                                                           glm::vec2 to, float time) {
    // The callbacks hold this reference instead of `element`, so a step after the element is gone
    // reads zero and writes nothing.
    engine::Ref<engine::RectTransform> rect(&element);
    return element.GetWorld().Get<engine::Tweens>().To<glm::vec2>(
        &element.Object(),
        [rect] {
            engine::RectTransform* r = rect.Get();
            return r ? r->AnchoredPosition() : glm::vec2(0.0f);
        },
        [rect](const glm::vec2& v) {
            if (engine::RectTransform* r = rect.Get()) r->SetAnchoredPosition(v);
        },
        to, time);
}

}  // namespace game
