#include "game/minimap/map_marker.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MapMarker);

void MapMarker::OnEnable() {
    GetWorld().Get<MapMarkers>().Add(*this);
}

void MapMarker::OnDisable() {
    if (auto* markers = GetWorld().Find<MapMarkers>()) markers->Remove(*this);
}

void MapMarkers::Add(MapMarker& marker) {
    for (auto& m : shown_)
        if (m.Get() == &marker) return;
    shown_.emplace_back(&marker);
}

void MapMarkers::Remove(MapMarker& marker) {
    // Also drops markers that were destroyed without a chance to say so.
    std::erase_if(shown_,
                  [&](const engine::Ref<MapMarker>& m) { return !m || m.Get() == &marker; });
}

}  // namespace game
