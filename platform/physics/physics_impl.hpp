#pragma once
// The Bullet world behind the Physics service, private to platform/physics. Owned by Physics; the
// members are declared in the order Bullet needs them built (and destroyed in reverse).
#include "platform/physics/bullet_state.hpp"
#include "platform/physics/physics.hpp"

namespace engine {

struct Physics::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

namespace physics_detail {

// The collider a contact or ray result names: a stand-alone collider, or the child of a rigid
// body's compound shape (each collider's shape carries its collider as user pointer).
inline Collider* ColliderOfShape(const btCollisionObject* object, const btCollisionShape* shape,
                                 int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnerCollider)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kOwnerBody) return nullptr;
    if (shape && shape->getUserPointer()) return static_cast<Collider*>(shape->getUserPointer());
    const btCollisionShape* whole = object->getCollisionShape();
    if (whole && whole->isCompound() && childIndex >= 0) {
        auto* compound = static_cast<const btCompoundShape*>(whole);
        if (childIndex < compound->getNumChildShapes())
            return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return nullptr;
}

}  // namespace physics_detail
}  // namespace engine
