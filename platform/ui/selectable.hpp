#pragma once
// Selectable: the base of the UI controls the player operates — Button, Slider, Toggle,
// InputField. A control takes input only while it is enabled on an active object, its own
// `interactable` is set and every canvas group above lets it (IsInteractable()). A control that
// refuses input still takes pointer hits through its graphics, so it keeps covering what lies
// behind it. `targetGraphic` is the graphic that shows the control (its image, usually on the same
// object); the window greys it out while the control is not interactable.
//
// Lifecycle: a component base (not creatable by name); the subclasses are.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/pointer_handlers.hpp"

namespace engine {

class Graphic;
class Image;

class Selectable : public Component, public ISelectHandler, public IDeselectHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    // The target graphic if it is an Image, else the Image on this object, else null.
    Image* GetImage() const;

    void OnSelect() override {}
    void OnDeselect() override {}

    BOOST_DESCRIBE_CLASS(Selectable, (), (interactable, targetGraphic), (), ())

  protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
};

}  // namespace engine
