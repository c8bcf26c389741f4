/*
 * Two delayed starters for a character's walker, each running a routine from OnEnable that waits
 * and then enables the walking components on its own object. They differ in the length of the
 * wait, the order of enabling and whether "walk" is set.
 */
#include "game/characters/walk_start.hpp"

#include "game/characters/nav_mesh_test.hpp"
#include "game/flow/anim_params.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(walkStart);
ENGINE_REGISTER_COMPONENT(AIEnable);

namespace {

// A component the object lacks is skipped, so the rest of the start still goes ahead.
template <class T>
void EnableOn(engine::SceneObject& object) {
    if (T* c = object.GetComponent<T>()) c->SetEnabled(true);
}

}  // namespace

void walkStart::OnEnable() {
    StartRoutine(StartWalking());
}

engine::Routine walkStart::StartWalking() {
    co_await engine::Wait(1.0);
    SetAnimatorBool(Object(), "walk", true);
    EnableOn<NavMeshTest>(Object());
    EnableOn<engine::NavMeshAgent>(Object());
    EnableOn<engine::CharacterController>(Object());
}

void AIEnable::OnEnable() {
    StartRoutine(wait());
}

engine::Routine AIEnable::wait() {
    co_await engine::Wait(time);
    EnableOn<engine::NavMeshAgent>(Object());
    EnableOn<NavMeshTest>(Object());
    EnableOn<engine::CharacterController>(Object());
}

}  // namespace game
