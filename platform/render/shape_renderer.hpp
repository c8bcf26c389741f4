#pragma once
// ShapeRenderer: makes its object visible as one primitive shape, for the window to draw — rooms,
// furniture, characters, the car and markers are all built from these. The shape fills the local
// box `size` centred at `center` (before the object's scale): a Box is that box; a Sphere the
// ellipsoid inside it; a Capsule and a Cylinder stand along local Y with height size.y and an
// elliptic section size.x by size.z (a capsule's caps are half-spheres of the smaller radius, and
// a capsule lower than it is wide is drawn as a sphere, all of it cap); a Plane is the size.x by
// size.z rectangle through the centre, facing +Y (size.y is ignored).
//
// Parts and material slots. A Box, a Cylinder and a Capsule have two parts, their side (part 0:
// the four side faces, the round side, the body) and their ends (part 1: top and bottom, the two
// discs, the two caps); a Sphere and a Plane have one. Part i is drawn with slot i, and parts past
// the last slot with the last slot, so a single slot colours the whole shape. Slots past the last
// part draw the last part again on top, one layer each (a see-through tint, a glow, a decal), as
// a mesh with more materials than parts would. A renderer with no slot draws plain white.
//
// Materials. `materials` holds the authored slots: each names a shared material asset
// ("material": its name), or else describes a look of its own (colour, texture file, emission).
// They are read once, the first time the renderer draws or its materials are asked for; from then
// on each slot holds a MaterialInstance, changed through the methods below:
//   - SharedMaterial(s): the instance slot s draws. For a slot that names a material asset it is
//     that asset's one instance (Materials service), so changing it changes every renderer that
//     names the material, now and in scenes loaded later.
//   - SetSharedMaterial(s, ...): puts a material (an instance, or a material asset's instance)
//     into slot s; SetSharedMaterials replaces the whole list.
//   - GetMaterial(s): this renderer's own copy of slot s's material, made on first use, so
//     changing it (a colour fade on one object) changes no other renderer.
// A copy of the renderer (a clone) shares the shared materials and gets its own copies of the
// source's own ones.
//
// Lifecycle: a component with authored fields; nothing happens per frame. While it is enabled on
// an active object it is listed with the World's Renderers service, which the window draws from.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/render/material_instance.hpp"
#include "platform/render/renderers.hpp"

namespace engine {

struct MaterialSlot {
    Asset<Material> material;  // a shared material by name; when set, the fields below are unused
    glm::vec4 color{1.0f};     // multiplies the texture; alpha below 1 is see-through
    std::string texture;       // image file name under content/, empty for none
    glm::vec3 emission{0.0f};  // light given off, added after lighting (0 = none)
};
BOOST_DESCRIBE_STRUCT(MaterialSlot, (), (material, color, texture, emission))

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

    using MaterialList = std::vector<std::shared_ptr<MaterialInstance>>;

    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    std::vector<MaterialSlot> materials{MaterialSlot{}};
    // Set by code, not authored: multiplies the alpha of every slot this renderer draws, without
    // touching the (shared) materials; 0 draws nothing. The orbit camera fades the character it
    // comes too close to this way.
    float opacity = 1.0f;

    // How many parts a shape has (see above).
    static int PartCount(Shape shape);

    size_t MaterialCount();
    // The material that `slot` draws; null past the last slot.
    std::shared_ptr<MaterialInstance> SharedMaterial(size_t slot = 0);
    // Every slot's material, in slot order (never null).
    const MaterialList& SharedMaterials();
    // Puts a material into an existing slot. Throws std::out_of_range past the last slot and
    // std::invalid_argument for a null material or an empty asset.
    void SetSharedMaterial(size_t slot, std::shared_ptr<MaterialInstance> material);
    void SetSharedMaterial(size_t slot, const Asset<Material>& material);
    // Replaces every slot; throws std::invalid_argument (changing nothing) if one is null.
    void SetSharedMaterials(MaterialList list);

    // This renderer's own copy of `slot`'s material, made from the shared one the first time.
    // A renderer without slots gets a white slot 0; past the last slot throws std::out_of_range.
    MaterialInstance& GetMaterial(size_t slot = 0);
    // Sets the colour of this renderer's own slot-0 material.
    void SetColor(const glm::vec4& color);

    // The shape's box in the object's local space, and that box turned into a world-space
    // axis-aligned box through the object's transform.
    Bounds LocalBounds() const;
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(ShapeRenderer, (), (shape, size, center, materials), (), ())

  private:
    friend class Renderers;
    // The slots' instances at run time. A copy shares the shared instances and copies the owned
    // ones, so that a clone's own look is its own.
    struct LiveSlots {
        LiveSlots() = default;
        LiveSlots(const LiveSlots& other);
        LiveSlots& operator=(const LiveSlots&) = delete;
        bool resolved = false;
        MaterialList list;
        std::vector<bool> own;  // the instance is this renderer's copy
    };

    void Resolve();
    void CheckSlot(size_t slot, const char* what) const;

    LiveSlots live_;
    RenderListPlace listed_;
};

}  // namespace engine
