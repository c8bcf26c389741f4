#pragma once
// ScrollView: a window onto content larger than itself — the level list, for example. The player
// drags the content along the enabled axes (`horizontal`, `vertical`), or turns the mouse wheel
// over it (`scrollSensitivity` canvas units per notch; the vertical wheel also drives a view that
// scrolls only horizontally). The content never leaves its limits: when it is larger than the
// viewport it keeps covering it, and when it is smaller it rests at the viewport's top-left
// corner. A press that turns into a drag is taken from the button under it (that button is
// released, not clicked), so buttons inside the list still take taps.
//
// `content` is the moving rectangle (usually a GridLayoutGroup with fitContent, below the
// viewport); `viewport` is the window (its own rectangle when left empty). The viewport clips
// through a RectMask on it: without one the content shows outside the window. Limits are measured
// on the screen-aligned boxes of both rectangles, so the content may sit at any depth below the
// viewport, unturned.
//
// Lifecycle: a component; drags and wheel turns arrive from the PointerEvents dispatcher.
#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/pointer_handlers.hpp"

namespace engine {

class RectTransform;

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40.0f;

    // Moves the content by a distance in screen pixels along the enabled axes, as a drag would,
    // and keeps it inside its limits. Returns the distance it moved.
    glm::vec2 ScrollBy(glm::vec2 pixels);
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void OnDisable() override { dragging_ = false; }

    BOOST_DESCRIBE_CLASS(ScrollView, (),
                         (content, viewport, horizontal, vertical, scrollSensitivity), (), ())

  private:
    RectTransform* Viewport() const;
    bool dragging_ = false;
};

}  // namespace engine
