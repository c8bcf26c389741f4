#pragma once
// ChatBox: the dialogue box of the gameplay scene. Stand-in: only the entry point that
// GameManager calls when a level starts with a dialogue; `levelStatementsCalls` counts the calls
// until the dialogue box itself lands.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class ChatBox : public engine::Component {
  public:
    // Opens the dialogue of the running level.
    void LevelStatements();

    int levelStatementsCalls = 0;  // not authored

    BOOST_DESCRIBE_CLASS(ChatBox, (), (LevelStatements), (), ())
};

}  // namespace game
