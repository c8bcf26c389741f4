/*
 * Keeps the sprint flag in step with the input and passes the matching speed on to PlayerMove.
 * Each frame the end conditions are checked first, then a running sprint reasserts its speed, and
 * only a frame without sprint looks for a new start. PlayerAnimationC reads the same flag.
 */
#include "game/characters/player_input_controller_c.hpp"

#include "game/characters/player_move.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerInputControllerC);

void PlayerInputControllerC::OnStart() {
    controller = GetComponent<engine::CharacterController>();
}

void PlayerInputControllerC::SetSpeed(float speed) {
    if (auto* move = GetComponent<PlayerMove>()) move->speed = speed;
}

void PlayerInputControllerC::EndSprint() {
    sprint = false;
    SetSpeed(walkSpeed);
}

void PlayerInputControllerC::Update() {
    const engine::Input& input = GetWorld().GetInput();
    const float vertical = input.GetAxis("Vertical");
    if (sprint) {
        if (input.GetButtonUp("Sprint")) EndSprint();
        // The flag is tested again because the button release above may just have ended the
        // sprint. The limits lie far apart on purpose of stability: a push of 0.5 cannot start a
        // sprint but keeps one going.
        if (sprint && (vertical < 0.02f || input.GetButtonDown("Fire1") ||
                       input.GetKeyUp(engine::Key::LeftShift)))
            EndSprint();
    }

    moveVertical = vertical;
    GameManager* gm = GameManager::Instance.Get();
    if (moveVertical > 0.1f && GetWorld().Prefs().GetInt(keys::OnGameStart, 0) != 1 && gm)
        gm->HideJostickOnBoarding();

    if (sprint) {
        // Written every frame, so a change to sprintSpeed takes effect during a sprint.
        SetSpeed(sprintSpeed);
        return;
    }
    // Looks again for a controller that was not there at OnStart; without one the player counts as
    // not grounded and cannot start a sprint.
    if (!controller) controller = GetComponent<engine::CharacterController>();
    const bool grounded = controller && controller->IsGrounded();
    if (input.GetButtonDown("Sprint") && vertical > 0.9f && grounded) {
        sprint = true;
        // The first sprint retires the sprint hint (tutorial hint 1) if the button is up.
        if (gm && gm->sprint && gm->sprint->ActiveSelf()) {
            // Index 1 needs at least two entries; a shorter list only logs a warning and the
            // sprint still starts.
            if (gm->Tutorial.size() > 1) {
                if (engine::SceneObject* hint = gm->Tutorial[1].Get()) hint->SetActive(false);
            } else {
                GetWorld().GetLog().Warning(
                    "[PlayerInputControllerC] GameManager.Tutorial has no hint 1 to hide.");
            }
        }
    }
}

}  // namespace game
