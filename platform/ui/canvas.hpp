#pragma once
// Canvas: the root of a UI tree drawn over the screen (a screen-space overlay). Its rectangle is
// the whole screen in canvas units: Size() = screen size / ScaleFactor(). With ScaleWithScreenSize
// the factor follows the screen against `referenceResolution` — blending the width ratio (match 0)
// and the height ratio (match 1) logarithmically, as designers expect — so layouts authored at
// the reference resolution keep their look on any screen; with ConstantPixelSize it is
// `scaleFactor`. Pointer deltas in screen pixels divided by ScaleFactor() are canvas units.
//
// A canvas drives its own object's Transform (world position at the screen's centre, no
// rotation, scale = ScaleFactor()), so UI world positions are screen pixels. Canvases are drawn,
// and hit-tested in reverse, by ascending `sortOrder`, ties in hierarchy order; inside a canvas
// later siblings draw on top of earlier ones and children on top of their parent. A canvas below
// another canvas is nested: it is laid out by its RectTransform like any element, keeps its
// root's place in the order, and only its enabled switch counts (off hides its subtree).
//
// Lifecycle: a component. While enabled it is listed with the World's Canvases service and makes
// sure the PointerEvents dispatcher exists, so a scene with UI answers the pointer.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.hpp"

namespace engine {

class Canvas : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    BOOST_DESCRIBE_NESTED_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

    int sortOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: the height
    float scaleFactor = 1.0f;         // ConstantPixelSize only

    // Screen pixels per canvas unit (a nested canvas answers for its root). Always > 0.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units (a root canvas: the screen).
    glm::vec2 Size() const;
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // From the canvas's local space (origin at the screen's centre) to screen pixels.
    glm::mat4 LocalToScreenMatrix() const;
    // Sets the object's Transform to the pose above (root canvases only).
    void DriveTransform();

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(Canvas, (),
                         (sortOrder, scaleMode, referenceResolution, matchWidthOrHeight,
                          scaleFactor),
                         (), ())

  private:
    glm::vec2 ScreenSize() const;
};

}  // namespace engine
