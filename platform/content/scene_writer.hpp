#pragma once
// Writing scenes back to JSON, in the form scene_loader.hpp reads, so that tools and tests can
// make content from a running World.
//
// The output is canonical: loading a canonical file and writing it back gives equal JSON.
// Canonical means: keys with their default value are left out (tag "Untagged", layer 0, active
// true, position [0,0,0], rotation [0,0,0], scale [1,1,1], enabled true, empty "components",
// "children", "fields" and "templates"; "objects" is always written); fields follow the canonical
// form of field_codec.hpp; rotations are Euler angles in [0, 360) rounded to 0.001 degree, with x
// in [0, 90] or [270, 360) (the range QuatToEuler returns); includes are written out in place.
// Components are written by their registered type name.
// Plain functions: they read the World and return JSON that the caller owns.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::content {

// {"objects": [every root but the templates folder], "templates": [the scene's templates]}.
nlohmann::json WriteSceneJson(World& world);
// One object with its components and children.
nlohmann::json WriteObjectJson(const SceneObject& object);
// WriteSceneJson as text, indented by two spaces.
std::string WriteSceneText(World& world);

}  // namespace engine::content
