#pragma once
// CharacterControls: the in-level control-scheme panel. Each scheme is a list of objects
// (PlayerControls.PControl); choosing scheme n (ControlsChange, from the panel's buttons) writes
// "C_Num" = n, activates the first object of that scheme and copies the choice into
// GameManager.ControlNumber. Other schemes' objects are left as they are. A scheme number outside
// `Controls` is refused with an error naming it and changes nothing. SettingPopUp and ControlsOk
// hide and show the level's HUD around the panel.
//
// Lifecycle: a component on the panel; the game manager is taken before the first frame.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class GameManager;

class CharacterControls : public engine::Component {
  public:
    struct PlayerControls {
        std::vector<engine::Ref<engine::SceneObject>> PControl;
        BOOST_DESCRIBE_CLASS(PlayerControls, (), (PControl), (), ())
    };

    std::vector<PlayerControls> Controls;  // one per scheme

    void SettingPopUp();
    void ControlsChange(int ControlValue);
    void ControlsOk();

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(CharacterControls, (),
                         (Controls, SettingPopUp, ControlsChange, ControlsOk), (), ())

  private:
    GameManager* Manager();
    engine::Ref<GameManager> GM;
};

}  // namespace game
