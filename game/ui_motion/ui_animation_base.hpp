#pragma once
// UIAnimationBase: what the interface animations share. An animation sits on the UI element it
// moves (fly-in, fade, scale, typed text) and plays on the World's tween engine in real time, so
// it also plays in paused screens. `PlayType` says who starts it: a sequence (Controller), each
// activation of the element (OnActivation), code only (Script) or its creation, once
// (OnCreation). Each animation raises OnAnimationStart when its tween starts (after `Delay`) and
// OnAnimationEnd when the tween completes; a sequence may take those two moments over.
//
// Lifecycle: an abstract component owned by the element's scene object. The tweens it starts
// target that object (or a component on it), so they end with the element; their callbacks hold
// a Ref to the animation and do nothing once it is gone.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

class UIAnimationBase : public engine::Component {
  public:
    enum class AnimationPlayType { Controller = 0, OnActivation = 1, Script = 2, OnCreation = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(AnimationPlayType, Controller, OnActivation, Script, OnCreation)

    enum class AnimationDirection {
        TopRight = 0,
        TopCenter = 1,
        TopLeft = 2,
        MiddleLeft = 3,
        MiddleRight = 4,
        Center = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
        Bottom = 9,
        Right = 10,
        Left = 11,
        Top = 12,
    };
    BOOST_DESCRIBE_NESTED_ENUM(AnimationDirection, TopRight, TopCenter, TopLeft, MiddleLeft,
                               MiddleRight, Center, BottomLeft, BottomCenter, BottomRight, Bottom,
                               Right, Left, Top)

    AnimationPlayType PlayType = AnimationPlayType::OnActivation;
    float Duration = 0.3f;  // seconds
    float Delay = 0.05f;    // seconds
    engine::Event OnAnimationStart;
    engine::Event OnAnimationEnd;

    // Starts the animation and returns its tween.
    virtual engine::Tween Animate() = 0;
    // Captures the element's resting state.
    virtual void SetUpAnimation() = 0;
    // Cancels every tween on the element's scene object.
    virtual void Stop();

    BOOST_DESCRIBE_CLASS(UIAnimationBase, (),
                         (PlayType, Duration, Delay, OnAnimationStart, OnAnimationEnd), (), ())

  protected:
    UIAnimationBase() = default;
    UIAnimationBase(const UIAnimationBase&) = default;

    engine::Tweens& GetTweens() const;
    // Cancels the tweens running on the element's object, if there are any.
    void StopRunningTweens() const;
    // Hooks OnAnimationStart and OnAnimationEnd to the tween's start and completion.
    engine::Tween WithEvents(engine::Tween tween);
};

}  // namespace game
