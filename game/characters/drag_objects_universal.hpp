#pragma once
// DragObjectsUniversal: lets the player drag an object to its place. Stand-in: a component that
// LevelManager's drag sequence switches on.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class DragObjectsUniversal : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(DragObjectsUniversal, (), (), (), ())
};

}  // namespace game
