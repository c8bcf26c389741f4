#pragma once
// OnBoarding: the first-run hints of walking play — the first-run panel and the joystick hint.
// Stand-in: the two fields GameManager reaches; what the onboarding shows when its object is
// activated comes with the onboarding itself.
//
// Lifecycle: a component owned by its scene object (GameManager.onBoarding).
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace game {

class OnBoarding : public engine::Component {
  public:
    engine::Ref<engine::Image> OnboardingPanel;
    engine::Ref<engine::Image> JoytstickOnBoarding;

    BOOST_DESCRIBE_CLASS(OnBoarding, (), (OnboardingPanel, JoytstickOnBoarding), (), ())
};

}  // namespace game
