/*
 * A trigger entry swaps the glide's end points at once, and the routine wait finishes the change a
 * second later. Update poses the camera each frame from whatever sp, endp and lerpr hold, so these
 * fields are the only link between the two. The collider is off from the end of wait until wait1,
 * which Update starts on arrival.
 */
#include "game/characters/came_move.hpp"

#include <algorithm>

#include "game/characters/assign_new_positon.hpp"
#include "game/characters/camera_moves.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(cameMove);

void cameMove::SetColliderEnabled(bool enabled) {
    if (auto* cc = GetComponent<engine::CharacterController>()) cc->SetEnabled(enabled);
}

void cameMove::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& zone = other.Object();
    if (!zone.CompareTag("came")) return;
    auto* record = zone.GetComponent<AssignNewPositon>();
    if (!record) return;
    // The old start must be saved before sp is overwritten, because wait later stores it in the
    // zone. Entering zone Z from start A with newPosition B gives sp Z and endp B, and Z then
    // leads to A.
    tempsp = sp;
    sp = &zone;
    endp = record->newPosition;
    lerpr = 0.0f;
    atRest_ = false;
    StartRoutine(wait(engine::Ref<AssignNewPositon>(record)));
}

engine::Routine cameMove::wait(engine::Ref<AssignNewPositon> zone) {
    co_await engine::Wait(1.0);
    lerpr = 0.1f;
    if (AssignNewPositon* record = zone.Get()) record->newPosition = tempsp;
    SetColliderEnabled(false);
}

engine::Routine cameMove::wait1() {
    co_await engine::Wait(1.0);
    SetColliderEnabled(true);
}

void cameMove::Update() {
    const engine::SceneObject* from = sp.Get();
    const engine::SceneObject* to = endp.Get();
    if (!from || !to) return;
    const float t = std::clamp(lerpr, 0.0f, 1.0f);
    const glm::vec3 start = from->GetTransform().Position();
    const glm::vec3 end = to->GetTransform().Position();
    engine::Transform& camera = GetTransform();
    camera.SetPosition(start + (end - start) * t);
    camera.SetRotation(
        BlendRotation(from->GetTransform().Rotation(), to->GetTransform().Rotation(), t));
    // The sum may pass 1, since only the clamped copy is used for the pose. From 0.1 it needs 9 s
    // to reach the end.
    lerpr += 0.1f * GetTime().deltaTime;
    const glm::vec3 d = camera.Position() - end;
    // The lengths are squared, so 1e-10 means within 0.00001 units of the end place.
    if (glm::dot(d, d) < 1e-10f) {
        // At rest on the end place: one re-enabling of the collider per arrival, not one routine
        // per frame.
        if (!atRest_) {
            atRest_ = true;
            StartRoutine(wait1());
        }
    } else {
        atRest_ = false;
    }
}

}  // namespace game
