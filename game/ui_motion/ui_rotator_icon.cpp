/*
 * Starts one endless relative turn on the image's object and leaves the rest to the tween engine.
 */
#include "game/ui_motion/ui_rotator_icon.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIRotatorIcon);

void UIRotatorIcon::OnStart() {
    engine::SceneObject& icon = rotatingImage->Object();
    const float turn = clockwise ? 360.0f : -360.0f;
    // Linear easing keeps the speed even across the seam between two turns.
    GetWorld()
        .Get<engine::Tweens>()
        .Rotate(icon, glm::vec3(0.0f, 0.0f, turn), rotationDuration,
                engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game
