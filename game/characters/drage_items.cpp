/*
 * Moves a UI item with the pointer and decides at release whether it stays. OnBeginDrag saves the
 * world position in startpotion, OnDrag shifts the anchored position, and OnEndDrag restores the
 * saved one unless thisok is true. That flag is read only at release, so it may still change
 * during the drag.
 */
#include "game/characters/drage_items.hpp"

#include "game/flow/anim_params.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(DrageItems);

void DrageItems::OnCreate() {
    rectTrans = GetComponent<engine::RectTransform>();
    cGroup = GetComponent<engine::CanvasGroup>();
    if (!canvs) canvs = Object().GetComponentInParent<engine::Canvas>();
}

void DrageItems::OnStart() {
    if (Object().Name() == "0") SetAnimatorBool(Object(), "Play", true);
}

void DrageItems::SetBlocksRaycasts(bool blocks) {
    if (engine::CanvasGroup* group = cGroup.Get()) group->blocksRaycasts = blocks;
}

void DrageItems::OnBeginDrag(engine::PointerEventData&) {
    SetAnimatorBool(Object(), "Play", false);
    if (engine::SceneObject* zone = drop.Get()) SetAnimatorBool(*zone, "Play", true);
    engine::RectTransform* rect = rectTrans.Get();
    startpotion = rect ? rect->WorldPosition() : GetTransform().Position();
    SetBlocksRaycasts(false);
}

void DrageItems::OnDrag(engine::PointerEventData& data) {
    engine::RectTransform* rect = rectTrans.Get();
    if (!rect) return;
    const engine::Canvas* canvas = canvs.Get();
    // Converts pointer movement to canvas units: at scale 2, a movement of 10 shifts the item by
    // 5. A missing canvas or a scale of zero or less counts as 1, which avoids dividing by zero.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    rect->SetAnchoredPosition(rect->AnchoredPosition() +
                              data.delta / (scale > 0.0f ? scale : 1.0f));
}

void DrageItems::OnEndDrag(engine::PointerEventData&) {
    if (thisok) {
        SetEnabled(false);
    } else {
        if (engine::RectTransform* rect = rectTrans.Get())
            rect->SetWorldPosition(startpotion);
        else
            GetTransform().SetPosition(startpotion);
        SetAnimatorBool(Object(), "Play", true);
        if (engine::SceneObject* zone = drop.Get()) SetAnimatorBool(*zone, "Play", false);
    }
    // Runs after both outcomes; a returned item could not be grabbed again otherwise.
    SetBlocksRaycasts(true);
}

}  // namespace game
