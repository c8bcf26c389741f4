#pragma once
// Input: what the player is doing, as one frame sees it — named axes and buttons, keys, the mouse
// pointer and touches, each with pressed / held / released edges per frame.
//
// Lifecycle: one per World, owned by it. The front end (keyboard, mouse, gamepad), the on-screen
// joystick, tests and the autoplay bot feed it through the Set*/Touch* calls at any time; the
// World calls BeginFrame() once at the start of every frame, which turns everything fed since the
// previous frame into the state that every read returns for the whole frame. Reads therefore
// never change in the middle of a frame, and whatever is fed during a frame (for example by a
// component) shows from the next frame on.
//
// Rules:
// - Every press and every release is seen. A press and release fed between two frames shows as
//   Down (and held) in the first frame and Up in the next; a release and re-press shows Up then
//   Down. Faster chatter than that is folded: at most one edge per frame, the last state wins.
// - Axes and buttons are fed by sources (small integers chosen by the feeder: 0 by default, the
//   on-screen joystick uses its own id). An axis reads the value of greatest magnitude among its
//   sources (ties: the lower source id); writing 0 releases that source. A button is held while
//   any source holds it. Negative source ids belong to key bindings; feeders use ids >= 0.
// - Key bindings (BindKeyToButton, BindKeysToAxis) make keys drive named buttons and axes, each
//   binding as a source of its own, so WASD and the arrow keys can both drive "Horizontal".
// - Screen space: pixels with the origin at the bottom-left corner, x to the right and y up (the
//   engine's screen space; the front end flips the window system's y).
// - Touches are listed in the order they began. A finger that went down shows Began for one
//   frame; a finger that was lifted shows Ended for one frame and is then gone. Events of one
//   finger that arrive faster than that (down and up between two frames) are spread over the
//   following frames in order, so a tap is always seen as Began, then Ended.
#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/key.hpp"
#include "platform/input/touch.hpp"

namespace engine {

class Input {
  public:
    static constexpr int kMouseButtonCount = 3;  // 0 primary (left), 1 secondary, 2 middle

    Input() = default;

    // --- Reading (the state of the current frame) -----------------------------------------
    // An axis or button that was never fed reads 0 / false.
    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;      // held
    bool GetButtonDown(std::string_view name) const;  // pressed this frame
    bool GetButtonUp(std::string_view name) const;    // released this frame

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    // The pointer in screen pixels (origin bottom-left) and its movement since the last frame.
    // The delta is zero in the first frame a position is known.
    glm::vec2 MousePosition() const { return mousePosition_; }
    glm::vec2 MouseDelta() const { return mouseDelta_; }
    // The mouse wheel's movement this frame in notches: y > 0 away from the player (scroll up),
    // x > 0 to the right. Zero in a frame in which the wheel did not turn.
    glm::vec2 MouseScrollDelta() const { return scrollDelta_; }
    // Buttons 0..2; any other index reads false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range for an index outside 0..TouchCount()-1.
    const Touch& GetTouch(int index) const;
    std::span<const Touch> Touches() const { return touches_; }

    // Text typed since the last frame (UTF-8), for text fields.
    const std::string& TypedText() const { return typedText_; }

    // --- Feeding (shows from the next BeginFrame) -----------------------------------------
    // Throws std::invalid_argument for an empty name or a value that is not finite.
    void SetAxis(std::string_view name, float value, int source = 0);
    // Adds to this source's value of the axis for the next frame only: the deltas fed between
    // two frames are summed, and a frame with none reads 0 from this source. For movement-like
    // axes such as "Mouse X" fed by a touch pad.
    void AddAxisDelta(std::string_view name, float delta, int source = 0);
    // Throws std::invalid_argument for an empty name.
    void SetButton(std::string_view name, bool down, int source = 0);
    // Every axis value and button this source holds goes back to 0 / released.
    void ReleaseSource(int source);

    // Throws std::out_of_range for Key::Count or a value outside the enum.
    void SetKey(Key key, bool down);
    // Throws std::invalid_argument for a position that is not finite.
    void SetMousePosition(glm::vec2 position);
    // Throws std::out_of_range for a button outside 0..2.
    void SetMouseButton(int button, bool down);
    // Adds wheel movement for the next frame (the notches fed between two frames are summed).
    // Throws std::invalid_argument for a value that is not finite.
    void AddMouseScroll(glm::vec2 notches);

    // Fingers. These are lenient because a window system may lose events (focus changes,
    // ResetAll): moving or lifting a finger that is not down is ignored, and putting down a
    // finger that is already down cancels its old touch first. Positions must be finite.
    void TouchDown(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchUp(int fingerId);
    void TouchCancel(int fingerId);

    void TypeText(std::string_view utf8);

    // --- Bindings ---------------------------------------------------------------------------
    // `key` holds the button while it is down.
    void BindKeyToButton(Key key, std::string_view button);
    // The axis reads -1 while `negative` is down, +1 while `positive` is down, 0 with both.
    void BindKeysToAxis(Key negative, Key positive, std::string_view axis);
    // Removes every binding and releases what they held.
    void ClearBindings();
    // Adds the desktop layout: A/D and Left/Right → "Horizontal", S/W and Down/Up → "Vertical",
    // Space → "Jump", LeftShift and RightShift → "Sprint", LeftCtrl and E → "Fire1",
    // Enter → "Submit", Escape → "Cancel". ("Mouse X"/"Mouse Y" are left to the front end or
    // the touch pad, so that moving the mouse over buttons does not turn the camera.)
    void MakeDefaultBindings();

    // --- Frame ------------------------------------------------------------------------------
    // Called by the World once at the start of every frame, after the new events were fed.
    void BeginFrame();
    // Forgets all state, fed and current: every axis reads 0, nothing is held, no touches,
    // and nothing is reported as released. Bindings and the pointer position stay.
    void ResetAll();

  private:
    // One on/off control (key, mouse button, named button) with its per-frame edges.
    struct Switch {
        bool fed = false;  // the latest state fed
        bool held = false;
        bool down = false;
        bool up = false;
        int unseen = 0;  // changes of `fed` not yet shown as edges
        void Feed(bool on);
        void Advance();
    };
    struct SourceValue {
        int source;
        float value;
    };
    struct Axis {
        std::vector<SourceValue> values;  // held values, by source id
        std::vector<SourceValue> deltas;  // per-frame sums, by source id
        float value = 0.0f;               // this frame's reading
    };
    struct Button {
        std::vector<int> sources;  // sources holding it
        Switch state;
    };
    struct Binding {
        Key negative;  // for a button binding: the key
        Key positive;  // for a button binding: the same key
        bool axis;
        std::string name;
        int source;
    };
    struct TouchEvent {
        enum Kind { Down, Move, Up, Cancel } kind;
        int fingerId;
        glm::vec2 position;
    };

    Axis& AxisNamed(std::string_view name, const char* caller);
    Button& ButtonNamed(std::string_view name, const char* caller);
    void ApplyBinding(const Binding& binding);
    void AdvanceTouches();
    bool FingerDown(int fingerId) const;

    std::map<std::string, Axis, std::less<>> axes_;
    std::map<std::string, Button, std::less<>> buttons_;
    std::array<Switch, kKeyCount> keys_{};
    std::array<Switch, kMouseButtonCount> mouseButtons_{};
    std::vector<Binding> bindings_;

    glm::vec2 fedMousePosition_{0.0f};
    bool mouseFed_ = false;    // a position was fed since ResetAll
    bool mouseKnown_ = false;  // a position was shown in an earlier frame
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 fedScroll_{0.0f};
    glm::vec2 scrollDelta_{0.0f};

    std::vector<int> fingersDown_;         // fed side: fingers down now
    std::vector<TouchEvent> touchEvents_;  // fed since the last frame, or held back from it
    std::vector<TouchEvent> touchScratch_;
    std::vector<glm::vec2> touchStart_;
    std::vector<int> heldBackFingers_;
    std::vector<Touch> touches_;

    std::string fedText_;
    std::string typedText_;
};

}  // namespace engine
