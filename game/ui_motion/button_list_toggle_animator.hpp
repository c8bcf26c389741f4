#pragma once
// ButtonListToggleAnimator: shows a list of buttons one by one with a pop. On each activation it
// records every listed button's resting scale, hides them all, and starts the timed routine
// ActivateButtonsOneByOne: for each button in list order it waits `delayBetween` seconds of game
// time, then shows the button at half its resting scale, pops it to `scaleUp` times that scale
// over `scaleDuration` (ease-out-back) and settles it at the resting scale over 0.2 s (the tween
// engine's default curve). With the defaults three buttons appear at 0.5, 1.0 and 1.5 s.
//
// Re-opened while a button is still popping, it ends that pop and keeps the resting scale it
// recorded before, so the button never rests at the size the pop had reached.
//
// Lifecycle: a component; the buttons are only named (weak references, checked after each wait)
// and their pop tweens end with them. The routine stops with this object's deactivation.
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/time/routine.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

class ButtonListToggleAnimator : public engine::Component {
  public:
    static constexpr float kSettleSeconds = 0.2f;

    std::vector<engine::Ref<engine::SceneObject>> buttonObjects;
    float delayBetween = 0.5f;  // seconds
    float scaleUp = 1.2f;
    float scaleDuration = 0.3f;  // seconds

    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(ButtonListToggleAnimator, (),
                         (buttonObjects, delayBetween, scaleUp, scaleDuration), (), ())

  private:
    engine::Routine ActivateButtonsOneByOne();

    struct IdHash {
        size_t operator()(const engine::ObjectTable::Id& id) const {
            return (static_cast<size_t>(id.slot) << 32) ^ id.generation;
        }
    };
    struct IdEqual {
        bool operator()(const engine::ObjectTable::Id& a, const engine::ObjectTable::Id& b) const {
            return a.slot == b.slot && a.generation == b.generation;
        }
    };
    struct ListedButton {
        glm::vec3 restingScale{1.0f};
        engine::Sequence pop;  // the running pop, if any
    };
    // Each button's resting local scale and pop, by the button's identity.
    std::unordered_map<engine::ObjectTable::Id, ListedButton, IdHash, IdEqual> buttons_;
};

}  // namespace game
