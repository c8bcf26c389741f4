/*
 * Computes poses with quaternions, both for turning about an outside point and for mixing two
 * orientations.
 */
#include "game/characters/camera_moves.hpp"

#include <algorithm>

#include "platform/core/transform.hpp"

namespace game {

void RotateAround(engine::Transform& transform, const glm::vec3& pivot, const glm::vec3& axis,
                  float degrees) {
    // A zero axis has no direction to normalise, so the transform stays as it is.
    if (glm::length(axis) <= 0.0f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    const glm::vec3 position = transform.Position();
    transform.SetPosition(pivot + turn * (position - pivot));
    transform.SetRotation(turn * transform.Rotation());
}

glm::quat BlendRotation(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative avoids the long way.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    const glm::quat q = from * (1.0f - t) + target * t;
    const float length = glm::length(q);
    return length > 0.0f ? q / length : to;
}

}  // namespace game
