#pragma once
// BackButton: a one-line scene switcher for buttons: shufulsceen loads the scene of that name
// (no sound, no ad).
//
// Lifecycle: a component owned by its scene object.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class BackButton : public engine::Component {
  public:
    void shufulsceen(const std::string& sceenName);

    BOOST_DESCRIBE_CLASS(BackButton, (), (shufulsceen), (), ())
};

}  // namespace game
