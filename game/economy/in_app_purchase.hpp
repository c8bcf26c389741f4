#pragma once
// InAppPurchase: the wardrobe screen. Stand-in: only the static `ID` that the main menu resets
// and the dialogue box reads; the wardrobe itself lands with the wardrobe scene.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class InAppPurchase : public engine::Component {
  public:
    // Index of the player picture that the dialogue box shows; the main menu sets it to 0.
    static inline int ID = 0;

    BOOST_DESCRIBE_CLASS(InAppPurchase, (), (), (), ())
};

}  // namespace game
