#pragma once
// HoldButton: a Button that also reports being held — the push button of a ride, the pedals and
// steering buttons of the driving canvas. A finger (or the mouse) going down on it runs `onPress`;
// lifting it, wherever the finger is by then, runs `onRelease`. While it is held the Input's named
// button `inputButton` (when set) is held too, so a control that reads the Input — the car reads
// "Accelerate", "Brake", "Left" and "Right" — is driven by the on-screen button exactly as by a
// key. Authored calls bind press and release to methods with a bool argument by giving true in
// `onPress` and false in `onRelease` (a ride's btnPress(bool)).
//
// Rules:
// - A press counts only while the button is enabled, active and interactable. More fingers on it
//   make one hold: it is released when the last one lifts.
// - A press that turns into a drag of something else (a scroll view under the button) is taken
//   away by the dispatcher, which sends the release then.
// - A button that is disabled or hidden while held is released at once (onRelease runs, the
//   Input's button lets go), so no hold outlives the button that shows it. A button whose object
//   is being destroyed only lets go of the Input's button.
// - It is still a Button: a press and release over it also runs onClick.
//
// Lifecycle: a component; presses arrive from the PointerEvents dispatcher (or PressByPath). It
// feeds the Input under the source id kInputSource: several held buttons bound to the same name
// share it, so the first to be released releases the name.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/event.hpp"
#include "platform/ui/button.hpp"

namespace engine {

class HoldButton : public Button, public IPointerDownHandler, public IPointerUpHandler {
  public:
    static constexpr int kInputSource = 3;

    Event onPress;
    Event onRelease;
    std::string inputButton;

    HoldButton() = default;
    // A copy (a clone) starts released.
    HoldButton(const HoldButton& o)
        : Button(o), onPress(o.onPress), onRelease(o.onRelease), inputButton(o.inputButton) {}

    bool IsHeld() const { return !pointers_.empty(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(HoldButton, (Button), (onPress, onRelease, inputButton), (), ())

  private:
    void Release(bool notify);
    std::vector<int> pointers_;  // the pointers holding it
};

}  // namespace engine
