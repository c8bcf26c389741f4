/*
 * Works out how a UI tree maps onto the screen: a scale from the screen size or a fixed factor,
 * the canvas size derived from it, and the Transform that carries both. Nested canvases take their
 * scale from the outermost one. Enabling a canvas lists it with the Canvases service and disabling
 * takes it off.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

glm::vec2 Canvas::ScreenSize() const {
    return GetWorld().Get<Screen>().Size();
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // There is no early exit: the last canvas met on the way up is the outermost.
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas()->ScaleFactor();
    float s = 1.0f;
    if (scaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        const glm::vec2 screen = ScreenSize();
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float logWidth = std::log2(screen.x / referenceResolution.x);
        const float logHeight = std::log2(screen.y / referenceResolution.y);
        // In log2 opposite ratios cancel: twice the reference width and half its height give 1 and
        // -1, so match 0.5 yields 2^0 = 1, where a plain average would give 1.25.
        s = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // A screen of zero width or height makes s zero or NaN; falling back to 1 keeps the division
    // in Size() finite.
    return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

glm::vec2 Canvas::Size() const {
    if (!IsRootCanvas())
        if (const RectTransform* rt = Object().GetComponent<RectTransform>()) return rt->Size();
    return ScreenSize() / ScaleFactor();
}

glm::mat4 Canvas::LocalToScreenMatrix() const {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(ScreenSize() * 0.5f, 0.0f));
    return glm::scale(m, glm::vec3(ScaleFactor()));
}

void Canvas::DriveTransform() {
    if (!IsRootCanvas()) return;
    Transform& t = GetTransform();
    const glm::vec3 centre(ScreenSize() * 0.5f, 0.0f);
    if (t.Position() != centre) t.SetPosition(centre);
    if (t.Rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    const Transform* parent = t.Parent();
    glm::vec3 scale(ScaleFactor());
    if (parent) {
        const glm::vec3 p = parent->LossyScale();
        // Dividing by the parent's world scale cancels it: factor 2 under a parent scaled by 4
        // gives a local scale of 0.5. An axis where the parent's scale is zero is left undivided.
        for (int i = 0; i < 3; ++i)
            scale[i] = p[i] != 0.0f ? scale[i] / p[i] : scale[i];
    }
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

void Canvas::OnEnable() {
    World& world = GetWorld();
    world.Get<Canvases>().Add(*this);
    world.Get<PointerEvents>();
    DriveTransform();
}

void Canvas::OnDisable() {
    if (Canvases* c = GetWorld().Find<Canvases>()) c->Remove(*this);
}

}  // namespace engine
