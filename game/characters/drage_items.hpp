#pragma once
// DrageItems: a flat interface item that the player drags over its canvas. The item named "0"
// pulses ("Play") from its first frame. A drag stops the item's pulse and starts its drop zone's,
// remembers where the item stood and lets the pointer through the item (its canvas group stops
// blocking hits) so that what lies under it receives the pointer; the item follows the pointer by
// its movement over the canvas's scale factor. At the end of the drag an item with `thisok` stays
// where it was let go and can no longer be dragged; any other goes back to where the drag began,
// pulsing again, and its drop zone stops. Either way the item takes the pointer again.
//
// Lifecycle: a component on a UI element with a RectTransform, a CanvasGroup and an
// AnimationController (bool "Play"); the pointer events come from the PointerEvents service.
// Without an authored canvas it uses the nearest canvas above it.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/pointer_handlers.hpp"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class DrageItems : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
  public:
    engine::Ref<engine::RectTransform> rectTrans;  // fetched on creation
    glm::vec3 startpotion{0.0f};
    bool thisok = false;
    engine::Ref<engine::SceneObject> drop;

    void OnCreate() override;
    void OnStart() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

  private:
    engine::Ref<engine::Canvas> canvs;
    engine::Ref<engine::CanvasGroup> cGroup;  // fetched on creation

    void SetBlocksRaycasts(bool blocks);

    BOOST_DESCRIBE_CLASS(DrageItems, (), (thisok, drop), (), (canvs))
};

}  // namespace game
