/*
 * Decides whether a control takes input and finds the image that shows it.
 */
#include "platform/ui/selectable.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && GroupStateOf(Object()).interactable;
}

Image* Selectable::GetImage() const {
    // An unset target also fails the cast.
    if (auto* image = dynamic_cast<Image*>(targetGraphic.Get())) return image;
    return Object().GetComponent<Image>();
}

}  // namespace engine
