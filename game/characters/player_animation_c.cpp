/*
 * Turns the forward axis, the ground contact and the sprint flag into an animation state each
 * frame. The model is looked up through mainModel on every call, so a replaced model is picked up
 * without further setup. Update first sets a default, then leaves early in the air, and only on
 * ground picks the final state. The sprint flag comes from PlayerInputControllerC on the same
 * body, and a missing one counts as not sprinting.
 */
#include "game/characters/player_animation_c.hpp"

#include "game/characters/player_input_controller_c.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerAnimationC);

namespace {

// Prefers the name inside the loaded clip and falls back to the asset handle's name when the clip
// is absent or unnamed, so that playing, fading and speed changes all use the same key.
const std::string& ClipName(const engine::Asset<engine::AnimationClip>& clip) {
    return clip && !clip->name.empty() ? clip->name : clip.Name();
}

// The object itself wins over its children, so a component on the model's root hides those further
// down.
template <class C>
C* OnOrBelow(const engine::SceneObject* object) {
    if (!object) return nullptr;
    if (C* c = object->GetComponent<C>()) return c;
    return object->GetComponentInChildren<C>(true);
}

}  // namespace

void PlayerAnimationC::OnStart() {
    player = &Object();  // not authored: a copied handle would name the original character
    if (!mainModel) mainModel = &Object();
    AnimationSpeedSet();
}

engine::AnimationController* PlayerAnimationC::Controller() const {
    return OnOrBelow<engine::AnimationController>(mainModel.Get());
}

engine::ClipPlayer* PlayerAnimationC::Clips() const {
    return OnOrBelow<engine::ClipPlayer>(mainModel.Get());
}

void PlayerAnimationC::SetBool(const char* name, bool value) const {
    if (auto* c = Controller()) c->SetBool(name, value);
}

void PlayerAnimationC::SetSpeed(float speed) const {
    if (auto* c = Controller()) c->SetSpeed(speed);
}

void PlayerAnimationC::CrossFade(const engine::Asset<engine::AnimationClip>& clip) const {
    if (!clip) return;
    engine::ClipPlayer* clips = Clips();
    // CrossFade goes on with a clip that is already playing, so calling it every frame is fine.
    if (clips && clips->HasClip(ClipName(clip))) clips->CrossFade(ClipName(clip));
}

void PlayerAnimationC::AnimationSpeedSet() {
    // With the controller this speed lasts only until Update next picks a walking or running
    // state, which sets 1, 1.5 or 1.8.
    if (b_Animator) {
        SetSpeed(runMaxAnimationSpeed);
    } else if (engine::ClipPlayer* clips = Clips(); clips && run) {
        clips->SetSpeed(ClipName(run), runMaxAnimationSpeed);
    }
}

void PlayerAnimationC::AnimPlay() {
    if (engine::ClipPlayer* clips = Clips(); clips && die) clips->Play(ClipName(die));
}

void PlayerAnimationC::Update() {
    if (GetTime().timeScale == 0.0f) return;
    if (b_Animator) {
        SetBool("run", false);
        SetBool("walk", false);
    } else {
        // In the air this stays the frame's only request, because the ground check below returns
        // before another clip is chosen.
        CrossFade(run);
    }
    moveVertical = GetWorld().GetInput().GetAxis("Vertical");
    // The fallback covers a call made before OnStart has filled player.
    const engine::SceneObject* body = player ? player.Get() : &Object();
    const auto* cc = body->GetComponent<engine::CharacterController>();
    if (!cc || !cc->IsGrounded()) return;

    const float v = moveVertical;
    const auto* input = body->GetComponent<PlayerInputControllerC>();
    const bool sprinting = input && input->sprint;
    if (b_Animator) {
        if (v > 0.01f && GetWorld().Prefs().GetInt(keys::OnGameStart, 0) != 1 &&
            GameManager::Instance)
            GameManager::Instance->HideJostickOnBoarding();
        if (v > 0.01f && v < 0.9f) {
            SetBool("walk", !race);
            SetSpeed(1.0f);
        } else if (v > 0.9f && sprinting) {
            // Exactly one of the two bools ends up true, so race alone decides which movement a
            // sprint shows.
            SetBool("run", race);
            SetBool("walk", !race);
            SetSpeed(race ? 1.8f : 1.5f);
        } else if (v > 0.9f) {
            SetBool("run", false);
            SetBool("walk", true);
            SetSpeed(1.0f);
        } else if (v < -0.01f) {
            SetBool("walk", true);
            SetSpeed(1.0f);
        } else {
            SetBool("idle", true);
        }
        return;
    }
    // There is no backward case for clips: a v of -0.5 cross-fades to idle, while the controller
    // branch above walks.
    if (v > 0.01f && v < 0.9f)
        CrossFade(walk);
    else if (v > 0.9f && sprinting)
        CrossFade(run);
    else if (v > 0.9f)
        CrossFade(walk);
    else
        CrossFade(idle);
}

}  // namespace game
