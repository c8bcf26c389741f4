#pragma once
// ScaleTween: scales an object to `FScale` when it is activated. On each activation its local
// scale tweens to `FScale` over `Time` after `Delay`, with `EaseType`, in real time; with `Loop`
// it then goes back and forth for ever. Before its first frame the scale is set to `Sscale`, and
// with `start` the same tween is started once more. Deactivation cancels its tweens and sets the
// scale back to `Sscale`.
//
// Lifecycle: a component on the object it scales.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/tween/ease.hpp"

namespace game {

class ScaleTween : public engine::Component {
  public:
    engine::Ease EaseType = engine::kDefaultEase;
    float Delay = 0.0f;  // seconds
    float Time = 0.0f;   // seconds
    glm::vec3 Sscale{0.0f};
    glm::vec3 FScale{0.0f};
    bool Loop = false;
    bool start = false;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(ScaleTween, (), (EaseType, Delay, Time, Sscale, FScale, Loop, start), (),
                         ())

  private:
    void StartScale();
};

}  // namespace game
