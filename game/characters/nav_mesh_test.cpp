/*
 * Runs a walk as a per-frame cycle of steering, measuring and animating; unless `KeepGoing` is
 * set, arrival ends the cycle by disabling the component itself.
 */
#include "game/characters/nav_mesh_test.hpp"

#include <glm/geometric.hpp>

#include "game/flow/anim_params.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(NavMeshTest);

void NavMeshTest::OnCreate() {
    if (isPickTray) SetAnimatorBool(Object(), "tray", true);
}

void NavMeshTest::OnEnable() {
    warnedNoDestination_ = false;
}

void NavMeshTest::OnStart() {
    agent = GetComponent<engine::NavMeshAgent>();
}

void NavMeshTest::Update() {
    const engine::SceneObject* destination = Destination.Get();
    if (!destination) {
        if (!warnedNoDestination_) {
            warnedNoDestination_ = true;
            GetWorld().GetLog().Warning("NavMeshTest on {} has no Destination: it stands still",
                                        Object().Path());
        }
        return;
    }
    const glm::vec3 goal = destination->GetTransform().Position();
    engine::NavMeshAgent* steering = agent.Get();
    if (steering) steering->SetDestination(goal);
    // A dog leaves before the measurement, so its `distance` is not updated here and its walk and
    // run bools stay untouched.
    if (dog) return;

    distance = glm::distance(GetTransform().Position(), goal);
    // Exactly 0.1 counts as arrived; at 0.25 with `race` set, run goes on and walk off.
    if (distance > kArrivalDistance) {
        SetAnimatorBool(Object(), "run", race);
        SetAnimatorBool(Object(), "walk", !race);
        return;
    }
    SetAnimatorBool(Object(), "walk", false);
    SetAnimatorBool(Object(), "run", false);
    if (!KeepGoing) {
        if (steering) steering->SetEnabled(false);
        SetEnabled(false);
    }
    // Still runs in the frame that switched the walker off, since SetEnabled does not leave this
    // method; without `KeepGoing` the pose is taken once per arrival.
    if (changePlayerPos) {
        if (const engine::SceneObject* pose = setNewPosition.Get())
            GetTransform().SetPositionAndRotation(pose->GetTransform().Position(),
                                                  pose->GetTransform().Rotation());
    }
}

}  // namespace game
