#pragma once
// Builders for scene files written in a test: an object with its components and children, its
// place, and a component with its fields. What they leave out (no children, an active object, an
// enabled component, no fields) is left out of the JSON too, as scene files leave it out.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

inline nlohmann::json Obj(const std::string& name,
                          nlohmann::json components = nlohmann::json::array(),
                          nlohmann::json children = nlohmann::json::array(), bool active = true) {
    nlohmann::json o = {{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) o["children"] = std::move(children);
    if (!active) o["active"] = false;
    return o;
}

inline nlohmann::json At(nlohmann::json object, std::vector<float> position,
                         std::vector<float> rotation = {0, 0, 0}) {
    object["transform"] = {{"position", position}, {"rotation", rotation}};
    return object;
}

inline nlohmann::json Comp(const std::string& type,
                           nlohmann::json fields = nlohmann::json::object(), bool enabled = true) {
    nlohmann::json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    if (!enabled) c["enabled"] = false;
    return c;
}

}  // namespace testing_support
