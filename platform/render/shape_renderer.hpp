#pragma once
// ShapeRenderer: makes its object visible as one primitive shape, for the window to draw — rooms,
// furniture, characters, the car and markers are all built from these. The shape fills the local
// box `size` centred at `center` (before the object's scale): a Box is that box; a Sphere the
// ellipsoid inside it; a Capsule and a Cylinder stand along local Y with height size.y and an
// elliptic section size.x by size.z (a capsule's caps are half-spheres of the smaller radius, and
// a capsule lower than it is wide is drawn as a sphere); a Plane is the size.x by size.z rectangle
// through the centre, facing +Y (size.y is ignored).
//
// Materials are slots, as a mesh with several parts would have; the shapes use slot 0 and the
// others are kept for content that names them. A renderer with no slot draws plain white.
//
// Lifecycle: a component with authored fields only; nothing happens per frame.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"

namespace engine {

struct MaterialSlot {
    glm::vec4 color{1.0f};     // multiplies the texture; alpha below 1 is see-through
    std::string texture;       // file name under content/, empty for none
    glm::vec3 emission{0.0f};  // light given off, added after lighting (0 = none)
};
BOOST_DESCRIBE_STRUCT(MaterialSlot, (), (color, texture, emission))

// An axis-aligned box by centre and half extents.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
};

class ShapeRenderer : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane };
    BOOST_DESCRIBE_NESTED_ENUM(Shape, Box, Sphere, Capsule, Cylinder, Plane)

    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    std::vector<MaterialSlot> materials{MaterialSlot{}};

    // Slot 0, or plain white when there is none.
    const MaterialSlot& Material() const;
    // Sets slot 0's colour (making the slot if there is none).
    void SetColor(const glm::vec4& color);

    // The shape's box in the object's local space, and that box turned into a world-space
    // axis-aligned box through the object's transform.
    Bounds LocalBounds() const;
    Bounds WorldBounds() const;

    BOOST_DESCRIBE_CLASS(ShapeRenderer, (), (shape, size, center, materials), (), ())
};

}  // namespace engine
