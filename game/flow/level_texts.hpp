#pragma once
// WinStatement and Quest: authored text holders of a level (its winning lines and its quest
// lines). No logic reads them; they keep the level designers' texts with the level.
//
// Lifecycle: components with one authored list each.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class WinStatement : public engine::Component {
  public:
    std::vector<std::string> LevelWinStatements;
    BOOST_DESCRIBE_CLASS(WinStatement, (), (LevelWinStatements), (), ())
};

class Quest : public engine::Component {
  public:
    std::vector<std::string> LevelStatements;
    BOOST_DESCRIBE_CLASS(Quest, (), (LevelStatements), (), ())
};

}  // namespace game
