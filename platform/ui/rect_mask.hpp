#pragma once
// RectMask: clips its object's UI subtree to the object's rectangle. Graphics below it are drawn
// only inside that rectangle, and a pointer outside it passes them by, so whatever lies behind
// takes the hit. Masks nest: a graphic under several masks is clipped to their overlap. The clip
// is axis-aligned in screen space: a turned mask clips to the box around its corners. The
// viewport of a ScrollView carries one.
//
// Lifecycle: a component with no fields; it clips while it is enabled on an active object. The
// Canvases service reads it when it builds the draw list; enabling or disabling it changes that.
#include <optional>

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

class SceneObject;

class RectMask : public Component {
  public:
    // The rectangle it clips to, in screen pixels; none without a RectTransform.
    std::optional<Rect> ScreenClip() const;

    // The nearest enabled mask on `object` or above it whose clip leaves out `screen`, or null.
    static const RectMask* ClippingOut(const SceneObject& object, glm::vec2 screen);

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(RectMask, (), (), (), ())
};

// The screen-aligned box around four screen corners.
Rect BoundsOf(const std::array<glm::vec2, 4>& corners);
// The overlap of two rectangles (empty, with max below min, when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
