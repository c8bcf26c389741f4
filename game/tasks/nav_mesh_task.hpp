#pragma once
// NavMeshTask: the arrival trigger of a walking non-player character (one that a task sent
// walking, tagged "OtherPlayers"). When such a character enters its trigger volume, its "walk"
// and "run" bools are cleared and its navigation agent and walker stop; then it either turns to
// the trigger's heading, or (with `disable`) is hidden 0.2 s later, and the trigger destroys its
// own object (0.5 s after that).
//
// Lifecycle: a component on the trigger's object, next to its trigger collider. Each arrival runs
// its own routine on the trigger's object, holding the character as a Ref; the routines end with
// the trigger's object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/time/routine.hpp"

namespace game {

class NavMeshTask : public engine::Component {
  public:
    bool disable = false;  // hide the arriving character instead of turning it

    // The character that arrived last.
    engine::SceneObject* Arrived() const { return otherP.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(NavMeshTask, (), (disable), (), ())

  private:
    engine::Routine wait(engine::Ref<engine::SceneObject> character);

    engine::Ref<engine::SceneObject> otherP;
};

}  // namespace game
