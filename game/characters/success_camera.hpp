#pragma once
// SuccessCamera: the closing shot of a won level, on the main camera. Stand-in: GameManager
// only enables it; the shot itself comes with the scripted cameras.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class SuccessCamera : public engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(SuccessCamera, (), (), (), ())
};

}  // namespace game
