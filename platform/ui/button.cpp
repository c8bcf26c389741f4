/*
 * Runs a button's click event, from a pointer click or a direct Press call, only while it accepts
 * input.
 */
#include "platform/ui/button.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine
