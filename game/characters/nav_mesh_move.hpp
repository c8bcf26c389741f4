#pragma once
// NavMeshMove: a plain walker with its own speed. Before its first frame it gives the object's
// navigation agent `speed` and the position of `Destination` (once); every frame it measures the
// straight-line distance left. Whoever reads `distance` decides arrival against
// `StoppingDistance` (the footprint trail stops printing there); the agent itself keeps its own
// stopping distance.
//
// Lifecycle: a component next to a NavMeshAgent, usually authored disabled and enabled together
// with the agent when the walk should start. Without an agent or a destination it warns once and
// the object stays where it is.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class NavMeshAgent;
}

namespace game {

class NavMeshMove : public engine::Component {
  public:
    engine::Ref<engine::NavMeshAgent> agent;  // fetched before the first frame
    engine::Ref<engine::SceneObject> Destination;
    float distance = 0.0f;
    float StoppingDistance = 0.0f;
    float speed = 3.5f;

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(NavMeshMove, (), (Destination, StoppingDistance, speed), (), ())
};

}  // namespace game
