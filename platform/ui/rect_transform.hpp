#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle the way
// designers expect from common UI toolkits. All geometry is in canvas units (the canvas's
// reference-resolution units; see Canvas), y up.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                 the point of this rectangle (as fractions of it) that positions,
//                         rotates and scales it
//   anchoredPosition      the pivot's offset from the anchor reference point, which is the point
//                         of the anchor box at the fractions `pivot`
//   sizeDelta             size minus the anchor box's size (the plain size when both anchors
//                         are equal)
//
// So Size() = parentSize × (anchorMax − anchorMin) + sizeDelta, and the pivot sits at
// anchorReference + anchoredPosition, relative to the parent's pivot. Scale and rotation are the
// object's Transform (UI elements turn about Z only: ZRotation). A parent without a
// RectTransform counts as an empty rectangle at its origin; a root canvas supplies the screen.
//
// The object's Transform and this component describe one pose. The Transform's local position
// holds the pivot's place relative to the parent's pivot (x, y) and the depth (z) — so world
// positions of UI elements are screen pixels on a screen-space canvas, and a tween or code that
// moves the Transform moves the element. The authored fields stay the truth for layout: Sync()
// writes the Transform from them after they or the parent's rectangle changed, and when the
// Transform was moved since the last sync it reads anchoredPosition back from it instead (if
// both changed, the Transform wins). Every geometry accessor syncs first; the Canvases service
// syncs every element at the end of each frame, so raw field writes reach the Transform by then.
// The setters below (and moves of the Transform) reach the UI's draw list and hit tests at once;
// raw field writes at the end of the frame.
//
// Lifecycle: a component; fields may be set before or after its object is created.
#include <array>
#include <optional>

#include <boost/describe/class.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"

namespace engine {

class Canvas;

// An axis-aligned rectangle by its corners.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};

    // Position.
    glm::vec2 AnchoredPosition();
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec3 AnchoredPosition3D();  // z: the Transform's local depth
    void SetAnchoredPosition3D(glm::vec3 position);
    glm::vec3 LocalPosition();  // the pivot relative to the parent's pivot
    void SetLocalPosition(glm::vec3 position);
    glm::vec3 WorldPosition();  // the pivot in world space (screen pixels on a canvas)
    void SetWorldPosition(glm::vec3 position);

    // Layout. Changing anchors or pivot keeps anchoredPosition (the element moves with them).
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 newPivot);
    void SetSizeDelta(glm::vec2 delta);
    glm::vec2 Size() const;
    void SetSize(glm::vec2 size);  // the sizeDelta that gives this size with the current anchors
    // The rectangle in its own local space: the pivot is at the origin.
    Rect GetRect() const;

    // Scale and rotation (the Transform's).
    glm::vec3 LocalScale() const;
    void SetLocalScale(glm::vec3 scale);
    float ZRotation() const;  // degrees, [0, 360)
    void SetZRotation(float degrees);

    // Screen space (pixels, origin bottom-left) for elements under a root canvas; for others
    // these use world space.
    glm::mat4 LocalToScreenMatrix();
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> ScreenCorners();
    glm::vec2 ScreenCenter();
    // The screen point in this rectangle's local space; none when the element is squashed flat.
    std::optional<glm::vec2> ScreenToLocalPoint(glm::vec2 screen);
    bool ContainsScreenPoint(glm::vec2 screen);

    // The outermost canvas above (or on) this element, which places it on the screen.
    Canvas* RootCanvas() const;
    // True on a root canvas's own object: the canvas sets the rectangle and the Transform.
    bool IsDrivenByCanvas() const;

    // Reconciles the Transform with the fields (see above). Also syncs the parents first.
    void Sync();
    // The same for this element alone, given its parent's size and pivot (used when walking a
    // canvas from the top, where the parents are already in sync).
    void SyncWithParent(glm::vec2 parentSize, glm::vec2 parentPivot);
    // The size for a given parent size.
    glm::vec2 SizeIn(glm::vec2 parentSize) const;
    glm::vec2 EffectivePivot() const;  // the pivot, or the centre on a canvas-driven rectangle

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(RectTransform, (),
                         (anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot), (), ())

  private:
    void ParentGeometry(glm::vec2& size, glm::vec2& parentPivot) const;
    glm::vec2 AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const;
    void Push(glm::vec2 parentSize, glm::vec2 parentPivot);
    void SyncChain();

    glm::vec2 written_{0.0f};  // the local x, y this component last wrote or read
    bool synced_ = false;
};

}  // namespace engine
