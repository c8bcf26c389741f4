/*
 * Commands the agent once in OnStart and afterwards only measures: Update refreshes `distance` and
 * gives the agent no further orders.
 */
#include "game/characters/nav_mesh_move.hpp"

#include <glm/geometric.hpp>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(NavMeshMove);

void NavMeshMove::OnStart() {
    agent = GetComponent<engine::NavMeshAgent>();
    engine::NavMeshAgent* steering = agent.Get();
    const engine::SceneObject* destination = Destination.Get();
    if (!steering || !destination) {
        GetWorld().GetLog().Warning("NavMeshMove on {} needs a NavMeshAgent and a Destination",
                                    Object().Path());
        return;
    }
    steering->speed = speed;
    steering->SetDestination(destination->GetTransform().Position());
}

void NavMeshMove::Update() {
    // Without a destination `distance` keeps its last value, which is 0 until the first
    // measurement, so 0 alone does not prove arrival.
    if (const engine::SceneObject* destination = Destination.Get())
        distance = glm::distance(GetTransform().Position(), destination->GetTransform().Position());
}

}  // namespace game
