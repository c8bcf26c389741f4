#include "game/characters/scripttochange_directions.hpp"

#include "game/characters/nav_mesh_test.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(scripttochangeDirections);

namespace {
// The level whose walkers carry a tray that they put down at such a volume.
constexpr int kTrayLevel = 20;
}  // namespace

void scripttochangeDirections::OnStart() {
    GM = GameManager::Instance.Get();
}

void scripttochangeDirections::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& character = other.Object();
    if (!character.CompareTag("OtherPlayers") && !character.CompareTag("opponent")) return;
    if (!Object().ActiveSelf()) return;  // already taken by a walker this frame

    engine::Transform& pose = character.GetTransform();
    pose.SetRotation(GetTransform().Rotation());
    if (cp) pose.SetPosition(GetTransform().Position());

    if (auto* agent = character.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    NavMeshTest* walker = character.GetComponent<NavMeshTest>();
    if (walker) walker->SetEnabled(false);
    SetAnimatorBool(character, "walk", false);
    // A volume authored disabled still stops walkers (trigger contacts reach disabled components)
    // but never had its first frame to find the manager.
    const GameManager* gm = GM ? GM.Get() : GameManager::Instance.Get();
    if (gm && gm->CurrentLevelID == kTrayLevel) SetAnimatorBool(character, "tray", false);

    if (dest) {
        if (walker) walker->Destination = newdestni;
        GetWorld().Destroy(Object());
    }
    if (dis && disbale) disbale->SetActive(false);
    if (en && Enable) Enable->SetActive(true);
    Object().SetActive(false);
}

}  // namespace game
