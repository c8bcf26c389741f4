/*
 * Starts one timed routine for each tagged arrival; the routine clears the walking bools, stops
 * the character and lastly removes the trigger.
 */
#include "game/tasks/nav_mesh_task.hpp"

#include "game/characters/nav_mesh_test.hpp"
#include "game/flow/anim_params.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(NavMeshTask);

namespace {

void StopWalking(engine::SceneObject& character) {
    if (auto* agent = character.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    if (auto* walker = character.GetComponent<NavMeshTest>()) walker->SetEnabled(false);
}

}  // namespace

void NavMeshTask::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("OtherPlayers")) return;
    // Only the latest arrival is kept here. Each routine gets its own Ref, so a second character
    // does not redirect a wait that is already running.
    otherP = &other.Object();
    StartRoutine(wait(otherP));
}

engine::Routine NavMeshTask::wait(engine::Ref<engine::SceneObject> character) {
    SetAnimatorBool(*character, "walk", false);
    SetAnimatorBool(*character, "run", false);
    if (disable) {
        StopWalking(*character);
        co_await engine::Wait(0.2);
        // The character may have been destroyed during the wait, so the Ref is tested again; the
        // trigger is removed either way.
        if (character) character->SetActive(false);
        co_await engine::Wait(0.5);
    } else {
        character->GetTransform().SetRotation(GetTransform().Rotation());
        StopWalking(*character);
        co_await engine::Wait(0.5);
    }
    GetWorld().Destroy(Object());
}

}  // namespace game
