#pragma once
// EnableObject: before its first frame, activates every object of `EnableObjects` and then
// deactivates every object of `DisableObjects`.
//
// Lifecycle: a component with two authored lists, owned by its scene object.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class EnableObject : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> EnableObjects;
    std::vector<engine::Ref<engine::SceneObject>> DisableObjects;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(EnableObject, (), (EnableObjects, DisableObjects), (), ())
};

}  // namespace game
