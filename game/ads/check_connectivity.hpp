#pragma once
// CheckConnectivity: pauses the game behind the no-connection panel whenever the device has no
// network reachability. Every frame without a network it shows `Connection_Canvas` and holds the
// time scale at 0; the panel's retry button calls Restore_Connection, which hides the panel and
// lets the game run again once the device is reachable (by any network), and does nothing while
// it is still offline. `Editor` switches the check off.
//
// The stop is the game clock's NoConnection reason (GameClock): the retry releases only that, so
// a level that the player had paused, or that had failed, stays stopped, and a retry when the
// check never stopped anything changes nothing.
//
// Lifecycle: a component of a scene, with its panel.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class CheckConnectivity : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Connection_Canvas;  // the no-connection panel (optional)
    bool Editor = false;

    void Restore_Connection();

    void Update() override;

    BOOST_DESCRIBE_CLASS(CheckConnectivity, (), (Connection_Canvas, Editor, Restore_Connection), (),
                         ())
};

}  // namespace game
