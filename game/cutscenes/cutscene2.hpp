#pragma once
// Cutscene2: the second cutscene camera behaviour on the main camera. Stand-in: GameManager
// switches it off at the end of a level and the trigger tasks aim it at `endp` and switch it on;
// its camera work comes with the cutscenes.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class Cutscene2 : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> endp;  // the camera place to hold

    BOOST_DESCRIBE_CLASS(Cutscene2, (), (endp), (), ())
};

}  // namespace game
