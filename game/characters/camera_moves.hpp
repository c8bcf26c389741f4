#pragma once
// Small pose helpers shared by the camera behaviours: turning an object around a point and
// blending rotations the way the scripted cameras do. Stateless functions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace game {

// Turns `transform` around the world point `pivot` about the world axis `axis` by `degrees`:
// its position swings around the pivot and its rotation turns with it.
void RotateAround(engine::Transform& transform, const glm::vec3& pivot, const glm::vec3& axis,
                  float degrees);

// The normalised linear blend of two rotations by t (clamped to 0..1), the short way round.
glm::quat BlendRotation(const glm::quat& from, const glm::quat& to, float t);

}  // namespace game
