/*
 * Turns an object path into pointer events on the UI, behind one shared chain of checks. Check
 * resolves the path, finds the nearest click handler at or above the object, and returns either
 * the first refusal or a screen point; the probe, the tap and the press all go through it. A tap
 * sends down and up in one call, while a press leaves its finger down for a later release. No
 * state is kept here: the finger id is computed from the object's slot, and the dispatcher is
 * asked whether that finger is down.
 */
#include "platform/ui/click_by_path.hpp"

#include <fmt/format.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace engine::ui {

namespace {

// Below this combined canvas-group alpha an element is not drawn for a player to see.
constexpr float kVisibleAlpha = 0.01f;

bool HasClickHandler(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (dynamic_cast<IPointerClickHandler*>(c.get()) && c->IsActiveAndEnabled() &&
            !c->IsDestroying())
            return true;
    return false;
}

// The search starts at the object itself and climbs, so a label inside a button resolves to the
// button; a disabled handler is passed over in favour of one higher up.
SceneObject* ClickHandlerOf(SceneObject* o) {
    for (; o; o = o->Parent())
        if (HasClickHandler(*o)) return o;
    return nullptr;
}

ClickResult Refuse(std::string_view path, std::string why) {
    return {false, fmt::format("cannot click {}: {}", path, why)};
}

// Everything but the click itself; `point` receives where to click.
ClickResult Check(World& world, std::string_view path, glm::vec2& point) {
    SceneObject* element = world.FindByPath(path);
    if (!element) return Refuse(path, "no object has this path");
    // Asked before anything about the element's own state, so while an ad covers the screen even
    // an inactive element is refused with the ad's reason.
    if (const AdDisplay* ads = world.Find<AdDisplay>())
        if (std::optional<std::string> cover = ads->CoverReason()) return Refuse(path, *cover);
    if (!element->ActiveInHierarchy()) return Refuse(path, "it is inactive");
    SceneObject* target = ClickHandlerOf(element);
    if (!target) return Refuse(path, "nothing on it or above it handles clicks");

    // The named element's own rectangle decides where to click, even when the handler sits on a
    // parent; the handler's rectangle serves only when the element has none.
    RectTransform* rect = element->GetComponent<RectTransform>();
    if (!rect) rect = target->GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!rect || !canvas) return Refuse(path, "it is not on a canvas");
    if (!canvas->IsActiveAndEnabled())
        return Refuse(path, fmt::format("its canvas {} is disabled", canvas->Object().Path()));
    for (const auto& c : target->Components())
        if (auto* s = dynamic_cast<Selectable*>(c.get());
            s && s->IsActiveAndEnabled() && !s->IsInteractable())
            return Refuse(path, "it is not interactable");

    point = rect->ScreenCenter();
    const glm::vec2 screen = world.Get<Screen>().Size();
    // Negated so that a NaN centre is refused too. On a screen 800 wide, x = 0 passes and x = 800
    // does not.
    if (!(point.x >= 0.0f && point.y >= 0.0f && point.x < screen.x && point.y < screen.y))
        return Refuse(path, fmt::format("its centre ({}, {}) is off the screen ({} x {})", point.x,
                                        point.y, screen.x, screen.y));
    if (const float alpha = GroupStateOf(*element).alpha; alpha < kVisibleAlpha)
        return Refuse(path, fmt::format("it is invisible: the canvas groups above it give it "
                                        "alpha {}",
                                        alpha));
    if (const RectMask* mask = RectMask::ClippingOut(*element, point))
        return Refuse(path, fmt::format("its centre ({}, {}) is clipped away by {}", point.x,
                                        point.y, mask->Object().Path()));
    const std::optional<UiHit> hit = world.Get<Canvases>().Raycast(point);
    if (!hit)
        return Refuse(path, fmt::format("it takes no pointer hits at its centre ({}, {}): no "
                                        "raycast target there, or a canvas group lets the pointer "
                                        "through",
                                        point.x, point.y));
    // Handlers are compared, not objects: a hit on the button's label climbs to the same button
    // and matches. A hit with no handler above it gives null, which cannot equal `target` here.
    if (ClickHandlerOf(hit->object) != target)
        return Refuse(path, fmt::format("it is covered at its centre by {}", hit->object->Path()));
    return {true, {}};
}

}  // namespace

ClickResult CanClickByPath(World& world, std::string_view path) {
    glm::vec2 point;
    return Check(world, path, point);
}

ClickResult ClickByPath(World& world, std::string_view path) {
    glm::vec2 point;
    ClickResult r = Check(world, path, point);
    // `point` may still be unset after a refusal, since several checks return before writing it.
    if (!r) return r;
    PointerEvents& events = world.Get<PointerEvents>();
    events.PointerDown(point, PointerEvents::kScriptPointerId);
    events.PointerUp(point, PointerEvents::kScriptPointerId);
    return r;
}

// --- holding ----------------------------------------------------------------------------------

namespace {

// The finger PressByPath puts on an element: one per element, below the dispatcher's own ids.
int HoldPointerId(const SceneObject& target) {
    constexpr int kFirst = -1000;
    // Slot 7 gives -1007. The remainder keeps the ids between -1000 and -1000999, so the cast fits
    // an int.
    return kFirst - static_cast<int>(target.Id().slot % 1'000'000u);
}

}  // namespace

ClickResult PressByPath(World& world, std::string_view path) {
    glm::vec2 point;
    ClickResult r = Check(world, path, point);
    if (!r) return r;
    PointerEvents& events = world.Get<PointerEvents>();
    // The finger belongs to the named element, not to its handler, so the release must name the
    // same object.
    const int finger = HoldPointerId(*world.FindByPath(path));
    if (events.IsPointerDown(finger)) return Refuse(path, "it is already held");
    events.PointerDown(point, finger);
    return r;
}

ClickResult ReleaseByPath(World& world, std::string_view path) {
    auto refuse = [&](std::string why) {
        return ClickResult{false, fmt::format("cannot release {}: {}", path, why)};
    };
    SceneObject* element = world.FindByPath(path);
    if (!element) return refuse("no object has this path");
    PointerEvents& events = world.Get<PointerEvents>();
    const int finger = HoldPointerId(*element);
    if (!events.IsPointerDown(finger)) return refuse("it is not held");
    RectTransform* rect = element->GetComponent<RectTransform>();
    // The centre is read afresh, so an element that moved while held is lifted where it is now.
    if (rect && element->ActiveInHierarchy())
        events.PointerUp(rect->ScreenCenter(), finger);
    else
        events.PointerCancel(finger);
    return {true, {}};
}

}  // namespace engine::ui
