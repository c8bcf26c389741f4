#pragma once
// UIRotatorIcon: a loading spinner. Before its first frame `rotatingImage` starts turning about
// the screen axis, one full turn (+360 degrees when `clockwise`, -360 otherwise) per
// `rotationDuration`, linearly, each turn starting again from the beginning, for ever. A full
// turn ends where it began, so the restart shows no jump. Game time.
//
// Lifecycle: a component; the image it turns belongs to its own object, and the tween ends with
// that object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace game {

class UIRotatorIcon : public engine::Component {
  public:
    engine::Ref<engine::Image> rotatingImage;
    float rotationDuration = 2.0f;  // seconds per turn
    bool clockwise = true;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(UIRotatorIcon, (), (rotatingImage, rotationDuration, clockwise), (), ())
};

}  // namespace game
