/*
 * Flies an element from outside its canvas to its resting place. The first Animate runs the
 * set-up, which records the resting anchored position; each run then stops old tweens, places the
 * element at the start point and tweens it back.
 */
#include "game/ui_motion/fly_animation.hpp"

#include "game/ui_motion/rect_transform_utilities.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(FlyAnimation);

void FlyAnimation::OnCreate() {
    if (PlayType == AnimationPlayType::OnCreation) Animate();
}

void FlyAnimation::OnEnable() {
    if (PlayType == AnimationPlayType::OnActivation) Animate();
}

void FlyAnimation::SetUpAnimation() {
    rectTransform = GetComponent<engine::RectTransform>();
    // Must be read before PlaceAtStart, or the off-screen point would become the target of each
    // fly-in.
    initialAnchoredPosition = rectTransform->AnchoredPosition();
    PlaceAtStart();
    setUp = true;
}

glm::vec2 FlyAnimation::StartPoint() {
    // For Top, a canvas 1080 high and an element 100 high give y = 540 + 50 = 590, and the default
    // offset makes it 790.
    glm::vec2 p = RectTransformUtilities::GetLocalPosition(fromDirection, *rectTransform);
    switch (fromDirection) {
        case AnimationDirection::Bottom:
            p.y -= startOffset;
            break;
        case AnimationDirection::Right:
            p.x += startOffset;
            break;
        case AnimationDirection::Left:
            p.x -= startOffset;
            break;
        case AnimationDirection::Top:
            p.y += startOffset;
            break;
        // Corner, middle and centre directions ignore `startOffset`.
        default:
            break;
    }
    return p;
}

void FlyAnimation::PlaceAtStart() {
    const glm::vec2 start = StartPoint();
    rectTransform->SetLocalPosition(glm::vec3(start, 0.0f));
}

engine::Tween FlyAnimation::Animate() {
    if (!setUp) SetUpAnimation();
    StopRunningTweens();
    PlaceAtStart();
    engine::Tween tween = RectTransformUtilities::AnchoredPositionMove(
        *rectTransform, initialAnchoredPosition, Duration);
    tween.SetDelay(Delay).SetEase(TweenType).SetRealtime();
    return WithEvents(tween);
}

}  // namespace game
