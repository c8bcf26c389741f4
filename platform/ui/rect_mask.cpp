/*
 * Reduces a RectTransform's four screen corners to an axis-aligned clip rectangle and tests points
 * against those of the masks above an object.
 */
#include "platform/ui/rect_mask.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvases.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask);

void RectMask::OnEnable() {
    Canvases::MarkChanged(GetWorld());
}

void RectMask::OnDisable() {
    Canvases::MarkChanged(GetWorld());
}

Rect BoundsOf(const std::array<glm::vec2, 4>& c) {
    return {glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])),
            glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
}

Rect Intersect(const Rect& a, const Rect& b) {
    // There is no check for a gap: x ranges 0 to 10 and 20 to 30 give min 20 and max 10, which
    // Contains() rejects for every point.
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

std::optional<Rect> RectMask::ScreenClip() const {
    RectTransform* rt = Object().GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return BoundsOf(rt->ScreenCorners());
}

const RectMask* RectMask::ClippingOut(const SceneObject& object, glm::vec2 screen) {
    // A mask that contains the point does not end the walk, since one further up may still leave
    // it out.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const RectMask* mask = o->GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled())
            if (std::optional<Rect> clip = mask->ScreenClip(); clip && !clip->Contains(screen))
                return mask;
    return nullptr;
}

}  // namespace engine
