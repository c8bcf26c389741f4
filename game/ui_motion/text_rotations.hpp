#pragma once
// TextRotations: keeps a text label in the world readable from a camera. Every frame, while
// `cameraTransform` is set, the object turns so that it faces along the direction from the camera
// to itself. When the two are at the same place there is no direction and it keeps its turn.
//
// Lifecycle: a component; the camera object is only named.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class TextRotations : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> cameraTransform;

    void Update() override;

    BOOST_DESCRIBE_CLASS(TextRotations, (), (cameraTransform), (), ())
};

}  // namespace game
