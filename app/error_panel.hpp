#pragma once
// The error panel of `hearthwick --watch`: while the last save had errors, a dark red panel at
// the top of the window says that the scene was not reloaded and runs on as it was, and lists
// the errors as the loader reports them, each with its file and place first, then the object,
// component, field and message, wrapped to the panel's width. What does not fit is counted on
// a last line (the log has every error). A reload that succeeds takes the panel away.
// Plain functions over the World's ContentWatch; nothing is drawn where it has no errors.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct ImDrawList;

namespace engine {
class World;
}

namespace app {

class ContentWatch;

// The panel's text: the heading, then one line per error (at most `maxErrors` of them, then a
// line that counts the rest). Empty when the panel is not shown.
std::vector<std::string> ErrorPanelLines(const ContentWatch& watch, size_t maxErrors = 1000);

// Draws the panel over everything else, for a drawable of `size` pixels.
void DrawErrorPanel(engine::World& world, glm::ivec2 size, ImDrawList& list);

}  // namespace app
