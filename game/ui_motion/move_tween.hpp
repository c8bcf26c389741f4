#pragma once
// MoveTween: moves an interface element to `FPosition` when it is activated. On each activation
// the element's anchored position (with depth) tweens to `FPosition` over `Time` after `Delay`,
// with `EaseType`, in real time (it keeps moving in paused screens); with `loop` it then goes
// back and forth for ever. Before its first frame `Sposition` becomes the element's local
// position, and with `onstart` the same tween is started once more. Deactivation puts the element
// back at `Sposition` and cancels its tweens.
//
// Lifecycle: a component on the element (which needs a RectTransform to move).
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/tween/ease.hpp"

namespace game {

class MoveTween : public engine::Component {
  public:
    engine::Ease EaseType = engine::kDefaultEase;
    float Delay = 0.0f;  // seconds
    float Time = 0.0f;   // seconds
    glm::vec3 Sposition{0.0f};
    glm::vec3 FPosition{0.0f};  // target anchored position, with depth
  private:
    glm::vec3 sptemp{0.0f};  // not used

  public:
    bool loop = false;
    bool onstart = false;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(MoveTween, (),
                         (EaseType, Delay, Time, Sposition, FPosition, loop, onstart), (), ())

  private:
    void StartMove();
};

}  // namespace game
