/*
 * Shows the task button on trigger entry and hides it on exit, for objects with the player's tag
 * only.
 */
#include "game/sandbox/sandbox_marker.hpp"

#include "game/economy/score_manager.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SandboxMarker);

void SandboxMarker::OnCreate() {
    if (taskButton) taskButton->SetActive(false);
}

void SandboxMarker::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().CompareTag(playerTag) && taskButton) taskButton->SetActive(true);
}

void SandboxMarker::OnTriggerExit(engine::Collider& other) {
    if (other.Object().CompareTag(playerTag) && taskButton) taskButton->SetActive(false);
}

// Hiding the button first means another payment needs a fresh trigger entry to bring it back.
void SandboxMarker::TaskDone() {
    if (taskButton) taskButton->SetActive(false);
    if (ScoreManager::instance) ScoreManager::instance->AddPoints(reward);
}

}  // namespace game
