/*
 * Turns one JSON registry entry into a Sprite and registers that loader for the "sprite" asset
 * kind during static initialization. LoadSprite takes the name first so that messages can carry
 * it, then walks the keys, checking each value before it is stored. A bad field is reported
 * through the callback and only clears a flag, so one load can list problems in several fields,
 * and the half-filled sprite is dropped at the end.
 */
#include "platform/ui/sprite.hpp"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/assets.hpp"

namespace engine {

namespace {

// Succeeds only for an array of minCount to maxCount finite numbers; `out` needs room for
// maxCount. Elements past the array's end are untouched, and a failure may leave earlier ones
// already written.
bool ReadNumbers(const nlohmann::json& v, size_t minCount, size_t maxCount, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

[[maybe_unused]] const bool kSpriteKind = [] {
    AssetKinds::Instance().Add(
        {"sprite", typeid(Sprite),
         [](const nlohmann::json& entry, const std::function<void(std::string)>& error) {
             return std::static_pointer_cast<void>(LoadSprite(entry, error));
         }});
    return true;
}();

}  // namespace

std::shared_ptr<Sprite> LoadSprite(const nlohmann::json& entry,
                                   const std::function<void(std::string)>& error) {
    // Iterators give a key() only for objects; on a filled array the loop below would throw.
    if (!entry.is_object()) {
        error("sprite entry is not an object");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    if (auto it = entry.find("name"); it != entry.end() && it->is_string())
        sprite->name = it->get<std::string>();
    const std::string who = sprite->name.empty() ? "sprite" : "sprite '" + sprite->name + "'";
    bool ok = true;
    auto fail = [&](std::string message) {
        error(who + ": " + message);
        ok = false;
    };

    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "name" || key == "kind" || key == "type") continue;
        if (key == "texture") {
            if (v.is_string())
                sprite->texture = v.get<std::string>();
            else
                fail("\"texture\" must be a string (a file name)");
        } else if (key == "size") {
            float s[2];
            if (!ReadNumbers(v, 2, 2, s) || s[0] <= 0 || s[1] <= 0)
                fail("\"size\" must be [width, height] in pixels, both above 0");
            else
                sprite->size = {s[0], s[1]};
        } else if (key == "color") {
            // Alpha starts at 1, so [1, 0.9, 0.2] passes the range check and is stored opaque.
            float c[4] = {1, 1, 1, 1};
            bool inRange = ReadNumbers(v, 3, 4, c);
            for (float x : c)
                inRange = inRange && x >= 0.0f && x <= 1.0f;
            if (!inRange)
                fail("\"color\" must be [r, g, b] or [r, g, b, a] with each part in 0..1");
            else
                sprite->color = {c[0], c[1], c[2], c[3]};
        } else if (key == "pixelsPerUnit") {
            if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() <= 0)
                fail("\"pixelsPerUnit\" must be a number above 0");
            else
                sprite->pixelsPerUnit = v.get<float>();
        } else {
            fail(fmt::format("unknown field \"{}\" (known: texture, size, color, pixelsPerUnit)",
                             key));
        }
    }
    // Tests for the key, not its value, so a malformed size is reported once, by the loop.
    if (!entry.contains("size")) fail("\"size\" is missing");
    return ok ? sprite : nullptr;
}

}  // namespace engine
