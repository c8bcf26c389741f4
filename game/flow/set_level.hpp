#pragma once
// SetLevel: a one-shot level-shortcut button. setLevel writes "Level" = 25, hands it to the
// CLProgress on the game manager's object (so "Level" becomes 26 and "SavedLevel" at least 26)
// and destroys `btn`.
//
// Lifecycle: a component owned by its scene object; the game manager is taken before the first
// frame (GameManager::Instance).
#include <boost/describe/class.hpp>

#include "game/flow/game_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class SetLevel : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> btn;  // the button to remove after use

    void setLevel();

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(SetLevel, (), (btn, setLevel), (), ())

  private:
    engine::Ref<GameManager> GM;
};

}  // namespace game
