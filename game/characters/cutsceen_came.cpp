/*
 * Eases the camera from its current pose rather than from a stored start, so each frame works on
 * what the last one left.
 */
#include "game/characters/cutsceen_came.hpp"

#include <algorithm>

#include "game/characters/camera_moves.hpp"

#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CutsceenCame);

namespace {
constexpr float kBlendPerSecond = 0.05f * 2.0f;
}

void CutsceenCame::Update() {
    const engine::SceneObject* end = endp.Get();
    if (!end) return;
    engine::Transform& camera = GetTransform();
    const float t = std::clamp(lerpr, 0.0f, 1.0f);
    const glm::vec3 position = camera.Position();
    // With a share of 0.5, a gap of 8 units becomes 4 in this frame and about 2 in the next.
    camera.SetPosition(position + (end->GetTransform().Position() - position) * t);
    camera.SetRotation(BlendRotation(camera.Rotation(), end->GetTransform().Rotation(), t));
    lerpr += GetTime().deltaTime * kBlendPerSecond;
}

}  // namespace game
