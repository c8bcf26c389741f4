/*
 * Builds one velocity from input on ground and from gravity everywhere, then moves the collider by
 * it.
 */
#include "game/characters/player_move.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerMove);

void PlayerMove::OnStart() {
    controller = GetComponent<engine::CharacterController>();
}

engine::CharacterController* PlayerMove::Controller() {
    if (!controller) controller = GetComponent<engine::CharacterController>();
    // Update asks every frame, so the flag limits the warning to one per component.
    if (!controller && !warned_) {
        warned_ = true;
        GetWorld().GetLog().Warning("[PlayerMove] {} has no CharacterController; it cannot walk.",
                                    Object().Path());
    }
    return controller.Get();
}

void PlayerMove::Update() {
    engine::CharacterController* cc = Controller();
    if (!cc) return;
    const engine::Input& input = GetWorld().GetInput();
    const float dt = GetTime().deltaTime;
    if (cc->IsGrounded()) {
        const glm::vec3 local(input.GetAxis("Horizontal"), 0.0f, input.GetAxis("Vertical"));
        // Replaces the whole vector, which also drops the fall speed gathered in the air. A full
        // diagonal (1, 0, 1) at speed 6 gives about 8.5 units per second.
        moveDirection = GetTransform().TransformDirection(local) * speed;
        if (input.GetButton("Jump")) moveDirection.y = jumpSpeed;
    }
    // Applied on ground too, so the move there still presses slightly downwards.
    moveDirection.y -= gravity * dt;
    cc->Move(moveDirection * dt);
}

}  // namespace game
