#include "platform/ui/focus_order.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/hold_button.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

namespace {

constexpr float kRowTolerance = 24.0f;  // screen pixels: centres this close share a row

bool SameObject(const SceneObject* a, const SceneObject& b) {
    return a && a->Id().slot == b.Id().slot && a->Id().generation == b.Id().generation;
}

// The buttons under a canvas in draw order (a parent before its children, earlier siblings
// first); a nested canvas that is switched off hides its subtree.
void Collect(World& world, SceneObject& o, bool isRoot, std::vector<FocusTarget>& out) {
    if (!isRoot)
        if (auto* canvas = o.GetComponent<Canvas>(); canvas && !canvas->Enabled()) return;
    if (auto* button = o.GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
        const std::string path = o.Path();
        auto* rect = o.GetComponent<RectTransform>();
        // A path that names another object first cannot be tapped by path, nor focused.
        if (rect && SameObject(world.FindByPath(path), o) && CanClickByPath(world, path)) {
            FocusTarget t;
            t.path = path;
            t.center = rect->ScreenCenter();
            t.hold = dynamic_cast<HoldButton*>(button) != nullptr;
            t.isDefault = button->isDefault;
            t.videoOffer = button->videoOffer;
            t.tabIndex = button->tabIndex;
            t.drawOrder = out.size();
            out.push_back(std::move(t));
        }
    }
    for (const auto& child : o.Children())
        if (child->ActiveSelf()) Collect(world, *child, false, out);
}

}  // namespace

std::vector<FocusTarget> FocusOrder(World& world) {
    std::vector<FocusTarget> out;
    for (Canvas* canvas : world.Get<Canvases>().InDrawOrder())
        Collect(world, canvas->Object(), true, out);

    // Screen order: top to bottom (the origin is at the bottom-left), then left to right in a row.
    std::stable_sort(out.begin(), out.end(), [](const FocusTarget& a, const FocusTarget& b) {
        return a.center.y > b.center.y;
    });
    for (size_t row = 0; row < out.size();) {
        size_t end = row + 1;
        while (end < out.size() && out[row].center.y - out[end].center.y <= kRowTolerance)
            ++end;
        std::stable_sort(
            out.begin() + row, out.begin() + end,
            [](const FocusTarget& a, const FocusTarget& b) { return a.center.x < b.center.x; });
        row = end;
    }
    // Then the authored tab order ahead of it.
    const auto key = [](const FocusTarget& t) {
        return t.tabIndex > 0 ? t.tabIndex : std::numeric_limits<int>::max();
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const FocusTarget& a, const FocusTarget& b) { return key(a) < key(b); });
    return out;
}

const FocusTarget* StartTarget(const std::vector<FocusTarget>& targets) {
    const FocusTarget* best = nullptr;
    for (const FocusTarget& t : targets)
        if (t.isDefault && !t.videoOffer && (!best || t.drawOrder > best->drawOrder)) best = &t;
    if (best) return best;
    for (const FocusTarget& t : targets)
        if (!t.videoOffer) return &t;
    return nullptr;
}

}  // namespace engine::ui
