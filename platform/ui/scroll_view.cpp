#include "platform/ui/scroll_view.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollView);

namespace {

// The shift along one axis that keeps [lo, hi] (moved by `d`) covering [viewLo, viewHi], or, when
// it is shorter, resting at viewLo (`atLow`) or viewHi.
float Clamp(float d, float lo, float hi, float viewLo, float viewHi, bool atLow) {
    if (hi - lo <= viewHi - viewLo) return atLow ? viewLo - lo : viewHi - hi;
    if (hi + d < viewHi) d = viewHi - hi;
    if (lo + d > viewLo) d = viewLo - lo;
    return d;
}

// Screen pixels per unit of the content's parent space (along x).
float PixelsPerUnit(const RectTransform& content) {
    const SceneObject* parent = content.Object().Parent();
    RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!prt) return 1.0f;
    const float s = glm::length(glm::vec2(prt->LocalToScreenMatrix()[0]));
    return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

}  // namespace

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return Object().GetComponent<RectTransform>();
}

glm::vec2 ScrollView::ScrollBy(glm::vec2 pixels) {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return glm::vec2(0.0f);
    const Rect box = BoundsOf(c->ScreenCorners());
    const Rect view = BoundsOf(v->ScreenCorners());
    glm::vec2 d(0.0f);
    if (horizontal) d.x = Clamp(pixels.x, box.min.x, box.max.x, view.min.x, view.max.x, true);
    if (vertical) d.y = Clamp(pixels.y, box.min.y, box.max.y, view.min.y, view.max.y, false);
    if (d == glm::vec2(0.0f)) return d;
    c->SetAnchoredPosition(c->AnchoredPosition() + d / PixelsPerUnit(*c));
    return d;
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
    // The drag threshold stays: a tap on a button in the list must not move the list.
}

void ScrollView::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
    if (dragging_) ScrollBy(data.delta);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& data) {
    glm::vec2 notches = data.scrollDelta;
    if (horizontal && !vertical && notches.x == 0.0f) notches.x = -notches.y;
    float scale = 1.0f;
    if (const RectTransform* v = Viewport())
        if (const Canvas* canvas = v->RootCanvas()) scale = canvas->ScaleFactor();
    // Turning the wheel up shows what lies above: the content moves down (and right).
    ScrollBy(-notches * scrollSensitivity * scale);
}

}  // namespace engine
