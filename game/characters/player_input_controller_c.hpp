#pragma once
// PlayerInputControllerC: the player's sprint. Sprint goes on with a "Sprint" press while the
// player pushes forward above 0.9 on ground, and off when "Sprint" is released, the forward push
// drops below 0.02, "Fire1" is pressed or the left shift key is released. While it is on,
// PlayerMove.speed is `sprintSpeed` (from the frame after it went on); when it goes off,
// `walkSpeed`. A forward push above 0.1 before the player has ever walked ends the joystick hint
// (GameManager.HideJostickOnBoarding), and the first sprint hides tutorial hint 1 while the
// sprint button is shown.
//
// Lifecycle: a component on the player character, next to PlayerMove and its CharacterController
// (fetched before the first frame). Disabling it freezes the sprint flag as it stands.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/physics/character_controller.hpp"

namespace game {

class PlayerInputControllerC : public engine::Component {
  public:
    float walkSpeed = 6.0f;
    float sprintSpeed = 12.0f;  // the run-speed reward sets it to 6
    bool sprint = false;        // read by PlayerAnimationC

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(PlayerInputControllerC, (), (walkSpeed, sprintSpeed, sprint), (), ())

  private:
    void SetSpeed(float speed);
    void EndSprint();

    engine::Ref<engine::CharacterController> controller;
    float moveVertical = 0.0f;
};

}  // namespace game
