#pragma once
// Draws what the ad display asks for over the game: banners as labelled boxes with an "Ad"
// badge, and a full-screen ad as an opaque screen with a card of its format, its label, whether
// it is a test ad, a rewarded video's time to its reward, its countdown and, once it can be
// closed, a close button.
#include <glm/vec2.hpp>

struct ImDrawList;

namespace engine {
class World;
}

namespace app {

void DrawAdOverlays(engine::World& world, glm::ivec2 size, ImDrawList& list);
// True (and the ad closed) when a click at `screen` hits the close button of a full-screen ad;
// the click then goes no further. Any click while a full-screen ad is up is swallowed.
bool AdOverlayTakesClick(engine::World& world, glm::vec2 screen, glm::ivec2 size);

}  // namespace app
