#pragma once
// MoveMouse: lets a character collider fall and nothing more. Every frame the world's gravity
// vector is added to `moveVector` (unscaled by the frame time) and the collider moves by
// moveVector × frame time. The vector is never reset, so the downward speed keeps growing while
// the object lives; the collider's sweep still stops it on whatever lies below.
//
// Lifecycle: a component next to a CharacterController (fetched before the first frame).
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/physics/character_controller.hpp"

namespace game {

class MoveMouse : public engine::Component {
  public:
    const glm::vec3& MoveVector() const { return moveVector; }

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(MoveMouse, (), (), (), ())

  private:
    glm::vec3 moveVector{0.0f};
    engine::Ref<engine::CharacterController> controller;
};

}  // namespace game
