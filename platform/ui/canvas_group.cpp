/*
 * Combines the alpha, interactable and raycast settings of the enabled groups along an object's
 * ancestry. ApplyGroups goes down, adding one object's groups to its parent's state; GroupStateOf
 * climbs from an object towards the root. Enabling or disabling a group marks the canvases as
 * changed, whereas edited fields are simply read the next time.
 */
#include "platform/ui/canvas_group.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvases.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

static float Clamp01(float v) {
    // std::clamp would let a NaN through, because its comparisons with NaN are false.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float CanvasGroup::Alpha() const {
    return Clamp01(alpha);
}

void CanvasGroup::SetAlpha(float value) {
    alpha = Clamp01(value);
}

void CanvasGroup::OnEnable() {
    Canvases::MarkChanged(GetWorld());
}

void CanvasGroup::OnDisable() {
    Canvases::MarkChanged(GetWorld());
}

GroupState ApplyGroups(const SceneObject& object, GroupState state) {
    const CanvasGroup* groups[8];
    size_t count = 0;
    for (const auto& c : object.Components())
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            g && g->IsActiveAndEnabled() && count < std::size(groups))
            groups[count++] = g;
    // Resetting before anything is applied drops the inherited state but not the other groups of
    // this object: inherited 0.5, with groups of 0.8 and 0.5 of which one ignores its parents,
    // gives 0.4.
    for (size_t i = 0; i < count; ++i)
        if (groups[i]->ignoreParentGroups) state = GroupState{};
    for (size_t i = 0; i < count; ++i) {
        state.alpha *= groups[i]->Alpha();
        state.interactable = state.interactable && groups[i]->interactable;
        state.blocksRaycasts = state.blocksRaycasts && groups[i]->blocksRaycasts;
    }
    return state;
}

GroupState GroupStateOf(const SceneObject& object) {
    // Groups only multiply and AND together, so they can be gathered from the bottom up, as far
    // as the first group that ignores its parents.
    GroupState state;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            // Only noted here, so that the object's remaining groups still count before the climb
            // ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
