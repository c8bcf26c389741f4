/*
 * Hides the listed buttons on activation and brings them back from a timed routine. OnEnable fills
 * `originalScales` by object id, and the routine looks each button up there after its wait.
 */
#include "game/ui_motion/button_list_toggle_animator.hpp"

#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ButtonListToggleAnimator);

void ButtonListToggleAnimator::OnEnable() {
    for (auto& entry : buttonObjects) {
        if (engine::SceneObject* button = entry.Get()) {
            originalScales[button->Id()] = button->GetTransform().LocalScale();
            button->SetActive(false);
        }
    }
    StartRoutine(ActivateButtonsOneByOne());
}

engine::Routine ButtonListToggleAnimator::ActivateButtonsOneByOne() {
    for (size_t i = 0; i < buttonObjects.size(); ++i) {
        // The reference is copied before the wait, so the resumed routine still holds the same
        // button.
        const engine::Ref<engine::SceneObject> entry = buttonObjects[i];
        co_await engine::Wait(delayBetween);
        engine::SceneObject* button = entry.Get();
        // A destroyed button still uses up its wait: with the defaults and the second of three
        // gone, the third still appears at 1.5 s.
        if (!button) continue;
        auto recorded = originalScales.find(button->Id());
        if (recorded == originalScales.end()) continue;
        const glm::vec3 scale = recorded->second;

        button->SetActive(true);
        // For a resting scale of 1 the button goes 0.5, 1.2, 1.
        button->GetTransform().SetLocalScale(scale * 0.5f);
        engine::Tweens& tweens = GetWorld().Get<engine::Tweens>();
        engine::Sequence pop = tweens.CreateSequence(button);
        pop.Append(
            tweens.Scale(*button, scale * scaleUp, scaleDuration).SetEase(engine::Ease::OutBack));
        pop.Append(tweens.Scale(*button, scale, kSettleSeconds));
    }
}

}  // namespace game
