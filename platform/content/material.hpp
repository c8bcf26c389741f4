#pragma once
// Material and Texture: the thin asset handles of the renderer's looks, named in registry files
// (kinds "material" and "texture", see asset_registry.hpp). A material is a colour, an optional
// texture by name and an emission colour; a texture names its image file, relative to the
// content folder. Plain shared, read-only values owned by the Assets service.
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
    std::string texture;  // a texture asset's name; empty for none
    glm::vec3 emission{0.0f};
};
BOOST_DESCRIBE_STRUCT(Material, (), (name, color, texture, emission))

}  // namespace engine
