#pragma once
// CameraMoveLeft: the swing shot (see CameraSwing) that turns the camera the positive way around
// its Target. Meant for the scene's events: CameraMove() and FunStopChat().
//
// Lifecycle: a component on the main camera, next to the orbit camera it hands back to.
#include <boost/describe/class.hpp>

#include "game/characters/camera_swing.hpp"

namespace game {

class CameraMoveLeft : public CameraSwing {
  public:
    CameraMoveLeft() : CameraSwing(1.0f) {}

    BOOST_DESCRIBE_CLASS(CameraMoveLeft, (CameraSwing), (CameraMove, FunStopChat), (), ())
};

}  // namespace game
