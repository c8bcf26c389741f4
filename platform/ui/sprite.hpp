#pragma once
// Sprite: a named picture for images and sprite renderers — the texture it is cut from (a file
// name under content/, or empty for a flat colour), its size in pixels, a tint and how many pixels
// make one world unit when a SpriteRenderer shows it in the world. Plain shared, read-only data:
// the Assets service holds each sprite by name and Asset<Sprite> fields share it.
//
// The asset kind "sprite" reads one entry of a registry file in content/assets/:
//   {"name": "Coin", "texture": "ui/coin.png", "size": [64, 64], "color": [1, 0.9, 0.2, 1],
//    "pixelsPerUnit": 100}
// "size" is required (two numbers > 0); "texture" (string), "color" ([r, g, b] or [r, g, b, a],
// each 0..1, default white) and "pixelsPerUnit" (> 0, default 100) are optional. The keys "name",
// "kind" and "type" are left to the registry; any other key is an error, so a misspelt field is
// reported instead of ignored.
#include <functional>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Sprite {
    std::string name;
    std::string texture;
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};
    float pixelsPerUnit = 100.0f;
};
BOOST_DESCRIBE_STRUCT(Sprite, (), (name, texture, size, color, pixelsPerUnit))

// Reads one "sprite" entry; each problem goes to `error` (naming the sprite and the field) and
// the result is null if there was any.
std::shared_ptr<Sprite> LoadSprite(const nlohmann::json& entry,
                                   const std::function<void(std::string)>& error);

}  // namespace engine
