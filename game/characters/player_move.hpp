#pragma once
// PlayerMove: walks the player character with its character collider. On ground, the joystick
// (axes "Horizontal" and "Vertical") sets the velocity in the character's own frame times
// `speed` (a diagonal push is faster than a straight one) and holding "Jump" gives it `jumpSpeed`
// upwards — again on every landing frame while the button is held. Gravity pulls every frame. In
// the air the velocity of the last grounded frame is kept: there is no steering in the air. The
// character never turns itself; the orbit camera turns it to its yaw while the player pushes.
//
// Lifecycle: a component on the player character, next to its CharacterController (fetched
// before the first frame). Other parts give and take walking control by enabling and disabling
// it; while disabled it does nothing and keeps its velocity.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/physics/character_controller.hpp"

namespace game {

class PlayerMove : public engine::Component {
  public:
    float speed = 6.0f;      // ground speed, units per second (set by PlayerInputControllerC)
    float jumpSpeed = 8.0f;  // units per second upwards
    float gravity = 20.0f;   // units per second squared

    const glm::vec3& MoveDirection() const { return moveDirection; }

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(PlayerMove, (), (speed, jumpSpeed, gravity), (), ())

  private:
    engine::CharacterController* Controller();

    glm::vec3 moveDirection{0.0f};  // world velocity, units per second
    engine::Ref<engine::CharacterController> controller;
    bool warned_ = false;
};

}  // namespace game
