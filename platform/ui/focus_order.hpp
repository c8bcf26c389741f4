#pragma once
// FocusOrder: the buttons that keyboard and gamepad focus can reach now, in tab order, from what
// the UI itself knows: every enabled Button (a HoldButton too) on an active object under an
// enabled canvas that a tap by path would reach (ui::CanClickByPath: shown on the screen, not
// faded out, not covered, interactable, and named by a path of its own).
//
// Order: the buttons with an authored `tabIndex` (above 0) first, in ascending order; then the
// rest in screen order (top to bottom, then left to right; centres less than 24 pixels apart in
// height share a row). Ties keep screen order.
//
// StartTarget picks where focus starts when the player presses Enter (or moves) with nothing
// focused: the panel's default button (`isDefault`), the frontmost one when several panels show
// one; else the first button that is not a video offer; else none. Focus never starts on a
// video offer (`videoOffer`): the player moves it there.
//
// Plain functions over the World; a FocusTarget holds a path and screen points only.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace engine::ui {

struct FocusTarget {
    std::string path;
    glm::vec2 center{0.0f};  // screen pixels, origin bottom-left
    bool hold = false;       // a HoldButton: held while the key is down
    bool isDefault = false;
    bool videoOffer = false;
    int tabIndex = 0;
    size_t drawOrder = 0;  // larger is nearer the front
};

std::vector<FocusTarget> FocusOrder(World& world);

// Where focus starts among `targets` (as FocusOrder lists them); null when nowhere.
const FocusTarget* StartTarget(const std::vector<FocusTarget>& targets);

}  // namespace engine::ui
