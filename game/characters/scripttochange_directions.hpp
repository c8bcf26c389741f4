#pragma once
// scripttochangeDirections: a trigger volume on a walker's route. A character tagged
// "OtherPlayers" or "opponent" that enters it is turned to the volume's rotation (and, with `cp`,
// put at its position), its navigation agent and NavMeshTest are switched off and its "walk" goes
// off (on level number 20 its "tray" too). With `dest` its walker is given `newdestni` as the next
// destination (it stays off until something starts it again) and the volume's object is removed
// at the end of the frame. Then `disbale` is switched off (with `dis`) and `Enable` on (with
// `en`), and the volume's object is deactivated: one walker per volume.
//
// Lifecycle: a component on an object with a trigger collider; `GM` is found before the first
// frame.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class GameManager;

class scripttochangeDirections : public engine::Component {
  public:
    engine::Ref<GameManager> GM;
    engine::Ref<engine::SceneObject> Enable;
    engine::Ref<engine::SceneObject> disbale;
    bool en = false;
    bool dis = false;
    bool cp = false;
    bool dest = false;
    engine::Ref<engine::SceneObject> newdestni;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(scripttochangeDirections, (),
                         (Enable, disbale, en, dis, cp, dest, newdestni), (), ())
};

}  // namespace game
