/*
 * Counts a hold as a list of pointer ids: the first id in sets the named Input button and runs
 * onPress, the last one out goes through Release, and fingers in between change just the list.
 */
#include "platform/ui/hold_button.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(HoldButton);

void HoldButton::OnPointerDown(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // A second down from an id already listed would need two lifts to release, so it is dropped.
    if (std::find(pointers_.begin(), pointers_.end(), data.pointerId) != pointers_.end()) return;
    pointers_.push_back(data.pointerId);
    if (pointers_.size() > 1) return;
    if (!inputButton.empty()) GetWorld().GetInput().SetButton(inputButton, true, kInputSource);
    onPress.Invoke();
}

void HoldButton::OnPointerUp(PointerEventData& data) {
    auto it = std::find(pointers_.begin(), pointers_.end(), data.pointerId);
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    if (pointers_.empty()) Release(true);
}

void HoldButton::OnDisable() {
    // The destroying check covers both the component and its object.
    if (IsHeld()) Release(!IsDestroying() && !Object().IsDestroying());
}

void HoldButton::Release(bool notify) {
    pointers_.clear();
    if (!inputButton.empty()) GetWorld().GetInput().SetButton(inputButton, false, kInputSource);
    if (notify) onRelease.Invoke();
}

}  // namespace engine
