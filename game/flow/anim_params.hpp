#pragma once
// Animation parameters of the level's characters and props, by name: the bool of the
// AnimationController on the object (or, for a character whose controller sits on its model,
// below it). An object without a controller, or an empty parameter name, is skipped: authored
// levels leave the name empty when they set no pose.
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

void SetAnimatorBool(engine::SceneObject& object, std::string_view parameter, bool value);
// False when the object has no controller or the parameter is unknown.
bool GetAnimatorBool(const engine::SceneObject& object, std::string_view parameter);

}  // namespace game
