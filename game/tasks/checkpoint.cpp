/*
 * A player's entry runs the whole hand-over once, inside the trigger callback: object lists,
 * sound, destruction of its own object, next waypoint. Empty references are skipped along the way.
 */
#include "game/tasks/checkpoint.hpp"

#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Checkpoint);

namespace {

void SetActiveAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (engine::SceneObject* object = o.Get()) object->SetActive(active);
}

}  // namespace

void Checkpoint::OnStart() {
    if (GameManager::Instance) GM = &*GameManager::Instance;
}

void Checkpoint::Enable() {
    SetActiveAll(EnableObjects, true);
}

void Checkpoint::Disable() {
    SetActiveAll(DisableObject, false);
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
    // Two colliders may enter in one step; the object goes only at the end of the frame.
    if (fired_ || !other.Object().CompareTag("Player")) return;
    fired_ = true;
    if (!GM && GameManager::Instance) GM = &*GameManager::Instance;
    Enable();
    // Runs after Enable, so an object named in both lists ends up off.
    Disable();
    if (GameManager* gm = GM.Get()) gm->PickSound();
    GetWorld().Destroy(Object());
    // Reading members after Destroy works because the object lasts until the end of the frame.
    if (!NoPoint)
        if (engine::SceneObject* next = nextCheckpoint.Get()) next->SetActive(true);
}

}  // namespace game
