#pragma once
// RaycastHit: what a ray or line cast found — the nearest hit. A plain value filled by
// Physics::Raycast / Linecast; its pointers name live engine objects only until the end of the
// frame in which the cast was made (keep a Ref if you need one longer).
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
    glm::vec3 point{0.0f};   // where the ray met the collider, world space
    glm::vec3 normal{0.0f};  // the surface normal there, unit length, facing the ray's origin
    float distance = 0.0f;   // from the ray's origin to `point`
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, if any
    SceneObject* object = nullptr;   // the collider's object (its tag, name, layer ...)
};

}  // namespace engine
