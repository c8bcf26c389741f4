#pragma once
// changeTexture: dresses a character with one of its dress textures. Stand-in: the call that
// GameManager and LevelManager make; `dressIndex` keeps the last index until the wardrobe's
// texture changer lands.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class changeTexture : public engine::Component {
  public:
    void dressIs(int index);

    int dressIndex = -1;  // not authored

    BOOST_DESCRIBE_CLASS(changeTexture, (), (dressIs), (), ())
};

}  // namespace game
