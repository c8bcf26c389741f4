#pragma once
// UiFocus: the window's keyboard and gamepad focus, so a player without a mouse can reach and
// press every button a mouse player can. The focus is one of the buttons that a tap would reach
// now, as the UI lists them in tab order (ui::FocusOrder: an authored tabIndex first, then
// screen order), or, while a full-screen ad can be closed, that ad's close button, the only
// thing a tap reaches then.
//
// Rules:
// - Nothing is focused until the player navigates: Next/Previous step through the buttons in
//   tab order and wrap; a direction moves to the nearest button that way (and stays when there
//   is none). From nothing, Next takes the first button, Previous the last and a direction the
//   one Activate would pick.
// - Activate presses the focused button: a tap through ui::ClickByPath, or, for a held button, a
//   press through ui::PressByPath that lasts until Deactivate. With nothing focused it focuses,
//   when asked to, where focus starts (ui::StartTarget: the panel's default button, the
//   frontmost when several show one; else the first that is not a video offer), so one press
//   shows where the focus is and the next one presses it.
// - The focus follows the screen: when its button hides or a tap could no longer reach it, it
//   moves to the nearest button a tap reaches that is not a video offer, or clears when there
//   is none. A key press that
//   finds its button gone only moves the focus: it never presses what the player did not see
//   focused.
// - Clear (a mouse click, a touch, the gamepad's B) drops the focus; a hold under way lasts
//   until Deactivate.
//
// Lifecycle: made by the Desktop over its World, which must outlive it; it holds paths and
// screen points only, never pointers into the World.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct ImDrawList;

namespace engine {
class World;
}

namespace app {

enum class FocusMove { Next, Previous, Up, Down, Left, Right };

// Where the focus mark goes: the corners of the focused button's screen rectangle (screen
// pixels, origin bottom-left), and whether it sits on the full-screen ad (drawn over it) or on a
// canvas (drawn over the canvases, under the ads).
struct FocusMark {
    std::array<glm::vec2, 4> corners{};
    bool onAd = false;
};

class UiFocus {
  public:
    explicit UiFocus(engine::World& world) : world_(world) {}

    // Tab / Shift+Tab and the gamepad's D-pad.
    void Move(FocusMove move);
    // Enter or the gamepad's A went down. True when the focus took the press: it pressed the
    // focused button (or only moved the focus, its button being gone), or, with nothing focused
    // and `focusWhenNone`, it focused a button. False leaves the key to the game.
    bool Activate(bool focusWhenNone);
    // The key that Activate took came up: lets go of the button it holds, if any.
    void Deactivate();
    // A mouse click or a touch (the mouse player sees no stray mark), or the gamepad's B (so A
    // jumps again).
    void Clear();
    // Once a frame: moves the focus on when its button hid or cannot be tapped.
    void Follow();

    bool HasFocus() const { return focus_.has_value(); }
    // The focused button's path; empty with nothing focused or on the ad's close button.
    std::string FocusedPath() const { return focus_ ? focus_->path : std::string(); }
    bool FocusesAdClose() const { return focus_ && focus_->adClose; }
    // The path held down since Activate; empty when nothing is held.
    const std::string& HeldPath() const { return held_; }
    // Where to draw the mark, with the focus as it stands; none with nothing focused.
    std::optional<FocusMark> Mark() const;

  private:
    struct Target {
        std::string path;  // empty for the ad's close button
        glm::vec2 center{0.0f};
        bool hold = false;
        bool adClose = false;
        bool videoOffer = false;
        bool start = false;  // where focus starts from nothing
    };

    // What a tap reaches now, in tab order.
    std::vector<Target> Targets() const;
    // Where focus starts; null when only video offers are shown.
    static const Target* Start(const std::vector<Target>& targets);
    // The index of the focused target among `targets`, if it is still there.
    std::optional<size_t> Find(const std::vector<Target>& targets) const;
    // Moves a focus whose target is gone to the nearest target, or clears it. True when the
    // focus was still in place.
    bool Keep(const std::vector<Target>& targets);
    void FocusOn(const Target& target) { focus_ = target; }

    engine::World& world_;
    std::optional<Target> focus_;
    std::string held_;
};

// Draws the mark: a thick yellow rounded outline with a dark edge, a little outside the
// rectangle, for a drawable `height` pixels high.
void DrawFocusMark(ImDrawList& list, const FocusMark& mark, float height);

}  // namespace app
