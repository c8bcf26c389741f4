/*
 * Both functions look the controller up afresh on each call and keep nothing between calls, so
 * neither needs any setup first.
 */
#include "game/flow/anim_params.hpp"

#include "platform/anim/animation_controller.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

namespace {

engine::AnimationController* ControllerOf(const engine::SceneObject& object) {
    // A controller on the object itself wins; the children are searched only when it has none.
    if (auto* c = object.GetComponent<engine::AnimationController>()) return c;
    return object.GetComponentInChildren<engine::AnimationController>(true);
}

}  // namespace

void SetAnimatorBool(engine::SceneObject& object, std::string_view parameter, bool value) {
    if (parameter.empty()) return;
    if (auto* c = ControllerOf(object)) c->SetBool(parameter, value);
}

bool GetAnimatorBool(const engine::SceneObject& object, std::string_view parameter) {
    const auto* c = ControllerOf(object);
    return c && c->GetBool(parameter);
}

}  // namespace game
