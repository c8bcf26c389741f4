#pragma once
// NavmesDestinationAssigner: gives the walker of its own object the destination of the level
// being played. Before its first frame it sets NavMeshTest.Destination to
// Destinations[GM.CurrentLevelID]. The game manager settles the level on its creation, before any
// component of the scene has its first frame, so the level number is known here whatever the
// order of the two in the scene. A level without an entry (the list is shorter, or the entry is
// empty) is logged as an error and leaves the destination as it was.
//
// Lifecycle: a component next to a NavMeshTest; `GM` is found before the first frame.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class GameManager;

class NavmesDestinationAssigner : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> Destinations;  // one per level number
    engine::Ref<GameManager> GM;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(NavmesDestinationAssigner, (), (Destinations), (), ())
};

}  // namespace game
