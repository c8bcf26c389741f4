#pragma once
// PlayersCameCangfigratons: a playable character's orbit-camera settings. Stand-in: the call
// GameManager makes when it picks the level's character; `cameCongfigerCalls` counts the calls
// until the camera configuration lands.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class PlayersCameCangfigratons : public engine::Component {
  public:
    // Hands this character's settings to the orbit camera.
    void cameCongfiger();

    int cameCongfigerCalls = 0;  // not authored

    BOOST_DESCRIBE_CLASS(PlayersCameCangfigratons, (), (cameCongfiger), (), ())
};

}  // namespace game
