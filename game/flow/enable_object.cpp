/*
 * The activating list runs first, so an object named in both lists ends up inactive; empty entries
 * are skipped.
 */
#include "game/flow/enable_object.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(EnableObject);

void EnableObject::OnStart() {
    for (auto& o : EnableObjects)
        if (engine::SceneObject* object = o.Get()) object->SetActive(true);
    for (auto& o : DisableObjects)
        if (engine::SceneObject* object = o.Get()) object->SetActive(false);
}

}  // namespace game
