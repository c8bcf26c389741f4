/*
 * Computes the clamped colour and unscaled size a sprite is drawn with, and keeps the renderer on
 * the World's draw list while enabled.
 */
#include "platform/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/world.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::OnEnable() {
    GetWorld().Get<Renderers>().Add(*this);
}

void SpriteRenderer::OnDisable() {
    if (Renderers* r = GetWorld().Find<Renderers>()) r->Remove(*this);
}

// NaN would pass through std::clamp unchanged, so it becomes 0 first.
static float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float SpriteRenderer::Alpha() const {
    return Clamp01(color.a);
}

void SpriteRenderer::SetAlpha(float alpha) {
    color.a = Clamp01(alpha);
}

glm::vec4 SpriteRenderer::FinalColor() const {
    glm::vec4 c = color * (sprite ? sprite->color : glm::vec4(1.0f));
    for (int i = 0; i < 4; ++i)
        c[i] = Clamp01(c[i]);
    return c;
}

glm::vec2 SpriteRenderer::LocalSize() const {
    // A pixelsPerUnit of zero or less gives an empty quad instead of a bad division; 200 x 100
    // pixels at 100 per unit give 2 x 1.
    if (!sprite || sprite->pixelsPerUnit <= 0) return glm::vec2(0.0f);
    return sprite->size / sprite->pixelsPerUnit;
}

}  // namespace engine
