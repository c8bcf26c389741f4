/*
 * Buffers raw player input as it arrives and turns it into a stable snapshot once per frame.
 * Feeding calls change only the fed side: switch states, per-source axis values, the touch event
 * queue, pending scroll and text. BeginFrame then moves that side into the fields the getters
 * read. Key changes also run through the bindings, which feed named axes and buttons under
 * negative source ids. Controls with edges and touches may need several BeginFrame calls to show
 * everything that was queued, because each shows at most one transition per frame.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8",
    "Digit9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(std::size(kKeyNames) == kKeyCount, "every Key needs its name");

// Guards every use of a Key as an array index, since a cast can produce a value outside the enum.
// Reads answer false or "?" for such a key, while SetKey and the binding calls throw.
bool ValidKey(Key key) {
    return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount;
}
bool ValidMouseButton(int button) {
    return button >= 0 && button < Input::kMouseButtonCount;
}
// A NaN position would make the touch delta compare unequal to zero in every frame, so coordinates
// are checked before they are stored.
bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Binding sources count down from -1 so they never meet a feeder's id.
int BindingSource(std::size_t index) {
    // Index 0 gives -1, index 1 gives -2, and so on.
    return -1 - static_cast<int>(index);
}

// Looks a name up without inserting it, so reading an unknown axis or button leaves the map
// unchanged. The maps use std::less<>, which lets find take a string_view without building a
// std::string.
template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// The returned pointer goes into the vector, so it is good only until the list is next changed.
template <class Entry>
Entry* FindSource(std::vector<Entry>& list, int source) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.source == source; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

std::string_view KeyName(Key key) {
    return ValidKey(key) ? kKeyNames[static_cast<int>(key)] : "?";
}

// The match is exact and case-sensitive: "Space" is found, "space" gives nullopt. The position in
// the table is the enum value, so the table must stay in enum order; the static_assert checks only
// its length.
std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

// --- Switch -------------------------------------------------------------------------------------

void Input::Switch::Feed(bool on) {
    // Repeated feeds of the same state, such as key auto-repeat, must not count as changes. Each
    // counted change therefore flips `fed`, and `held` differs from `fed` exactly when `unseen` is
    // odd.
    if (on == fed) return;
    fed = on;
    ++unseen;
}

void Input::Switch::Advance() {
    down = up = false;
    if (unseen == 0) return;
    // Changes strictly alternate, so showing the oldest one is just a flip of `held`.
    held = !held;
    (held ? down : up) = true;
    // An even number of changes left returns to the shown state: fold them away. An odd number
    // leaves one edge for the next frame.
    unseen = (unseen - 1) % 2;
}

// --- Reading ------------------------------------------------------------------------------------

float Input::GetAxis(std::string_view name) const {
    const Axis* axis = FindIn(axes_, name);
    return axis ? axis->value : 0.0f;
}

bool Input::GetButton(std::string_view name) const {
    const Button* b = FindIn(buttons_, name);
    return b && b->state.held;
}
bool Input::GetButtonDown(std::string_view name) const {
    const Button* b = FindIn(buttons_, name);
    return b && b->state.down;
}
bool Input::GetButtonUp(std::string_view name) const {
    const Button* b = FindIn(buttons_, name);
    return b && b->state.up;
}

bool Input::GetKey(Key key) const {
    return ValidKey(key) && keys_[static_cast<int>(key)].held;
}
bool Input::GetKeyDown(Key key) const {
    return ValidKey(key) && keys_[static_cast<int>(key)].down;
}
bool Input::GetKeyUp(Key key) const {
    return ValidKey(key) && keys_[static_cast<int>(key)].up;
}

bool Input::GetMouseButton(int button) const {
    return ValidMouseButton(button) && mouseButtons_[button].held;
}
bool Input::GetMouseButtonDown(int button) const {
    return ValidMouseButton(button) && mouseButtons_[button].down;
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidMouseButton(button) && mouseButtons_[button].up;
}

const Touch& Input::GetTouch(int index) const {
    // With no touches every index is rejected, including 0. The returned reference points into
    // touches_, which the next BeginFrame or ResetAll may change.
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range(fmt::format("Input::GetTouch: index {} outside 0..{} ({} touches)",
                                            index, TouchCount() - 1, TouchCount()));
    return touches_[index];
}

// --- Feeding ------------------------------------------------------------------------------------

Input::Axis& Input::AxisNamed(std::string_view name, const char* caller) {
    if (name.empty())
        throw std::invalid_argument(fmt::format("Input::{}: empty axis name", caller));
    auto it = axes_.find(name);
    // The first feed creates the entry, and the owned string is built only then. References into a
    // std::map survive later insertions, so callers can keep using the result while they work.
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    return it->second;
}

Input::Button& Input::ButtonNamed(std::string_view name, const char* caller) {
    if (name.empty())
        throw std::invalid_argument(fmt::format("Input::{}: empty button name", caller));
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
    return it->second;
}

void Input::SetAxis(std::string_view name, float value, int source) {
    // Checked before AxisNamed so that a rejected value does not leave a new axis behind.
    // BeginFrame's magnitude comparison also relies on finite values, as NaN compares false with
    // everything.
    if (!std::isfinite(value))
        throw std::invalid_argument(fmt::format(
            "Input::SetAxis(\"{}\", source {}): value {} is not finite", name, source, value));
    Axis& axis = AxisNamed(name, "SetAxis");
    SourceValue* entry = FindSource(axis.values, source);
    if (value == 0.0f) {
        // Zero is stored as no entry at all. The pointer is turned back into an index to get the
        // iterator that erase needs.
        if (entry) axis.values.erase(axis.values.begin() + (entry - axis.values.data()));
    } else if (entry) {
        entry->value = value;
    } else {
        axis.values.push_back({source, value});
    }
}

void Input::AddAxisDelta(std::string_view name, float delta, int source) {
    if (!std::isfinite(delta))
        throw std::invalid_argument(fmt::format(
            "Input::AddAxisDelta(\"{}\", source {}): delta {} is not finite", name, source, delta));
    Axis& axis = AxisNamed(name, "AddAxisDelta");
    // Deltas live in their own list, so they never overwrite a value held by the same source; the
    // two compete in BeginFrame and are not added together. Feeding 0.5 and then 0.25 leaves one
    // entry of 0.75.
    if (SourceValue* entry = FindSource(axis.deltas, source))
        entry->value += delta;
    else
        axis.deltas.push_back({source, delta});
}

void Input::SetButton(std::string_view name, bool down, int source) {
    Button& button = ButtonNamed(name, "SetButton");
    auto it = std::find(button.sources.begin(), button.sources.end(), source);
    if (down && it == button.sources.end()) button.sources.push_back(source);
    if (!down && it != button.sources.end()) button.sources.erase(it);
    // The switch sees only whether anyone holds the button. A second source pressing it gives no
    // new Down, and Up comes only after the last source lets go.
    button.state.Feed(!button.sources.empty());
}

void Input::ReleaseSource(int source) {
    for (auto& [name, axis] : axes_) {
        std::erase_if(axis.values, [&](const SourceValue& e) { return e.source == source; });
        std::erase_if(axis.deltas, [&](const SourceValue& e) { return e.source == source; });
    }
    for (auto& [name, button] : buttons_) {
        std::erase(button.sources, source);
        // Feeding every button is harmless, because Feed ignores a state that has not changed.
        button.state.Feed(!button.sources.empty());
    }
}

void Input::SetKey(Key key, bool down) {
    if (!ValidKey(key))
        throw std::out_of_range(
            fmt::format("Input::SetKey: key value {} is not a key", static_cast<int>(key)));
    // The key must be fed first, since ApplyBinding reads its `fed` state.
    keys_[static_cast<int>(key)].Feed(down);
    for (const Binding& binding : bindings_)
        if (binding.negative == key || binding.positive == key) ApplyBinding(binding);
}

void Input::SetMousePosition(glm::vec2 position) {
    if (!Finite(position))
        throw std::invalid_argument(
            fmt::format("Input::SetMousePosition: ({}, {}) is not finite", position.x, position.y));
    // Only the last position before a frame counts. If (100, 50) is showing and (110, 50) then
    // (130, 50) are fed, the next delta is (30, 0).
    fedMousePosition_ = position;
    mouseFed_ = true;
}

void Input::SetMouseButton(int button, bool down) {
    if (!ValidMouseButton(button))
        throw std::out_of_range(fmt::format("Input::SetMouseButton: button {} outside 0..{}",
                                            button, kMouseButtonCount - 1));
    mouseButtons_[button].Feed(down);
}

void Input::AddMouseScroll(glm::vec2 notches) {
    if (!Finite(notches))
        throw std::invalid_argument(fmt::format(
            "Input::AddMouseScroll: ({}, {}) is not a finite movement", notches.x, notches.y));
    fedScroll_ += notches;
}

// Answers for the fed side, which can be ahead of touches_: a finger may already be lifted here
// while its touch is still waiting to show Ended.
bool Input::FingerDown(int fingerId) const {
    return std::find(fingersDown_.begin(), fingersDown_.end(), fingerId) != fingersDown_.end();
}

void Input::TouchDown(int fingerId, glm::vec2 position) {
    if (!Finite(position))
        throw std::invalid_argument(
            fmt::format("Input::TouchDown(finger {}): ({}, {}) is not finite", fingerId, position.x,
                        position.y));
    // The finger stays in fingersDown_, and the old touch is closed by a queued Cancel.
    // AdvanceTouches then shows Canceled and starts the new touch in a later frame, so one id
    // never has two touches listed.
    if (FingerDown(fingerId))
        touchEvents_.push_back({TouchEvent::Cancel, fingerId, {}});
    else
        fingersDown_.push_back(fingerId);
    touchEvents_.push_back({TouchEvent::Down, fingerId, position});
}

void Input::TouchMove(int fingerId, glm::vec2 position) {
    if (!Finite(position))
        throw std::invalid_argument(
            fmt::format("Input::TouchMove(finger {}): ({}, {}) is not finite", fingerId, position.x,
                        position.y));
    if (!FingerDown(fingerId)) return;
    touchEvents_.push_back({TouchEvent::Move, fingerId, position});
}

void Input::TouchUp(int fingerId) {
    if (!FingerDown(fingerId)) return;
    std::erase(fingersDown_, fingerId);
    // An up carries no position; AdvanceTouches leaves the touch at its last known one.
    touchEvents_.push_back({TouchEvent::Up, fingerId, {}});
}

void Input::TouchCancel(int fingerId) {
    if (!FingerDown(fingerId)) return;
    std::erase(fingersDown_, fingerId);
    touchEvents_.push_back({TouchEvent::Cancel, fingerId, {}});
}

void Input::TypeText(std::string_view utf8) {
    fedText_.append(utf8);
}

// --- Bindings -----------------------------------------------------------------------------------

void Input::ApplyBinding(const Binding& binding) {
    // Uses the fed state rather than `held`, so a bound button receives the same changes as its
    // key and shows its edges in the same frame. With both axis keys down the terms cancel to 0,
    // which releases the binding's source.
    auto fed = [&](Key k) { return keys_[static_cast<int>(k)].fed; };
    if (binding.axis) {
        float value = (fed(binding.positive) ? 1.0f : 0.0f) - (fed(binding.negative) ? 1.0f : 0.0f);
        SetAxis(binding.name, value, binding.source);
    } else {
        SetButton(binding.name, fed(binding.positive), binding.source);
    }
}

void Input::BindKeyToButton(Key key, std::string_view button) {
    if (!ValidKey(key))
        throw std::out_of_range(
            fmt::format("Input::BindKeyToButton(\"{}\"): key value {} is not a key", button,
                        static_cast<int>(key)));
    if (button.empty()) throw std::invalid_argument("Input::BindKeyToButton: empty button name");
    // The index gives an id no other current binding has, because bindings are only appended or
    // cleared all together. Removing a single one from the middle would let a later binding reuse
    // an id.
    bindings_.push_back({key, key, false, std::string(button), BindingSource(bindings_.size())});
    // Applied at once so that a key already down takes effect without waiting for its next change.
    ApplyBinding(bindings_.back());
}

void Input::BindKeysToAxis(Key negative, Key positive, std::string_view axis) {
    if (!ValidKey(negative) || !ValidKey(positive))
        throw std::out_of_range(
            fmt::format("Input::BindKeysToAxis(\"{}\"): key values {} and {} are not both keys",
                        axis, static_cast<int>(negative), static_cast<int>(positive)));
    if (axis.empty()) throw std::invalid_argument("Input::BindKeysToAxis: empty axis name");
    bindings_.push_back(
        {negative, positive, true, std::string(axis), BindingSource(bindings_.size())});
    ApplyBinding(bindings_.back());
}

// Everything must be released before the list is emptied: ids start again at -1 afterwards, and a
// leftover value would be taken for one of a new binding.
void Input::ClearBindings() {
    for (const Binding& binding : bindings_) {
        if (binding.axis)
            SetAxis(binding.name, 0.0f, binding.source);
        else
            SetButton(binding.name, false, binding.source);
    }
    bindings_.clear();
}

// Adds to whatever is bound already. On an empty list A/D gets source -1 and Left/Right -2, so
// holding D and Left ties at magnitude 1 and the lower id, Left, wins with -1.
void Input::MakeDefaultBindings() {
    BindKeysToAxis(Key::A, Key::D, "Horizontal");
    BindKeysToAxis(Key::Left, Key::Right, "Horizontal");
    BindKeysToAxis(Key::S, Key::W, "Vertical");
    BindKeysToAxis(Key::Down, Key::Up, "Vertical");
    BindKeyToButton(Key::Space, "Jump");
    BindKeyToButton(Key::LeftShift, "Sprint");
    BindKeyToButton(Key::RightShift, "Sprint");
    BindKeyToButton(Key::LeftCtrl, "Fire1");
    BindKeyToButton(Key::E, "Fire1");
    BindKeyToButton(Key::Enter, "Submit");
    BindKeyToButton(Key::Escape, "Cancel");
}

// --- Frame --------------------------------------------------------------------------------------

void Input::BeginFrame() {
    for (auto& [name, axis] : axes_) {
        // Greatest magnitude wins; on a tie the lower source id.
        const SourceValue* best = nullptr;
        auto consider = [&](const SourceValue& e) {
            // Deltas can sum to exactly zero, for example 0.5 and -0.5, and should not count as a
            // candidate.
            if (e.value == 0.0f) return;
            float a = std::abs(e.value);
            if (!best || a > std::abs(best->value) ||
                (a == std::abs(best->value) && e.source < best->source))
                best = &e;
        };
        for (const SourceValue& e : axis.values)
            consider(e);
        for (const SourceValue& e : axis.deltas)
            consider(e);
        // `best` may point into axis.deltas, so its value is copied out before that list is
        // cleared.
        axis.value = best ? best->value : 0.0f;
        axis.deltas.clear();
    }
    for (auto& [name, button] : buttons_)
        button.state.Advance();
    for (Switch& key : keys_)
        key.Advance();
    for (Switch& button : mouseButtons_)
        button.Advance();

    // Stays true after the first position, so a frame without new movement computes fed minus
    // shown and gets a zero delta.
    if (mouseFed_) {
        mouseDelta_ = mouseKnown_ ? fedMousePosition_ - mousePosition_ : glm::vec2(0.0f);
        mousePosition_ = fedMousePosition_;
        mouseKnown_ = true;
    }

    scrollDelta_ = fedScroll_;
    fedScroll_ = glm::vec2(0.0f);

    AdvanceTouches();

    typedText_.clear();
    // Swapping hands over the text and leaves the cleared string to collect the next frame's,
    // reusing its memory.
    std::swap(typedText_, fedText_);
}

// Plays the queued touch events into touches_. Down at (10, 10), a move to (14, 10) and an up, all
// between two frames, show as Began at (10, 10), then Ended at (14, 10) with delta (4, 0), and the
// touch is gone in the third frame.
void Input::AdvanceTouches() {
    // Finished touches have been visible for one full frame by now. They go first because
    // touchStart_ is matched to touches_ by index and must be built from the list that remains.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    touchStart_.clear();
    for (Touch& t : touches_) {
        touchStart_.push_back(t.position);
        t.phase = TouchPhase::Stationary;  // until an event below says otherwise
    }

    // Each touch takes at most one change of phase per frame: an event that would make a second
    // one (an up right after the down, a down right after the up) is held back, with every later
    // event of that finger, for the next frame.
    touchScratch_.clear();
    // The loop reads from the scratch list because it appends held-back events to touchEvents_.
    // Those end up ahead of anything fed later, which keeps each finger's events in order.
    std::swap(touchScratch_, touchEvents_);
    heldBackFingers_.clear();
    for (const TouchEvent& e : touchScratch_) {
        // Once one event of a finger waits, its later ones must wait too, or an up could overtake
        // the move before it.
        if (std::find(heldBackFingers_.begin(), heldBackFingers_.end(), e.fingerId) !=
            heldBackFingers_.end()) {
            touchEvents_.push_back(e);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        Touch* touch = it == touches_.end() ? nullptr : &*it;
        // True for a listed touch whose phase is still Stationary in this pass, as Moved is
        // assigned only after the loop.
        bool settled = touch && touch->phase != TouchPhase::Began &&
                       touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled;
        bool holdBack = false;
        switch (e.kind) {
            case TouchEvent::Down:
                if (touch) {
                    holdBack = true;
                } else {
                    touches_.push_back(
                        {e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
                    // Keeps both lists the same length; starting from its own position gives a new
                    // touch a zero delta.
                    touchStart_.push_back(e.position);
                }
                break;
            // Several moves in one frame overwrite each other and only the last position remains.
            // A move right after the down is held back, so Began reports where the finger landed.
            case TouchEvent::Move:
                if (settled)
                    touch->position = e.position;
                else if (touch)
                    holdBack = true;
                break;
            case TouchEvent::Up:
            case TouchEvent::Cancel:
                if (settled)
                    touch->phase =
                        e.kind == TouchEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                else if (touch)
                    holdBack = true;
                break;
        }
        if (holdBack) {
            heldBackFingers_.push_back(e.fingerId);
            touchEvents_.push_back(e);
        }
    }

    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        t.deltaPosition = t.position - touchStart_[i];
        // Judged by the net distance, so a finger that moves away and back within one frame stays
        // Stationary. Began, Ended and Canceled keep their phase even when the delta is not zero.
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f))
            t.phase = TouchPhase::Moved;
    }
}

void Input::ResetAll() {
    axes_.clear();
    buttons_.clear();
    // Overwriting the switches instead of feeding false drops pending edges too, so no Up appears.
    // A key still physically down reads as released until it is fed down again.
    keys_ = {};
    mouseButtons_ = {};
    mouseDelta_ = glm::vec2(0.0f);  // the pointer stays where it is
    fedScroll_ = scrollDelta_ = glm::vec2(0.0f);
    // After this, moves and lifts of fingers still on the screen are ignored until they go down
    // again.
    fingersDown_.clear();
    touchEvents_.clear();
    touches_.clear();
    fedText_.clear();
    typedText_.clear();
}

}  // namespace engine
