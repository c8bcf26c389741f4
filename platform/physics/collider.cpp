/*
 * Turns the authored fields of each collider kind into Bullet shapes and hands the collider to the
 * Physics service when it is enabled or disabled. Enabling builds nothing by itself: the service
 * later calls ShapeValues to notice changes and MakeShape to build the shape. WorldBox works
 * without Bullet, from the transform and LocalHalfExtents.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_state.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"

namespace engine {

using physics_detail::ColliderState;

namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

// Mirrored (negative) scales count by their size, and a zero scale is lifted to kMinSize so that
// no shape collapses to nothing.
glm::vec3 AbsScale(const glm::vec3& s) {
    return glm::max(glm::abs(s), glm::vec3(kMinSize));
}

// The long axis of a capsule and the two across it.
struct CapsuleAxes {
    int along;
    int across1;
    int across2;
};
// Directions outside 0..2 are clamped. Direction 1 gives along = 1 (Y), across1 = 2 (Z) and
// across2 = 0 (X).
CapsuleAxes AxesOf(int direction) {
    const int d = std::clamp(direction, 0, 2);
    return {d, (d + 1) % 3, (d + 2) % 3};
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int direction,
                                              const glm::vec3& scale) {
    const glm::vec3 s = AbsScale(scale);
    const CapsuleAxes ax = AxesOf(direction);
    const float r = std::max(kMinSize, radius * std::max(s[ax.across1], s[ax.across2]));
    // Bullet wants the length between the cap centres, not end to end. Height 2 and radius 0.5 at
    // scale (1, 3, 2) along Y give r = 1 and h = 6 - 2 = 4; a capsule too short for its caps gets
    // h = 0, a sphere.
    const float h = std::max(0.0f, height * s[ax.along] - 2.0f * r);
    switch (ax.along) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, h);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, h);
        default:
            return std::make_unique<btCapsuleShape>(r, h);
    }
}

}  // namespace

// --- Collider -----------------------------------------------------------------------------------

Collider::Collider() = default;
// state_ is left out: a copy starts unregistered and gets its own state when it is enabled.
Collider::Collider(const Collider& other)
    : Component(other), center(other.center), isTrigger(other.isTrigger) {}
// Defined here because deleting state_ needs the complete ColliderState, which the header only
// declares.
Collider::~Collider() = default;

void Collider::OnEnable() {
    GetWorld().Get<Physics>().Register(*this);
}

void Collider::OnDisable() {
    // Find may give null where Get is used on enabling, so disabling works without the service.
    if (auto* physics = GetWorld().Find<Physics>()) physics->Unregister(*this);
}

bool Collider::InWorld() const {
    return state_ && state_->registered;
}

RigidBody* Collider::AttachedRigidBody() const {
    // Stays null after enabling until the service has placed the collider.
    return state_ ? state_->body : nullptr;
}

OrientedBox Collider::WorldBox() const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    OrientedBox box;
    box.center = t.TransformPoint(center);
    box.rotation = FollowsRotation() ? t.Rotation() : glm::quat(1, 0, 0, 0);
    box.halfExtents = LocalHalfExtents() * scale;
    return box;
}

// --- BoxCollider --------------------------------------------------------------------------------

void BoxCollider::ShapeValues(float (&out)[6]) const {
    // Slots left unwritten keep the zeros of ShapeKey, so two keys of the same collider compare
    // reliably.
    out[0] = size.x;
    out[1] = size.y;
    out[2] = size.z;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size) * AbsScale(scale) * 0.5f, glm::vec3(kMinSize));
    auto shape = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    const float margin = std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z}));
    // A half size of 0.5 keeps the margin of 0.04; a half size of 0.01 gets 0.005.
    shape->setMargin(margin);
    return shape;
}

// --- SphereCollider -----------------------------------------------------------------------------

void SphereCollider::ShapeValues(float (&out)[6]) const {
    out[0] = radius;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    const glm::vec3 s = AbsScale(scale);
    return std::make_unique<btSphereShape>(
        std::max(kMinSize, std::abs(radius) * std::max({s.x, s.y, s.z})));
}

// --- CapsuleCollider ----------------------------------------------------------------------------

void CapsuleCollider::ShapeValues(float (&out)[6]) const {
    out[0] = radius;
    out[1] = height;
    out[2] = static_cast<float>(direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    return MakeCapsule(radius, height, direction, scale);
}

glm::vec3 CapsuleCollider::LocalHalfExtents() const {
    const CapsuleAxes ax = AxesOf(direction);
    glm::vec3 half(0.0f);
    // A height below the two caps counts as a sphere, matching MakeCapsule.
    half[ax.along] = std::max(height * 0.5f, radius);
    half[ax.across1] = radius;
    half[ax.across2] = radius;
    return half;
}

// --- CharacterController (its shape; the mover is in character_controller.cpp) ----------------

void CharacterController::ShapeValues(float (&out)[6]) const {
    // stepOffset and slopeLimit don't shape the capsule, so changing them rebuilds nothing.
    out[0] = radius;
    out[1] = height;
}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(const glm::vec3& scale) const {
    return MakeCapsule(radius, height, 1, scale);
}

glm::vec3 CharacterController::LocalHalfExtents() const {
    return {radius, std::max(height * 0.5f, radius), radius};
}

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace engine
