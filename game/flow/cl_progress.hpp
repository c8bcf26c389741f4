#pragma once
// CLProgress: records a highest-level mark. UpdateLevel writes `currentLevel + 1` under `key`
// and raises "SavedLevel" to that value when it is higher. Nothing of the game reads the marks;
// they are part of the saved layout.
//
// Lifecycle: a component owned by its scene object (in the gameplay scene, beside GameManager).
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class CLProgress : public engine::Component {
  public:
    void UpdateLevel(const std::string& key, int currentLevel);

    BOOST_DESCRIBE_CLASS(CLProgress, (), (), (), ())
};

}  // namespace game
