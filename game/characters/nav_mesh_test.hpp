#pragma once
// NavMeshTest: the walker of a non-player character. While enabled it steers the character's
// navigation agent to `Destination` every frame (so a moving destination is followed), measures
// the straight-line distance to it and shows "walk" (or "run" with `race`) while it is more than
// 0.1 away. Within 0.1 it has arrived: both bools go off and, unless `KeepGoing`, the agent and
// the walker switch themselves off; with `changePlayerPos` the character takes the pose of
// `setNewPosition` (on every frame it stays within 0.1, when it keeps going). A `dog` only steers.
//
// Arrival is judged in 3D: a destination more than 0.1 above or below the floor the agent walks
// on is never reached, and an agent whose stoppingDistance is 0.1 or more stops before it.
// Starting a walker is the callers' business: set `Destination`, then enable the character
// collider, the agent and this component.
//
// Lifecycle: a component on the character's root object, next to its NavMeshAgent and
// CharacterController; the animation bools go to the AnimationController on the object or below
// it. The agent is fetched before the first frame. Without a destination it stands still (one
// warning per enabling).
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class NavMeshAgent;
}

namespace game {

class NavMeshTest : public engine::Component {
  public:
    engine::Ref<engine::NavMeshAgent> agent;  // fetched before the first frame
    engine::Ref<engine::SceneObject> Destination;
    float distance = 0.0f;
    bool dog = false;
    bool KeepGoing = false;
    bool race = false;
    bool changePlayerPos = false;
    engine::Ref<engine::SceneObject> setNewPosition;
    bool isPickTray = false;

    // Within this straight-line distance of its destination a walker has arrived.
    static constexpr float kArrivalDistance = 0.1f;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(NavMeshTest, (),
                         (Destination, dog, KeepGoing, race, changePlayerPos, setNewPosition,
                          isPickTray),
                         (), ())

  private:
    bool warnedNoDestination_ = false;
};

}  // namespace game
