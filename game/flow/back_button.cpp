/*
 * Hands the button's scene name to the World's scene manager as given, without checking it.
 */
#include "game/flow/back_button.hpp"

#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(BackButton);

void BackButton::shufulsceen(const std::string& sceenName) {
    GetWorld().Scenes().LoadScene(sceenName);
}

}  // namespace game
