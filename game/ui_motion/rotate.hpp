#pragma once
// Rotate: spins its object about the vertical axis at 50 degrees per second of game time (it
// stands still while the game is paused). `angle` starts from the object's Euler angles before
// its first frame; every frame its y grows by 50 × the frame's game time and the object takes it.
//
// Lifecycle: a component on the object it spins.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"

namespace game {

class Rotate : public engine::Component {
  public:
    static constexpr float kDegreesPerSecond = 50.0f;

    glm::vec3 angle{0.0f};  // Euler angles, degrees

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(Rotate, (), (angle), (), ())
};

}  // namespace game
