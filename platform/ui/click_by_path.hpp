#pragma once
// ClickByPath: clicks a UI element named by its path ("/Canvas/Panel/OkButton"), for tests and
// the autoplay bot, the way a player's tap would: a press and release at the centre of the
// element's rectangle through the PointerEvents dispatcher, under its own pointer id. It refuses,
// and says why, when the element is missing or inactive, has no enabled click handler on it or
// above it, is not on an enabled canvas, is not interactable (its own switch or a canvas group),
// does not take hits at its centre (no raycast target there, or a group lets the pointer pass),
// or is covered there by another element, or while a full-screen ad covers the whole screen.
// CanClickByPath makes the same checks without clicking, for a bot that looks for what it may tap.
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

}  // namespace engine::ui
