#pragma once
// MapMarker: puts its scene object on the in-level minimap as a small coloured square. The
// marker shows while the component is enabled on an active object; levels switch markers on and
// off through the component's enabled switch (MapMarkerOnOff does it from authored lists).
//
// Lifecycle: a component with authored fields. While enabled and active it is listed with the
// world's MapMarkers service, which the minimap's controller reads every frame.
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/core/service.hpp"

namespace engine {
class World;
}

namespace game {

class MapMarker : public engine::Component {
  public:
    glm::vec4 color{1.0f, 0.8f, 0.1f, 1.0f};
    float iconSize = 0.0f;  // canvas units; 0 takes the minimap's own icon size

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(MapMarker, (), (color, iconSize), (), ())
};

// The markers that show on the minimap now, in the order they were switched on.
class MapMarkers : public engine::Service {
  public:
    explicit MapMarkers(engine::World&) {}
    const std::vector<engine::Ref<MapMarker>>& Shown() const { return shown_; }

  private:
    friend class MapMarker;
    void Add(MapMarker& marker);
    void Remove(MapMarker& marker);
    std::vector<engine::Ref<MapMarker>> shown_;
};

}  // namespace game
