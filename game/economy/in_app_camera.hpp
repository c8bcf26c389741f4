#pragma once
// InAppCamera: keeps its object (a camera, or one of the wardrobe's camera viewpoints) aimed at
// `Player`, the point on the character it looks at. It turns after every frame, once the things
// it follows have moved. `Target` and `position` are kept for the scenes that set them; nothing
// reads them.
//
// Lifecycle: a component owned by its scene object; without a `Player` it does nothing.
#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class InAppCamera : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> Target;
    glm::vec3 position{0.0f};

    void LateUpdate() override;

    BOOST_DESCRIBE_CLASS(InAppCamera, (), (Player, Target, position), (), ())
};

}  // namespace game
