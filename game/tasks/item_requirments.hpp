#pragma once
// ItemRequirments: the items a level needs before play starts (one per level data object).
// Stand-in: only the switch that GameManager reads; the requirements panel comes later.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class ItemRequirments : public engine::Component {
  public:
    bool IsItemRequired = false;

    BOOST_DESCRIBE_CLASS(ItemRequirments, (), (IsItemRequired), (), ())
};

}  // namespace game
