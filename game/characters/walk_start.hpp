#pragma once
// walkStart and AIEnable: start a character's walker a while after the character becomes active.
// walkStart waits 1 second, sets "walk" and enables the NavMeshTest, the navigation agent and the
// character collider; AIEnable (routine `wait`) waits `time` seconds and enables the agent, the
// NavMeshTest and the character collider, leaving the animation to the walker. The walker's
// Destination is set by someone else (the level set-up, a NavmesDestinationAssigner).
//
// Lifecycle: components on the character's root object; each activation of the object starts the
// wait again, and deactivating it before the wait ends cancels the start.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class walkStart : public engine::Component {
  public:
    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(walkStart, (), (), (), ())

  private:
    engine::Routine StartWalking();
};

class AIEnable : public engine::Component {
  public:
    float time = 0.0f;

    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(AIEnable, (), (time), (), ())

  private:
    engine::Routine wait();
};

}  // namespace game
