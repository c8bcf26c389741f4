#pragma once
// Checkpoint: a plain waypoint of a level. When a collider tagged "Player" (the player
// character, or the car while it is driven) enters its trigger volume, it switches its objects
// on (EnableObjects) and off (DisableObject), plays the pick sound, activates the next checkpoint
// (unless NoPoint, which ends the chain) and destroys its own object.
//
// Lifecycle: a component on the waypoint's object, next to its trigger collider; usually
// inactive until the checkpoint before it activates it. It fires once, on the first qualifying
// entry; its object is gone at the end of that frame. GM is taken from GameManager::Instance
// before the first frame (or at the entry, when that comes first).
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class GameManager;

class Checkpoint : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> nextCheckpoint;
    bool NoPoint = false;  // do not activate nextCheckpoint
    engine::Ref<GameManager> GM;
    std::vector<engine::Ref<engine::SceneObject>> EnableObjects;
    std::vector<engine::Ref<engine::SceneObject>> DisableObject;

    void Enable();   // EnableObjects on
    void Disable();  // DisableObject off

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(Checkpoint, (),
                         (nextCheckpoint, NoPoint, GM, EnableObjects, DisableObject, Enable,
                          Disable),
                         (), ())

  private:
    bool fired_ = false;
};

}  // namespace game
