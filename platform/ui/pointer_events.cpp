/*
 * Routes pointer input to handler components and keeps one Pointer entry per pressed id. ReadInput
 * or a direct call enters through the PointerDown, PointerMove, PointerUp and PointerCancel
 * methods; down creates the entry, Move updates it and may start a drag, and Release removes it
 * and sends the closing events. Targets are found by walking up from the object hit, and Execute
 * makes the calls. Handlers can call back into this class and change the table, so entries are
 * looked up again after handlers have run.
 */
#include "platform/ui/pointer_events.hpp"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/selectable.hpp"

namespace engine {

namespace {

// Tested both when targets are collected and again just before the call, since one handler may
// disable or destroy the next.
bool Receives(const Component& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroying();
}

template <class H>
bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (dynamic_cast<H*>(c.get()) && Receives(*c)) return true;
    return false;
}

// The object itself or its nearest parent with an enabled handler of kind H.
template <class H>
SceneObject* FindHandler(SceneObject* o) {
    for (; o; o = o->Parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every enabled H on `o`. The list is taken first: a handler may add components.
template <class H, class F>
void Execute(World& world, SceneObject* o, const char* hook, F&& call) {
    // The object may have been deactivated or marked for destruction between the press and this
    // event; a null object is accepted, so callers need not test for one.
    if (!o || !o->ActiveInHierarchy() || o->IsDestroying()) return;
    std::vector<Component*> targets;
    for (const auto& c : o->Components())
        if (dynamic_cast<H*>(c.get()) && Receives(*c)) targets.push_back(c.get());
    for (Component* c : targets)
        if (Receives(*c)) world.Guard(*c, hook, [&] { call(*dynamic_cast<H*>(c)); });
}

// Asks whether the Selectable is enabled, not whether it is interactable, so a non-interactable
// one still takes the selection and stops the walk.
SceneObject* FindSelectable(SceneObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<Selectable*>(c.get()) && Receives(*c)) return o;
    return nullptr;
}

void CheckFinite(glm::vec2 p, const char* caller) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw std::invalid_argument(
            fmt::format("PointerEvents::{}: position ({}, {}) is not finite", caller, p.x, p.y));
}

}  // namespace

void PointerEvents::SetDragThreshold(float pixels) {
    // The finite test also catches NaN, which would pass the comparison with 0.
    if (!std::isfinite(pixels) || pixels < 0)
        throw std::invalid_argument(fmt::format(
            "PointerEvents::SetDragThreshold: {} is not a distance in pixels (need >= 0)", pixels));
    dragThreshold_ = pixels;
}

void PointerEvents::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Dispatch && readsInput_) ReadInput();
}

// Drops the presses and the selection without sending pointer-up, end-drag or deselect events.
void PointerEvents::OnSceneUnloaded() {
    pointers_.clear();
    selected_ = nullptr;
}

void PointerEvents::ReadInput() {
    const Input& in = world_.GetInput();
    for (const Touch& t : in.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.position, t.fingerId);
                break;
            case TouchPhase::Moved:
                PointerMove(t.position, t.fingerId);
                break;
            case TouchPhase::Ended:
                PointerUp(t.position, t.fingerId);
                break;
            case TouchPhase::Canceled:
                PointerCancel(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // The mouse stands in for a finger only while no finger is down.
    bool fingerDown = in.TouchCount() > 0;
    // Finger ids are 0 and up, while the mouse (-1) and script (-2) ids are negative and do not
    // block the mouse. The table is checked as well as the Input, because a finger pressed by a
    // direct call shows up just there.
    for (const auto& [id, p] : pointers_)
        fingerDown = fingerDown || id >= 0;
    if (fingerDown) return;
    const glm::vec2 mouse = in.MousePosition();
    if (in.GetMouseButtonDown(0))
        PointerDown(mouse, kMousePointerId);
    else if (in.GetMouseButton(0))
        PointerMove(mouse, kMousePointerId);
    // Not an else branch: a button that goes down and up within one frame gets both calls, and so
    // can still click.
    if (in.GetMouseButtonUp(0)) PointerUp(mouse, kMousePointerId);
    if (in.MouseScrollDelta() != glm::vec2(0.0f)) PointerScroll(mouse, in.MouseScrollDelta());
}

PointerHit PointerEvents::HitTest(glm::vec2 position) {
    PointerHit hit;
    if (Canvases* canvases = world_.Find<Canvases>())
        if (std::optional<UiHit> ui = canvases->Raycast(position)) {
            hit.object = ui->object;
            hit.graphic = ui->graphic;
            return hit;
        }
    // Reached when no UI graphic was hit; without a picker or an active camera the result stays
    // empty, with a null object.
    if (!picker_) return hit;
    const Camera* camera = Camera::Active(world_);
    if (!camera) return hit;
    const Ray ray = camera->ScreenPointToRay(position, world_.Get<Screen>().Size());
    // A pick without an object counts as a miss.
    if (std::optional<WorldPick> pick = picker_(ray); pick && pick->object) {
        hit.object = pick->object;
        hit.world = true;
        hit.worldPosition = pick->point;
        hit.distance = pick->distance;
    }
    return hit;
}

bool PointerEvents::IsPointerOverUi(glm::vec2 position) {
    Canvases* canvases = world_.Find<Canvases>();
    return canvases && canvases->Raycast(position).has_value();
}

// Reads the hit stored by the pointer's last event instead of casting again, so a UI change under
// a resting pointer does not show here.
bool PointerEvents::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.hit.graphic != nullptr;
}

bool PointerEvents::IsDragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.dragging;
}

void PointerEvents::SetSelected(SceneObject* object) {
    SceneObject* old = selected_.Get();
    if (old == object) return;
    // Stored before any handler runs, so OnDeselect already sees the new selection and a nested
    // call with the same object returns at once.
    selected_ = object;
    Execute<IDeselectHandler>(world_, old, "OnDeselect",
                              [](IDeselectHandler& h) { h.OnDeselect(); });
    // An OnDeselect handler may have selected something else; that newer choice stands and this
    // object gets no OnSelect.
    if (selected_.Get() == object)
        Execute<ISelectHandler>(world_, object, "OnSelect",
                                [](ISelectHandler& h) { h.OnSelect(); });
}

// Handlers get plain pointers, so the Refs are resolved afresh here, and this must be repeated
// after press or drag changes.
void PointerEvents::Fill(Pointer& p) {
    p.data.pointerPress = p.press.Get();
    p.data.pointerDrag = p.drag.Get();
}

std::optional<std::string> PointerEvents::CoveredBy() const {
    const AdDisplay* ads = world_.Find<AdDisplay>();
    return ads ? ads->CoverReason() : std::nullopt;
}

void PointerEvents::PointerDown(glm::vec2 position, int pointerId) {
    CheckFinite(position, "PointerDown");
    // Comes before the ad check, so the old press is ended even when the new one is refused.
    if (pointers_.count(pointerId)) Release(pointerId, true);
    if (CoveredBy()) return;  // nothing under a full-screen ad takes a press
    Pointer& fresh = pointers_[pointerId];
    fresh = Pointer{};
    fresh.data.pointerId = pointerId;
    fresh.data.position = fresh.data.pressPosition = position;
    fresh.data.hit = HitTest(position);
    SceneObject* over = fresh.data.hit.object;

    // With no selectable under the pointer this passes null, so a press on empty space clears the
    // selection. Its handlers may already cancel this pointer, hence the lookup that follows.
    SetSelected(FindSelectable(over));

    // Handlers may feed this dispatcher again; look the pointer up after each call.
    auto find = [&]() -> Pointer* {
        auto it = pointers_.find(pointerId);
        return it == pointers_.end() ? nullptr : &it->second;
    };
    Pointer* p = find();
    if (!p) return;
    SceneObject* press = FindHandler<IPointerDownHandler>(over);
    SceneObject* drag = FindHandler<IDragHandler>(over);
    // An object found through its click handler alone is remembered for the release, but gets no
    // event now.
    p->press = press ? press : FindHandler<IPointerClickHandler>(over);
    p->drag = drag;
    p->eligibleForClick = true;
    Fill(*p);
    if (press) {
        // Handlers work on a copy, because the entry may be erased during the call. Of their
        // changes, useDragThreshold alone is carried back.
        PointerEventData data = p->data;
        Execute<IPointerDownHandler>(world_, press, "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        if (!(p = find())) return;
        p->data.useDragThreshold = data.useDragThreshold;
    }
    if (drag) {
        PointerEventData data = p->data;
        Execute<IInitializePotentialDragHandler>(
            world_, drag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
        if (!(p = find())) return;
        p->data.useDragThreshold = data.useDragThreshold;
    }
}

void PointerEvents::PointerMove(glm::vec2 position, int pointerId) {
    CheckFinite(position, "PointerMove");
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    if (CoveredBy()) {
        Release(pointerId, true);  // a full-screen ad came up under the finger
        return;
    }
    Move(it->second, position);
}

void PointerEvents::Move(Pointer& pointer, glm::vec2 position) {
    const glm::vec2 delta = position - pointer.data.position;
    // A pointer that stays put sends no OnDrag and keeps its earlier hit.
    if (delta == glm::vec2(0.0f)) return;
    const int id = pointer.data.pointerId;
    auto find = [&]() -> Pointer* {
        auto it = pointers_.find(id);
        return it == pointers_.end() ? nullptr : &it->second;
    };
    Pointer* p = &pointer;
    p->data.position = position;
    p->data.delta = delta;
    p->data.hit = HitTest(position);
    Fill(*p);

    SceneObject* drag = p->drag.Get();
    if (drag && !p->data.dragging) {
        // Measured from the press point, not from the last move, so slow drags add up. With the
        // default of 10, going from (100, 100) to (106, 108) is exactly 10 pixels and starts the
        // drag.
        const bool start = !p->data.useDragThreshold ||
                           glm::length(position - p->data.pressPosition) >= dragThreshold_;
        if (start) {
            p->data.dragging = true;
            PointerEventData data = p->data;
            Execute<IBeginDragHandler>(world_, drag, "OnBeginDrag",
                                       [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            if (!(p = find())) return;
            // The drag takes the press away from another object: it is released, not clicked.
            SceneObject* press = p->press.Get();
            // An object that took both the press and the drag keeps its press, and may still be
            // clicked at the release.
            if (press != drag) {
                p->eligibleForClick = false;
                // Cleared before the pointer-up is sent, so a later Release cannot send that
                // object a second one.
                p->press = nullptr;
                Fill(*p);
                if (press) {
                    PointerEventData up = p->data;
                    Execute<IPointerUpHandler>(world_, press, "OnPointerUp",
                                               [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
                    if (!(p = find())) return;
                }
            }
        }
    }
    // The move that begins a drag also falls through to here, so OnBeginDrag is followed by an
    // OnDrag with the same delta. The drag Ref is read again because the handlers above may have
    // affected its object.
    if (p->data.dragging && (drag = p->drag.Get())) {
        PointerEventData data = p->data;
        Execute<IDragHandler>(world_, drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void PointerEvents::PointerUp(glm::vec2 position, int pointerId) {
    CheckFinite(position, "PointerUp");
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    if (CoveredBy()) {
        Release(pointerId, true);  // released over a full-screen ad: no click, no drop
        return;
    }
    Move(it->second, position);
    // Handlers run by Move may have released this pointer, which leaves the old iterator invalid.
    it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    it->second.data.delta = glm::vec2(0.0f);
    // Tested again even after a move: Move skips the test when the position is unchanged, and its
    // handlers may have altered what lies under the pointer.
    it->second.data.hit = HitTest(position);
    Release(pointerId, false);
}

void PointerEvents::PointerCancel(int pointerId) {
    if (pointers_.count(pointerId)) Release(pointerId, true);
}

void PointerEvents::Release(int pointerId, bool cancelled) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Gone from the table before any handler runs: a handler sees the pointer as up and may
    // press it again.
    Pointer p = std::move(it->second);
    pointers_.erase(it);
    Fill(p);
    // A cancelled pointer has no place of release (and its last hit may be stale).
    if (cancelled) p.data.hit = PointerHit{};
    PointerEventData data = p.data;
    SceneObject* press = p.press.Get();
    SceneObject* drag = p.drag.Get();

    if (press)
        Execute<IPointerUpHandler>(world_, press, "OnPointerUp",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The nearest click handler above the release point must be the pressed object itself.
    // Pressing a button's label and releasing on its background clicks, as both walks end at the
    // button; releasing on a neighbouring button does not.
    if (!cancelled && press && p.eligibleForClick &&
        FindHandler<IPointerClickHandler>(data.hit.object) == press)
        Execute<IPointerClickHandler>(world_, press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging && drag) {
        if (!cancelled)
            if (SceneObject* target = FindHandler<IDropHandler>(data.hit.object))
                Execute<IDropHandler>(world_, target, "OnDrop",
                                      [&](IDropHandler& h) { h.OnDrop(data); });
        // Sent after OnDrop, so the drop target acts before the dragged object ends its drag; a
        // cancelled drag gets this call too.
        Execute<IEndDragHandler>(world_, drag, "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

void PointerEvents::PointerScroll(glm::vec2 position, glm::vec2 notches) {
    CheckFinite(position, "PointerScroll");
    CheckFinite(notches, "PointerScroll");
    if (notches == glm::vec2(0.0f)) return;
    // Built from scratch rather than from the mouse's entry, so scrolling needs no press and
    // leaves a running one untouched.
    PointerEventData data;
    data.pointerId = kMousePointerId;
    data.position = data.pressPosition = position;
    data.scrollDelta = notches;
    data.hit = HitTest(position);
    if (SceneObject* target = FindHandler<IScrollHandler>(data.hit.object))
        Execute<IScrollHandler>(world_, target, "OnScroll",
                                [&](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace engine
