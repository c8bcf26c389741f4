#pragma once
// Button: runs its click event when the player clicks it while it is interactable. `onClick`
// holds the authored calls from the scene and the listeners code adds at run time;
// onClick.RemoveAllListeners() drops the run-time ones and keeps the authored ones.
//
// Three authored fields tell keyboard and gamepad focus about the button (ui::FocusOrder):
// `isDefault` makes it its panel's default, the one focus starts on (the task button, OK, Next,
// Play); `videoOffer` marks a button that starts a rewarded video, which focus never starts on;
// `tabIndex` above 0 puts it in an authored tab order (ascending), before the buttons without
// one, which follow in screen order.
//
// Lifecycle: a component; clicks arrive from the PointerEvents dispatcher (or ClickByPath).
#include <boost/describe/class.hpp>

#include "platform/core/event.hpp"
#include "platform/ui/selectable.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event onClick;
    bool isDefault = false;
    bool videoOffer = false;
    int tabIndex = 0;

    // Runs onClick if the button is enabled, active and interactable; false if it refused.
    bool Press();

    void OnPointerClick(PointerEventData& data) override;

    BOOST_DESCRIBE_CLASS(Button, (Selectable), (onClick, isDefault, videoOffer, tabIndex), (), ())
};

}  // namespace engine
