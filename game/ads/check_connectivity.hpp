#pragma once
// CheckConnectivity: pauses the game behind the no-connection panel whenever the device has no
// network reachability. Every frame without a network it shows `Connection_Canvas` and holds the
// time scale at 0; the panel's retry button calls Restore_Connection, which hides the panel and
// lets the game run again once the device is reachable (by any network), and does nothing while
// it is still offline. `Editor` switches the check off.
//
// Resuming gives back the time scale that the check found when it paused the game, so a level
// that the player had paused, or that had failed, stays stopped; a retry when the check never
// paused anything leaves the time scale alone.
//
// Lifecycle: a component of a scene, with its panel.
#include <optional>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class CheckConnectivity : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Connection_Canvas;  // the no-connection panel (optional)
    bool Editor = false;

    void Restore_Connection();
    // The check holds the game paused now.
    bool Pausing() const { return pausedFrom_.has_value(); }

    void Update() override;

    BOOST_DESCRIBE_CLASS(CheckConnectivity, (), (Connection_Canvas, Editor, Restore_Connection), (),
                         ())

  private:
    std::optional<float> pausedFrom_;  // the time scale before the check paused the game
};

}  // namespace game
