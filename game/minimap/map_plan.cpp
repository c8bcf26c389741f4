#include "game/minimap/map_plan.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MapPlan);

void MapPlan::OnEnable() {
    GetWorld().Get<MapPlans>().Add(*this);
}

void MapPlan::OnDisable() {
    if (auto* plans = GetWorld().Find<MapPlans>()) plans->Remove(*this);
}

void MapPlans::Add(MapPlan& plan) {
    for (auto& p : shown_)
        if (p.Get() == &plan) return;
    shown_.emplace_back(&plan);
}

void MapPlans::Remove(MapPlan& plan) {
    // Also drops plans that were destroyed without a chance to say so.
    std::erase_if(shown_, [&](const engine::Ref<MapPlan>& p) { return !p || p.Get() == &plan; });
}

}  // namespace game
