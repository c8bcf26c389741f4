/*
 * Funnels the ways a slider can move into one clamped value, from which the fill and handle
 * anchors are derived. A pointer press or drag becomes a local point, then a fraction of the
 * track, and passes through SetNormalizedValue and SetValue into Set, which stores, redraws and
 * then notifies. Animated writes to the field bypass Set, so OnFieldsAnimated compares the result
 * with reported_, which Set and OnEnable keep current.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp and, being unequal to itself, look like a change to Set.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::Value() const {
    return Clamp(value);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared with the clamped old value: a raw 5 in 0..1 already reads as 1, so SetValue(1)
    // rewrites the field without an event.
    const bool changed = v != Value();
    value = v;
    // Recorded for silent changes too, or the next OnFieldsAnimated would announce them.
    reported_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    // Works for a reversed range as well: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) t = 0.0f;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    reported_ = Value();
    UpdateVisuals();
}

void Slider::OnFieldsAnimated() {
    const float v = Value();
    UpdateVisuals();
    if (v == reported_) return;
    // Stored before the call, so that a listener which sets the value again does not have its
    // newer record overwritten.
    reported_ = v;
    onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo = fill->anchorMin, hi = fill->anchorMax;
        // At t = 0.25 a reversed fill spans 0.75..1 and the handle sits at 0.75; anchors on the
        // other axis keep their current values.
        lo[axis] = reversed ? 1.0f - t : 0.0f;
        hi[axis] = reversed ? 1.0f : t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get(); h && h->Object().Parent())
        area = h->Object().Parent()->GetComponent<RectTransform>();
    if (!area)
        if (RectTransform* f = fillRect.Get(); f && f->Object().Parent())
            area = f->Object().Parent()->GetComponent<RectTransform>();
    if (!area) area = Object().GetComponent<RectTransform>();
    if (!area) return;
    const std::optional<glm::vec2> local = area->ScreenToLocalPoint(data.position);
    if (!local) return;
    const Rect r = area->GetRect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float length = r.max[axis] - r.min[axis];
    if (length <= 0) return;
    float t = std::clamp(((*local)[axis] - r.min[axis]) / length, 0.0f, 1.0f);
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

}  // namespace engine
