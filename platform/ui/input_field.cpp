/*
 * Edits a UTF-8 string from the Input's typed bytes. Update builds the next text and hands it to
 * SetText; both setters meet in Apply, which cuts, stores, shows and then notifies. Editing starts
 * in OnSelect and ends in OnDeselect, both sent by PointerEvents when the selection changes.
 */
#include "platform/ui/input_field.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/text.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(InputField);

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the other bytes start a code point.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts `s` after `limit` code points (0: no limit).
void Limit(std::string& s, int limit) {
    if (limit <= 0) return;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        // With limit 2, "aéb" is cut at its third start byte, index 3, which keeps "aé" whole.
        if (count++ == limit) {
            s.resize(i);
            return;
        }
    }
}

void PopCodePoint(std::string& s) {
    while (!s.empty() && IsContinuation(s.back()))
        s.pop_back();
    if (!s.empty()) s.pop_back();
}

}  // namespace

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->SetText(text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Apply(std::string value, bool notify) {
    Limit(value, characterLimit);
    const bool changed = value != text;
    text = std::move(value);
    Show();
    // Runs last, so a listener that reads the field finds the new text stored and shown.
    if (changed && notify) onValueChanged.Invoke(text);
}

void InputField::SetText(std::string value) {
    Apply(std::move(value), true);
}

void InputField::SetTextWithoutNotify(std::string value) {
    Apply(std::move(value), false);
}

bool InputField::IsFocused() const {
    const PointerEvents* events = GetWorld().Find<PointerEvents>();
    return events && events->Selected() == &Object();
}

void InputField::OnEnable() {
    Show();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    PointerEvents& events = GetWorld().Get<PointerEvents>();
    if (events.Selected() != &Object()) events.SetSelected(&Object());
}

void InputField::OnSelect() {
    if (IsInteractable()) editing_ = true;
}

void InputField::Update() {
    if (!editing_) return;
    if (!IsFocused() || !IsInteractable()) return;
    const Input& input = GetWorld().GetInput();
    std::string next = text;
    // The cast keeps UTF-8 bytes from 0x80 up, which a signed char would make negative; control
    // characters and DEL are dropped.
    for (char c : input.TypedText())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next += c;
    if (input.GetKeyDown(Key::Backspace)) PopCodePoint(next);
    if (next != text) SetText(std::move(next));
    // Follows SetText so that onEndEdit, run by OnDeselect, gets this frame's typing too.
    if (input.GetKeyDown(Key::Enter)) GetWorld().Get<PointerEvents>().SetSelected(nullptr);
}

void InputField::OnDeselect() {
    if (!editing_) return;
    editing_ = false;
    onEndEdit.Invoke(text);
}

}  // namespace engine
