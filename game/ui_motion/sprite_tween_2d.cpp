/*
 * Plays a chain of tweens on one interface element. OnStart looks up the element's parts first,
 * because PlayAnimation dereferences `rect`, and then starts it. PlayAnimation builds a new
 * sequence on each call and keeps it in `seq`, so that the next call can stop it.
 */
#include "game/ui_motion/sprite_tween_2d.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/ui_tweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SpriteTween2D);

void SpriteTween2D::OnStart() {
    rect = GetComponent<engine::RectTransform>();
    image = GetComponent<engine::Image>();
    PlayAnimation();
}

void SpriteTween2D::PlayAnimation() {
    if (seq.IsActive()) seq.Kill();
    engine::Tweens& tweens = GetWorld().Get<engine::Tweens>();
    engine::RectTransform& element = *rect;
    engine::SceneObject& object = Object();

    // With the defaults one pass lasts 0.4 + 1.2 + 0.8 + 1.0 = 3.4 seconds.
    seq = tweens.CreateSequence(&object);
    seq.Append(tweens.Scale(object, scaleUp, scaleDuration));
    seq.Append(tweens.Scale(object, 1.0f, scaleDuration));
    seq.Append(engine::AnchorPos(tweens, element, moveTarget, moveDuration)
                   .SetEase(engine::Ease::OutBack)
                   .SetLoops(2, engine::LoopType::Yoyo));
    seq.Append(tweens.Rotate(object, glm::vec3(0.0f, 0.0f, rotateAmount), rotateDuration)
                   .SetLoops(2, engine::LoopType::Yoyo));
    // Without an image both fades are left out and the sequence ends with the turn.
    if (engine::Image* picture = image.Get()) {
        seq.Append(engine::FadeTo(tweens, *picture, fadeTo, fadeDuration));
        seq.Append(engine::FadeTo(tweens, *picture, 1.0f, fadeDuration));
    }
    if (loop) seq.SetLoops(loopCount, engine::LoopType::Restart);
    seq.Play();
}

void SpriteTween2D::OnDestroy() {
    if (engine::Tweens* tweens = GetWorld().Find<engine::Tweens>()) tweens->Kill(Object());
}

}  // namespace game
