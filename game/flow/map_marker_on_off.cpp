/*
 * Switches the marker components of listed objects, not the objects themselves; both public steps
 * go through Switch and differ only in list and flag.
 */
#include "game/flow/map_marker_on_off.hpp"

#include "game/minimap/map_marker.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MapMarkerOnOff);

void MapMarkerOnOff::OnStart() {
    EnableObjects();
    DisableObjects();
}

void MapMarkerOnOff::EnableObjects() {
    Switch(Enables, true);
}

void MapMarkerOnOff::DisableObjects() {
    Switch(Disables, false);
}

void MapMarkerOnOff::Switch(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
    for (const auto& ref : objects) {
        engine::SceneObject* o = ref.Get();
        // Empty entries are passed over silently; only an existing object without a marker is
        // logged.
        if (!o) continue;
        MapMarker* marker = o->GetComponent<MapMarker>();
        // A marker on the object itself takes precedence over one below it.
        if (!marker) marker = o->GetComponentInChildren<MapMarker>(true);
        if (!marker) {
            GetWorld().GetLog().Warning("[MapMarkerOnOff] {} has no MapMarker.", o->Path());
            continue;
        }
        marker->SetEnabled(on);
    }
}

}  // namespace game
