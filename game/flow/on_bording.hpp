#pragma once
// OnBording: hides the menus' pointing arrows once the player has completed a first level
// ("tutroilValue" is 1), before its first frame.
//
// Lifecycle: a component with one authored list, owned by its scene object.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace game {

class OnBording : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Image>> ArrowUI;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(OnBording, (), (ArrowUI), (), ())
};

}  // namespace game
