#pragma once
// InputField: a line of text the player types. Clicking it selects it (it has the focus while it
// is the PointerEvents' selected object); while focused and interactable it takes the Input's
// typed text each frame, Backspace removes the last character and Enter ends the edit. The text
// is shown by `textComponent`; `placeholder` is enabled only while the text is empty.
// `characterLimit` (0: none) counts characters (UTF-8 code points). onValueChanged runs at every
// change with the new text; onEndEdit runs when the edit ends (Enter or losing the focus).
//
// Lifecycle: a component; it reads the Input only while it has the focus.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/ui/selectable.hpp"
#include "platform/ui/value_event.hpp"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
  public:
    std::string text;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;

    const std::string& GetText() const { return text; }
    // Cut to characterLimit; runs onValueChanged when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const;

    void OnEnable() override;
    void Update() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    BOOST_DESCRIBE_CLASS(InputField, (Selectable),
                         (text, characterLimit, textComponent, placeholder, onValueChanged,
                          onEndEdit),
                         (), ())

  private:
    void Apply(std::string value, bool notify);
    void Show();
    bool editing_ = false;
};

}  // namespace engine
