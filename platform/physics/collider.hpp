#pragma once
// Colliders: the shapes of the physics world — BoxCollider, SphereCollider and CapsuleCollider
// (the CharacterController is a collider too, see character_controller.hpp).
//
// Lifecycle: a collider is a component; it takes part in the physics world (world.Get<Physics>())
// while it is enabled and its object is active, and leaves it when disabled, deactivated or
// destroyed (its Bullet objects are removed from the Bullet world before they are deleted).
// Joining is carried out lazily, before the next physics step or query.
//
// Placement: a collider follows its object's transform. `center` is in the object's local space
// and the object's scale scales the shape. A collider without a RigidBody at or above its object
// is static; moving its object by code moves it too (before the next step or query). A
// non-trigger collider on an object with a RigidBody, or below one, is part of that body.
//
// Triggers (`isTrigger`): solid to nothing, they report OnTriggerEnter / OnTriggerStay /
// OnTriggerExit to every component of both objects (see physics.hpp for the exact rules).
#include <memory>

#include <boost/describe/class.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"

class btCollisionShape;

namespace engine {

class Physics;
class RigidBody;
namespace physics_detail {
struct ColliderState;
}

// A box in world space: centre, half sizes along its own axes and its rotation.
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Collider : public Component {
  public:
    glm::vec3 center{0.0f};  // local space
    bool isTrigger = false;

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

    // True while this collider takes part in the physics world.
    bool InWorld() const;
    // The rigid body this collider is part of (null for static colliders and triggers).
    RigidBody* AttachedRigidBody() const;
    // A box around the collider in world space: exact for a box, the bounding box of a sphere or
    // capsule along the shape's own axes.
    OrientedBox WorldBox() const;

    BOOST_DESCRIBE_CLASS(Collider, (), (center, isTrigger), (), ())

  private:
    friend class Physics;
    // The values (besides the object's scale) the shape is built from.
    virtual void ShapeValues(float (&out)[6]) const = 0;
    // The Bullet shape for a lossy scale of `scale`, in world units.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    // Half sizes of the unscaled shape along the object's axes.
    virtual glm::vec3 LocalHalfExtents() const = 0;
    // False for upright shapes that ignore the object's rotation (the character capsule).
    virtual bool FollowsRotation() const { return true; }

    std::unique_ptr<physics_detail::ColliderState> state_;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // full sizes, local space

    BOOST_DESCRIBE_CLASS(BoxCollider, (Collider), (size), (), ())

  private:
    void ShapeValues(float (&out)[6]) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 LocalHalfExtents() const override { return size * 0.5f; }
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    BOOST_DESCRIBE_CLASS(SphereCollider, (Collider), (radius), (), ())

  private:
    void ShapeValues(float (&out)[6]) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 LocalHalfExtents() const override { return glm::vec3(radius); }
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; never less than 2 * radius
    int direction = 1;    // the long axis: 0 = X, 1 = Y, 2 = Z (local)

    BOOST_DESCRIBE_CLASS(CapsuleCollider, (Collider), (radius, height, direction), (), ())

  private:
    void ShapeValues(float (&out)[6]) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 LocalHalfExtents() const override;
};

}  // namespace engine
