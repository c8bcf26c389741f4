#pragma once
// WriteTextAnimation: the element's text types itself out. Animate empties the text and tweens a
// count from 0 to the length of `textToWrite` over `Duration` after `Delay`, with the ease
// `TweenType`, in real time; each step shows the first n characters, n being the count taken to
// the nearest whole number (halves to the even one). A step whose n is beyond the length (an
// overshooting ease) changes nothing, so the text never shows more than the whole, and the last
// step shows all of it. A count below 0 (an ease that dips under its start) shows nothing.
// Characters are Unicode code points of the UTF-8 text, so a step never cuts one in half.
//
// Set-up (taking the Text component and emptying it) runs before every Animate, which also
// cancels the element's running tweens. Starts by itself at creation (PlayType OnCreation) or on
// each activation (OnActivation).
//
// Lifecycle: a component on the element, next to the Text it writes.
#include <string>

#include <boost/describe/class.hpp>

#include "game/ui_motion/ui_animation_base.hpp"
#include "platform/tween/ease.hpp"
#include "platform/ui/text.hpp"

namespace game {

class WriteTextAnimation : public UIAnimationBase {
  public:
    engine::Ease TweenType = engine::Ease::OutBack;
    std::string textToWrite;

    engine::Tween Animate() override;
    void SetUpAnimation() override;

    void OnCreate() override;
    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(WriteTextAnimation, (UIAnimationBase),
                         (TweenType, textToWrite, SetUpAnimation, Stop), (), ())

  private:
    void ShowTyped(float count);

    bool setup = false;
    engine::Ref<engine::Text> textComponent;
    engine::Ref<engine::Text> Instruction;  // not used
};

}  // namespace game
