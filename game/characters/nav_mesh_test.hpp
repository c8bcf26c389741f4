#pragma once
// NavMeshTest: a walker that steers a non-player character to `Destination` over its
// navigation agent. Stand-in: the destination that LevelManager sets and the enable switch.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class NavMeshTest : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Destination;

    BOOST_DESCRIBE_CLASS(NavMeshTest, (), (Destination), (), ())
};

}  // namespace game
