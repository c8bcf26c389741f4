#pragma once
// CutsceenCame: the scripted camera on the main camera. While enabled it glides towards its end
// point `endp` by a growing blend factor: every frame the camera covers the share `lerpr`
// (clamped to 0..1) of the remaining way and of the remaining turn, and `lerpr` grows by 0.1 per
// second of game time, so the glide starts slowly and sits on the target once `lerpr` reaches 1
// (10 s after a reset to 0, at once when it is 1 or more). Tasks and activities aim it by setting
// `endp` and `lerpr` (0 restarts the glide) and enabling it; the game manager clears it when
// walking control returns.
//
// Lifecycle: a component on the main camera; it does nothing while `endp` is unset.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class CutsceenCame : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> endp;  // its position and rotation are the target
    float lerpr = 0.0f;

    void Update() override;

    BOOST_DESCRIBE_CLASS(CutsceenCame, (), (endp, lerpr), (), ())
};

}  // namespace game
