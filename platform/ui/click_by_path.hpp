#pragma once
// ClickByPath: clicks a UI element named by its path ("/Canvas/Panel/OkButton"), for tests and
// the autoplay bot, the way a player's tap would: a press and release at the centre of the
// element's rectangle through the PointerEvents dispatcher, under its own pointer id. It refuses,
// and says why, when the element is missing or inactive, has no enabled click handler on it or
// above it, is not on an enabled canvas, is not interactable (its own switch or a canvas group),
// does not take hits at its centre (no raycast target there, or a group lets the pointer pass),
// or is covered there by another element, or while a full-screen ad covers the whole screen.
// CanClickByPath makes the same checks without clicking, for a bot that looks for what it may
// tap. What a player cannot see is refused too: an element whose centre lies off the screen, or
// outside the clip of a RectMask above it (a list item scrolled out of its scroll view), and one
// that the canvas groups above it fade out (a combined alpha below 0.01).
//
// PressByPath and ReleaseByPath do the two halves of a tap apart, for held buttons (HoldButton):
// the press makes the same checks as ClickByPath and puts a finger down at the element's centre,
// a finger of its own per element, so several elements can be held at once (a pedal and a
// steering button); the release names the same element and lifts that finger at its centre (or,
// when the element is no longer shown, lifts it without a click). A release is refused only when
// that finger is not down: a finger can always be lifted, and a button hidden while held was
// released when it was hidden.
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace engine::ui {

struct ClickResult {
    bool clicked = false;  // clicked (ClickByPath) or clickable (CanClickByPath)
    std::string reason;    // why not; empty otherwise
    explicit operator bool() const { return clicked; }
};

ClickResult ClickByPath(World& world, std::string_view path);
// The same checks without clicking: whether a player could click it now.
ClickResult CanClickByPath(World& world, std::string_view path);

// Presses and holds the element (refused as ClickByPath refuses, or when it is already held).
ClickResult PressByPath(World& world, std::string_view path);
// Lifts the finger that PressByPath put on the element.
ClickResult ReleaseByPath(World& world, std::string_view path);

}  // namespace engine::ui
