#pragma once
// AssignNewPositon: the record of a camera zone (a trigger volume tagged "came"). A camera with
// cameMove that enters the zone glides to `newPosition` and, a second later, writes the place it
// came from back into it, so the next entry leads back. `final` and `mod` are authored but read
// by nothing.
//
// Lifecycle: a component with authored fields only.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class AssignNewPositon : public engine::Component {
  public:
    bool final = false;
    bool mod = false;
    engine::Ref<engine::SceneObject> newPosition;

    BOOST_DESCRIBE_CLASS(AssignNewPositon, (), (final, mod, newPosition), (), ())
};

}  // namespace game
