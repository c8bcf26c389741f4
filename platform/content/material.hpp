#pragma once
// Material and Texture: the asset records of the renderer's looks, named in registry files
// (kinds "material" and "texture", see asset_registry.hpp).
//
//   {"kind": "texture", "name": "Checker", "file": "textures/checker.png"}
//   {"kind": "material", "name": "Dress", "color": [1, 1, 1, 1], "texture": "Checker",
//    "emissionMap": "", "emission": [0, 0, 0]}
//
// A texture names its image file, relative to the content folder. A material is the starting
// look of a shared material: a colour, a main texture and an emission texture (each the name of
// a texture asset, empty for none) and an emission colour. These records are read-only; what
// renderers draw and code changes at run time is the material's one shared instance, made from
// the record by the World's Materials service (platform/render/materials.hpp).
// Plain shared values owned by the Assets service.
#include <string>

#include <boost/describe/class.hpp>
#include <glm/glm.hpp>

namespace engine {

struct Texture {
    std::string name;
    std::string file;
};
BOOST_DESCRIBE_STRUCT(Texture, (), (name, file))

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::string texture;      // main texture: a texture asset's name; empty for none
    std::string emissionMap;  // emission texture: a texture asset's name; empty for none
    glm::vec3 emission{0.0f};
};
BOOST_DESCRIBE_STRUCT(Material, (), (name, color, texture, emissionMap, emission))

}  // namespace engine
