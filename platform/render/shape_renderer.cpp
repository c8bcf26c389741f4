#include "platform/render/shape_renderer.hpp"

#include <cmath>

#include <glm/mat4x4.hpp>

#include "platform/core/scene_object.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer);

const MaterialSlot& ShapeRenderer::Material() const {
    static const MaterialSlot kWhite{};
    return materials.empty() ? kWhite : materials.front();
}

void ShapeRenderer::SetColor(const glm::vec4& color) {
    if (materials.empty()) materials.emplace_back();
    materials.front().color = color;
}

Bounds ShapeRenderer::LocalBounds() const {
    glm::vec3 half = glm::abs(size) * 0.5f;
    if (shape == Shape::Plane) half.y = 0.0f;
    return {center, half};
}

Bounds ShapeRenderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    // The extents of a turned box: each world axis sums the absolute projections of the axes.
    for (int row = 0; row < 3; ++row)
        out.extents[row] = std::abs(m[0][row]) * local.extents.x +
                           std::abs(m[1][row]) * local.extents.y +
                           std::abs(m[2][row]) * local.extents.z;
    return out;
}

}  // namespace engine
