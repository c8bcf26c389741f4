/*
 * Builds tweens for UI components by pairing a getter and a setter on the component and handing
 * both to the Tweens engine with the end value and the duration. The component's address goes
 * along as the tween's target, and the closures hold the same raw pointer, so they must not run
 * once the component is gone.
 */
#include "platform/tween/ui_tweens.hpp"

#include "platform/ui/canvas_group.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

Tween AnchorPos(Tweens& tweens, RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    return tweens.To<glm::vec2>(
        r, [r] { return r->AnchoredPosition(); },
        [r](const glm::vec2& v) { r->SetAnchoredPosition(v); }, to, duration);
}

Tween AnchorPos3D(Tweens& tweens, RectTransform& rect, glm::vec3 to, float duration) {
    RectTransform* r = &rect;
    return tweens.To<glm::vec3>(
        r, [r] { return r->AnchoredPosition3D(); },
        [r](const glm::vec3& v) { r->SetAnchoredPosition3D(v); }, to, duration);
}

Tween ColorTo(Tweens& tweens, Graphic& graphic, glm::vec4 to, float duration) {
    Graphic* g = &graphic;
    return tweens.To<glm::vec4>(
        g, [g] { return g->Color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, to, duration);
}

Tween FadeTo(Tweens& tweens, Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    // Fade takes accessors for the whole colour but only an alpha as its goal.
    return tweens.Fade(
        g, [g] { return g->Color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, alpha,
        duration);
}

Tween FadeTo(Tweens& tweens, CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* cg = &group;
    // SetAlpha clamps each step, so a step of 1.2 is stored as 1.
    return tweens.To<float>(
        cg, [cg] { return cg->Alpha(); }, [cg](const float& a) { cg->SetAlpha(a); }, alpha,
        duration);
}

}  // namespace engine
