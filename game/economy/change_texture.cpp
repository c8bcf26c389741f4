#include "game/economy/change_texture.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(changeTexture);

void changeTexture::dressIs(int index) {
    dressIndex = index;
}

}  // namespace game
