#include "game/activities/color_changer.hpp"

#include <glm/common.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/render/material_instance.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ColorChanger);

void ColorChanger::OnEnable() {
    material = GetComponent<engine::ShapeRenderer>();
    engine::ShapeRenderer* renderer = material.Get();
    if (!renderer) return;
    originalColor = renderer->GetMaterial().color;
    loop_ = StartRoutine(ChangeColorLoop());
}

void ColorChanger::OnDisable() {
    // A routine outlives the disabling of its component; the pulse should not.
    StopRoutine(loop_);
    loop_ = {};
}

void ColorChanger::OnDestroy() {
    SetColor(originalColor);
}

void ColorChanger::SetColor(const glm::vec4& color) {
    if (engine::ShapeRenderer* renderer = material.Get()) renderer->GetMaterial().color = color;
}

engine::Routine ColorChanger::ChangeColorLoop() {
    for (;;) {
        co_await ChangeColor(originalColor, targetColor);
        co_await ChangeColor(targetColor, originalColor);
    }
}

engine::Routine ColorChanger::ChangeColor(glm::vec4 fromColor, glm::vec4 toColor) {
    float elapsed = 0.0f;
    while (elapsed < colorChangeSpeed) {
        SetColor(glm::mix(fromColor, toColor, elapsed / colorChangeSpeed));
        co_await engine::NextFrame();
        elapsed += GetTime().deltaTime;
    }
    SetColor(toColor);
    // A fade of no length still takes a frame, so the loop never spins within one.
    if (!(colorChangeSpeed > 0.0f)) co_await engine::NextFrame();
}

}  // namespace game
