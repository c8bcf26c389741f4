#pragma once
// Calls into components by their registered type names, the way authored events reach them: a
// described public method without an argument, or a described string or float field. The game
// manager uses them for the components of the driving and cutscene pieces (carControlsonoff,
// EyeCutScene) so that it depends on no more of them than their names. Each call reports what it
// could not do (no such component on the object, no such method or field) as a warning naming
// the object, the component and the member, and returns false.
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

bool CallByName(engine::SceneObject& object, std::string_view component, std::string_view method);
bool SetFieldByName(engine::SceneObject& object, std::string_view component, std::string_view field,
                    const std::string& value);
bool SetFieldByName(engine::SceneObject& object, std::string_view component, std::string_view field,
                    float value);

}  // namespace game
