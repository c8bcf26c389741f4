/*
 * Fades an image by tweening a plain number and writing it into the colour's alpha. OnCreate and
 * OnEnable both lead to Animate, but PlayType lets at most one of them do so; with Controller
 * neither does, and a sequence makes the call.
 */
#include "game/ui_motion/lerp_alpha_animation.hpp"

#include "platform/core/scene_object.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LerpAlphaAnimation);

void LerpAlphaAnimation::OnCreate() {
    if (PlayType == AnimationPlayType::OnCreation) Animate();
}

void LerpAlphaAnimation::OnEnable() {
    if (PlayType == AnimationPlayType::OnActivation) Animate();
}

void LerpAlphaAnimation::SetUpAnimation() {
    image = GetComponent<engine::Image>();
    setUp = true;
}

engine::Tween LerpAlphaAnimation::Animate() {
    SetUpAnimation();
    // Has to come before the new tween is created, or it would cancel that one too.
    StopRunningTweens();
    engine::Ref<engine::Image> target = image;
    engine::Tween tween = GetTweens().Value<float>(&Object(), initialAlpha, finalAlpha, Duration,
                                                   [target](float alpha) {
                                                       if (engine::Image* i = target.Get()) {
                                                           // The colour is read afresh at each step, so red,
                                                           // green and blue changes made elsewhere during the
                                                           // fade survive.
                                                           glm::vec4 colour = i->Color();
                                                           colour.a = alpha;
                                                           i->SetColor(colour);
                                                       }
                                                   });
    tween.SetDelay(Delay).SetEase(engine::Ease::Linear).SetRealtime();
    return WithEvents(tween);
}

}  // namespace game
