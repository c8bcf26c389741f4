#pragma once
// CharacterController: the capsule mover of a walking character. Move(displacement) moves the
// object by that world-space displacement at once, stopped by colliders and sliding along them,
// climbing steps up to `stepOffset` and slopes up to `slopeLimit`, and reports what it touched.
//
// Lifecycle: a component, and a collider (it derives from Collider). While enabled on an active
// object its upright capsule stands in the physics world: rigid bodies bounce off it, casts hit
// it and it sets off triggers (OnTriggerEnter/Stay/Exit go to both objects). It follows its
// object's transform, so a character placed by code or walked by a navigation agent is where its
// object is. A disabled controller leaves the world and Move does nothing.
//
// The capsule: `center` (local space, rotated with the object), `height` end to end and `radius`
// (scaled by the object's scale), always upright. `isTrigger` is ignored. Move never collides with
// triggers, nor with colliders on the character's own object or its children (items it carries),
// nor with colliders on the "Ignore NavMesh" layer (door leaves: they open for whoever walks up,
// so a character walks on where the mesh lets it; casts still hit them).
#include <cstdint>

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/collider.hpp"

namespace engine {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
// True when the two share a flag: `if (cc.GetCollisionFlags() & CollisionFlags::Below)`.
constexpr bool operator&(CollisionFlags a, CollisionFlags b) {
    return (static_cast<uint8_t>(a) & static_cast<uint8_t>(b)) != 0;
}

class CharacterController : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;   // highest ledge it walks up
    float slopeLimit = 45.0f;  // steepest walkable slope, degrees

    // Moves by `displacement` (world space) with collision and sliding. Returns what the capsule
    // touched on the way: Below (ground), Sides, Above (ceiling).
    CollisionFlags Move(const glm::vec3& displacement);

    // The flags of the last Move. Grounded means "touched ground below in its last move".
    CollisionFlags GetCollisionFlags() const { return flags_; }
    bool IsGrounded() const { return flags_ & CollisionFlags::Below; }
    // The displacement the last Move carried out, divided by the frame time of that frame.
    const glm::vec3& Velocity() const { return velocity_; }

    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(CharacterController, (Collider), (radius, height, stepOffset, slopeLimit),
                         (), ())

  private:
    friend class Physics;
    void ShapeValues(float (&out)[6]) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 LocalHalfExtents() const override;
    bool FollowsRotation() const override { return false; }

    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
