#pragma once
// Lerpcame: after every frame, places its object on the line from `start` to `end` at the share
// of one frame's game time (clamped to 0..1): the object stays near `start`, nudged towards `end`.
//
// Lifecycle: a component on any object; it holds still while either end is unset.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class Lerpcame : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> start;
    engine::Ref<engine::SceneObject> end;

    void LateUpdate() override;

    BOOST_DESCRIBE_CLASS(Lerpcame, (), (start, end), (), ())
};

}  // namespace game
