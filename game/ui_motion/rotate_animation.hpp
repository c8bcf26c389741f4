#pragma once
// RotateAnimation: turns an object between two angles for ever while it is active. On each
// activation the object (`objectToAnimate`, or its own when none is set) is put at
// `initialRotation` and its local rotation tweens to `finalRotation` the shortest way over
// `duration` after `wait`, with `easeType`, repeating for ever by `loopType`, in real time.
// Deactivation stops the tween and puts the object back at `initialRotation`.
//
// Each authored field has a read-write property of the same name in upper camel case
// (InitialRotation(), InitialRotation(value) ...), for code that sets them up.
//
// Lifecycle: a component; the object it turns is its own or another one it only names.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

class RotateAnimation : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> objectToAnimate;
    glm::vec3 initialRotation{0.0f};  // Euler angles, degrees
    glm::vec3 finalRotation{0.0f};    // Euler angles, degrees
    float duration = 1.0f;            // seconds
    float wait = 0.0f;                // seconds before the first turn
    engine::Ease easeType = engine::Ease::Linear;
    engine::LoopType loopType = engine::LoopType::Restart;

    glm::vec3 InitialRotation() const { return initialRotation; }
    void InitialRotation(glm::vec3 value) { initialRotation = value; }
    glm::vec3 FinalRotation() const { return finalRotation; }
    void FinalRotation(glm::vec3 value) { finalRotation = value; }
    float Duration() const { return duration; }
    void Duration(float value) { duration = value; }
    float Wait() const { return wait; }
    void Wait(float value) { wait = value; }
    engine::Ease EaseType() const { return easeType; }
    void EaseType(engine::Ease value) { easeType = value; }
    engine::LoopType LoopType() const { return loopType; }
    void LoopType(engine::LoopType value) { loopType = value; }

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(RotateAnimation, (),
                         (objectToAnimate, initialRotation, finalRotation, duration, wait, easeType,
                          loopType),
                         (), ())

  private:
    engine::Tween rotationTween;
};

}  // namespace game
