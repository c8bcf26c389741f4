#pragma once
// Button: runs its click event when the player clicks it while it is interactable. `onClick`
// holds the authored calls from the scene and the listeners code adds at run time;
// onClick.RemoveAllListeners() drops the run-time ones and keeps the authored ones.
//
// Lifecycle: a component; clicks arrive from the PointerEvents dispatcher (or ClickByPath).
#include <boost/describe/class.hpp>

#include "platform/core/event.hpp"
#include "platform/ui/selectable.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event onClick;

    // Runs onClick if the button is enabled, active and interactable; false if it refused.
    bool Press();

    void OnPointerClick(PointerEventData& data) override;

    BOOST_DESCRIBE_CLASS(Button, (Selectable), (onClick), (), ())
};

}  // namespace engine
