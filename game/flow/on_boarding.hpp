#pragma once
// OnBoarding: the first-run hints of walking play. When the game manager first activates its
// object (ShowOnBoarding, at the OK step of a walking level) it decides before its first frame:
// a player who has walked before ("OnGameStart" is 1) gets the walking controls one frame later
// and the object switches itself off; a new player sees OnboardingPanel with the walking controls
// off. The panel's button calls GameManager.HideTrackPadOnBoarding, which hides the panel and hands
// over the controls with the joystick hint JoytstickOnBoarding in place of the sprint button; the
// player's first forward push ends the hint for good (GameManager.HideJostickOnBoarding writes
// "OnGameStart" = 1).
//
// Lifecycle: a component owned by its scene object (GameManager.onBoarding). The hand-over runs on
// the game manager, so it goes on when this object switches itself off.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace game {

class OnBoarding : public engine::Component {
  public:
    engine::Ref<engine::Image> OnboardingPanel;
    engine::Ref<engine::Image> JoytstickOnBoarding;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(OnBoarding, (), (OnboardingPanel, JoytstickOnBoarding), (), ())
};

}  // namespace game
