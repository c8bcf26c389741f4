/*
 * Turns an object along the line from the camera to it, frame by frame.
 */
#include "game/ui_motion/text_rotations.hpp"

#include <glm/geometric.hpp>

namespace game {

ENGINE_REGISTER_COMPONENT(TextRotations);

void TextRotations::Update() {
    engine::SceneObject* camera = cameraTransform.Get();
    if (!camera) return;
    engine::Transform& self = GetTransform();
    const glm::vec3 direction = self.Position() - camera->GetTransform().Position();
    // This is a squared length: 1e-12 stands for a distance of 1e-6.
    if (glm::dot(direction, direction) <= 1e-12f) return;
    self.SetRotation(engine::LookRotation(direction));
}

}  // namespace game
