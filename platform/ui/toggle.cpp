/*
 * Keeps a check-mark graphic in step with an on/off state; a click goes through SetIsOn, which
 * stores the state and updates the graphic before the event, so listeners see both already
 * changed.
 */
#include "platform/ui/toggle.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn;
    isOn = on;
    UpdateGraphic();
    if (changed) onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    UpdateGraphic();
}

void Toggle::OnEnable() {
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
