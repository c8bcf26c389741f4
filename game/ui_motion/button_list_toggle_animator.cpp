/*
 * Hides the listed buttons on activation, then brings them back one at a time. OnEnable and the
 * routine share `buttons_`: the first writes the resting scales, the second reads them and stores
 * each pop for the next activation to check.
 */
#include "game/ui_motion/button_list_toggle_animator.hpp"

#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ButtonListToggleAnimator);

void ButtonListToggleAnimator::OnEnable() {
    for (auto& entry : buttonObjects) {
        if (engine::SceneObject* button = entry.Get()) {
            ListedButton& record = buttons_[button->Id()];
            if (record.pop.IsActive()) {
                // Mid-pop: its scale is no resting scale; the one recorded before stays.
                record.pop.Kill();
            } else {
                record.restingScale = button->GetTransform().LocalScale();
            }
            button->SetActive(false);
        }
    }
    StartRoutine(ActivateButtonsOneByOne());
}

engine::Routine ButtonListToggleAnimator::ActivateButtonsOneByOne() {
    for (size_t i = 0; i < buttonObjects.size(); ++i) {
        // Copied, and indexed rather than iterated, because the list may change during the wait.
        const engine::Ref<engine::SceneObject> entry = buttonObjects[i];
        co_await engine::Wait(delayBetween);
        engine::SceneObject* button = entry.Get();
        // A button that is gone has still used up its delay, so later ones keep their times.
        if (!button) continue;
        auto recorded = buttons_.find(button->Id());
        // An entry added since OnEnable has no recorded scale and is skipped.
        if (recorded == buttons_.end()) continue;
        const glm::vec3 scale = recorded->second.restingScale;

        button->SetActive(true);
        // With the defaults, a resting scale of 2 goes 1, 2.4, 2.
        button->GetTransform().SetLocalScale(scale * 0.5f);
        engine::Tweens& tweens = GetWorld().Get<engine::Tweens>();
        engine::Sequence pop = tweens.CreateSequence(button);
        pop.Append(
            tweens.Scale(*button, scale * scaleUp, scaleDuration).SetEase(engine::Ease::OutBack));
        pop.Append(tweens.Scale(*button, scale, kSettleSeconds));
        recorded->second.pop = pop;
    }
}

}  // namespace game
