#pragma once
// CameraMoveRight: the swing shot (see CameraSwing) that turns the camera the negative way around
// its Target. Meant for the scene's events: CameraMove() and FunStopChat().
//
// Lifecycle: a component on the main camera, next to the orbit camera it hands back to.
#include <boost/describe/class.hpp>

#include "game/characters/camera_swing.hpp"

namespace game {

class CameraMoveRight : public CameraSwing {
  public:
    CameraMoveRight() : CameraSwing(-1.0f) {}

    BOOST_DESCRIBE_CLASS(CameraMoveRight, (CameraSwing), (CameraMove, FunStopChat), (), ())
};

}  // namespace game
