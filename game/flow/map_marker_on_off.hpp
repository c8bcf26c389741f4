#pragma once
// MapMarkerOnOff: switches the minimap markers of a level before its first frame — the MapMarker
// of every object in `Enables` on, then of every object in `Disables` off (an object in both ends
// up off). Both steps are public for the level's events. A listed object without a marker (on it
// or below it) is skipped with a warning.
//
// Lifecycle: a component with two authored lists, owned by its scene object.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class MapMarkerOnOff : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> Enables;
    std::vector<engine::Ref<engine::SceneObject>> Disables;

    void EnableObjects();
    void DisableObjects();

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(MapMarkerOnOff, (), (Enables, Disables, EnableObjects, DisableObjects), (),
                         ())

  private:
    void Switch(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on);
};

}  // namespace game
