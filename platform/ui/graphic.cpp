/*
 * Lists a graphic with Canvases while it is enabled, and works out its alpha and root canvas
 * afresh on each call.
 */
#include "platform/ui/graphic.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

// std::clamp would hand NaN back unchanged, so it becomes 0, fully transparent.
static float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float Graphic::Alpha() const {
    return Clamp01(color.a);
}

void Graphic::SetAlpha(float alpha) {
    color.a = Clamp01(alpha);
}

void Graphic::OnEnable() {
    GetWorld().Get<Canvases>().Add(*this);
}

void Graphic::OnDisable() {
    if (Canvases* c = GetWorld().Find<Canvases>()) c->Remove(*this);
}

float Graphic::EffectiveAlpha() const {
    return Alpha() * GroupStateOf(Object()).alpha;
}

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetComponent<RectTransform>();
}

// The walk does not stop at the first canvas: each one further up replaces it, so the outermost
// wins.
Canvas* Graphic::GetCanvas() const {
    Canvas* root = nullptr;
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
