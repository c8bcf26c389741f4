#pragma once
// CutsceenCame: the scripted camera on the main camera, gliding to `endp` by the blend factor
// `lerpr`. Stand-in: the two fields others set; the glide comes with the scripted cameras.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class CutsceenCame : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> endp;
    float lerpr = 0.0f;

    BOOST_DESCRIBE_CLASS(CutsceenCame, (), (endp, lerpr), (), ())
};

}  // namespace game
