#pragma once
// MapPlan: a piece of the floor plan the minimap draws under its markers: rectangles lying in the
// world's ground plane (a room's floor, a wall, the lawn, the road), each with its centre and
// size in world units (x east, y north), its heading (degrees about +Y, as a scene object's yaw:
// 90 turns the rectangle's width from east to south) and its colour, drawn in list order (floors
// first, walls over them). A scene may carry several (the house, the garden, the street); the
// minimap draws every enabled one.
//
// Lifecycle: a component with authored fields. While enabled and active it is listed with the
// world's MapPlans service, which the minimap's controller reads every frame.
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/core/service.hpp"

namespace engine {
class World;
}

namespace game {

class MapPlan : public engine::Component {
  public:
    struct MapShape {
        glm::vec2 center{0.0f};  // world x and z
        glm::vec2 size{1.0f};    // along its own x and z before the heading
        float yaw = 0.0f;        // degrees about +Y
        glm::vec4 color{1.0f};
        BOOST_DESCRIBE_CLASS(MapShape, (), (center, size, yaw, color), (), ())
    };

    std::vector<MapShape> shapes;

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(MapPlan, (), (shapes), (), ())
};

// The plans that show on the minimap now, in the order they were switched on.
class MapPlans : public engine::Service {
  public:
    explicit MapPlans(engine::World&) {}
    const std::vector<engine::Ref<MapPlan>>& Shown() const { return shown_; }

  private:
    friend class MapPlan;
    void Add(MapPlan& plan);
    void Remove(MapPlan& plan);
    std::vector<engine::Ref<MapPlan>> shown_;
};

}  // namespace game
