#pragma once
// Bullet-side state of colliders and rigid bodies, private to platform/physics (game code never
// includes this header). A Collider owns one ColliderState and a RigidBody one BodyState from the
// moment it joins the physics world until it leaves it; the Physics service creates and fills
// them and removes every Bullet object from the Bullet world before the object is deleted.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/slot_list.hpp"

namespace engine {

class Collider;
class RigidBody;

namespace physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// What a btCollisionObject's user pointer names (its user index says which).
enum OwnerKind : int { kOwnerCollider = 1, kOwnerBody = 2 };

// Broadphase groups: they only decide which pairs the dynamics world simulates. Queries (rays,
// sweeps, trigger tests) filter by their own rules.
enum FilterGroup : int {
    kGroupBody = 1,       // rigid bodies, dynamic or kinematic
    kGroupStatic = 2,     // colliders without a rigid body
    kGroupCharacter = 4,  // character colliders (kinematic capsules)
    kGroupTrigger = 8,    // trigger volumes: never simulated, found by contact tests
};

// The authored values a collider's shape was built from; a change rebuilds the shape.
struct ShapeKey {
    float values[6] = {};
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;    // in world units: the object's scale is baked in
    std::unique_ptr<btCollisionObject> object;  // when the collider stands alone
    RigidBody* body = nullptr;                  // the body whose compound shape holds `shape`
    RigidBody* carrier = nullptr;  // the nearest rigid body at or above the object (triggers)
    ShapeKey key;
    bool keyValid = false;
    bool registered = false;
    bool character = false;    // a CharacterController
    bool trigger = false;      // isTrigger as applied
    bool solidStatic = false;  // stands alone in the world as static solid geometry
    uint64_t serial = 0;       // registration order: pairs and events are sorted by it
    size_t slot = 0;           // its index in the service's list of colliders, while registered
    size_t movedSlot = kNotListed;      // in the list of colliders whose object moved
    size_t placementSlot = kNotListed;  // in the list of colliders to place (body, stand-alone)
    size_t triggerSlot = kNotListed;    // in the list of stand-alone triggers
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool poseValid = false;
};

struct BodyState {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;  // a compound of the colliders, or an empty shape
    std::vector<Collider*> colliders;         // in the compound, in child order
    bool registered = false;
    bool inWorld = false;
    bool needsRebuild = true;
    size_t slot = 0;                // its index in the service's list of bodies, while registered
    size_t movedSlot = kNotListed;  // in the list of bodies whose object moved
    // The values the Bullet body was built with.
    bool kinematic = false;
    bool gravity = true;
    bool frozen = false;
    float mass = 1.0f;
    glm::vec3 angularFactor{1.0f};
    float friction = 0.5f;
    // Kept across rebuilds, and set before the body exists.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 pendingForce{0.0f};
    glm::vec3 pendingImpulse{0.0f};  // as a change of momentum
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace physics_detail
}  // namespace engine
