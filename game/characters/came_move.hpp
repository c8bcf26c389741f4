#pragma once
// cameMove: a camera that moves between camera zones. Every frame it stands on the line from its
// start place `sp` to its end place `endp` at the share `lerpr` (clamped to 0..1), blending their
// rotations by the same share, and `lerpr` grows by 0.1 per second. When its character collider
// enters a trigger tagged "came" that carries an AssignNewPositon, the zone becomes the new start
// place and the zone's newPosition the new end place, from `lerpr` 0; a second later the glide
// starts (`lerpr` 0.1), the zone's newPosition becomes the previous start place and the collider
// is switched off, so the glide does not set off the zones it crosses. One second after the camera
// arrives at its end place the collider is switched on again (once per arrival).
//
// Lifecycle: a component on a camera object with a CharacterController; its routines run on that
// object. It expects `sp` and `endp` to be set while it is enabled and holds still without them.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class AssignNewPositon;

class cameMove : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> sp;    // start place of the glide
    engine::Ref<engine::SceneObject> endp;  // end place
    float lerpr = 0.0f;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(cameMove, (), (sp, endp, lerpr), (), ())

  private:
    engine::Routine wait(engine::Ref<AssignNewPositon> zone);
    engine::Routine wait1();
    void SetColliderEnabled(bool enabled);

    engine::Ref<engine::SceneObject> tempsp;  // the start place before the last zone
    bool atRest_ = false;                     // wait1 already started for this arrival
};

}  // namespace game
