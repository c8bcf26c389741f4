#pragma once
// Toggle: an on/off switch. A click while interactable flips `isOn`; SetIsOn runs onValueChanged
// with the new state when it changes. The check-mark `graphic` is enabled exactly while the
// toggle is on (set when the toggle is enabled and at every change).
//
// Lifecycle: a component; clicks arrive from the PointerEvents dispatcher (or ClickByPath).
#include <boost/describe/class.hpp>

#include "platform/ui/selectable.hpp"
#include "platform/ui/value_event.hpp"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;
    ValueEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& data) override;

    BOOST_DESCRIBE_CLASS(Toggle, (Selectable), (isOn, graphic, onValueChanged), (), ())

  private:
    void UpdateGraphic();
};

}  // namespace engine
