#pragma once
// CarFollowCamera: keeps the driving camera's object behind and above a car, looking at it, with
// smoothed position and turn (rates per second, frame-rate independent).
//
// Lifecycle: a component on the driving camera object; it places the camera in LateUpdate, after
// the car has moved, and jumps straight to its place when it is enabled (so switching to the
// driving camera never shows a glide from somewhere else). Without a target it does nothing.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace engine {

class SceneObject;

class CarFollowCamera : public Component {
  public:
    Ref<SceneObject> target;  // the car
    float distance = 6.0f;    // behind the car, metres
    float height = 2.5f;      // above the car's origin
    float lookHeight = 1.0f;  // the point looked at, above the car's origin
    float followRate = 5.0f;  // how fast the position closes in, per second
    float turnRate = 6.0f;    // how fast the view turns, per second

    void OnEnable() override { Snap(); }
    void LateUpdate() override;
    // Puts the camera at its place behind the target at once.
    void Snap();

    BOOST_DESCRIBE_CLASS(CarFollowCamera, (),
                         (target, distance, height, lookHeight, followRate, turnRate, Snap), (), ())

  private:
    bool Goal(glm::vec3& position, glm::quat& rotation) const;
};

}  // namespace engine
