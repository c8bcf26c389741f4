/*
 * A routine keeps the timing of the swing and Update does the moving, with the flags as their only
 * link. Once marks a swing under way, hold stops the motion and stop reverses its sign. HandBack
 * clears Once and stop, so the next enabling starts afresh.
 */
#include "game/characters/camera_swing.hpp"

#include "game/characters/camera_moves.hpp"
#include "game/characters/rpg_camera.hpp"

#include "platform/time/time.hpp"

namespace game {

void CameraSwing::BeginSwing() {
    // Set before the routine starts, so that Update does not begin a second swing.
    Once = true;
    StartRoutine(Moving());
}

void CameraSwing::CameraMove() {
    if (Once) return;  // a swing is under way
    BeginSwing();
}

void CameraSwing::FunStopChat() {
    StartRoutine(StopChat());
}

void CameraSwing::HandBack() {
    stop = false;
    Once = false;
    SetEnabled(false);
    if (auto* orbit = GetComponent<RPGCamera>()) orbit->SetEnabled(true);
}

engine::Routine CameraSwing::Moving() {
    SetEnabled(true);
    if (auto* orbit = GetComponent<RPGCamera>()) orbit->SetEnabled(false);
    stop = false;
    co_await engine::Wait(0.5);
    hold = true;
    // The direction is reversed while still held, so the way back begins as soon as hold clears.
    // At 40 degrees per second the camera turns about 20 degrees out, then about 20 back.
    stop = true;
    if (chat) co_return;  // frozen until FunStopChat
    co_await engine::Wait(1.5);
    hold = false;
    co_await engine::Wait(0.5);
    HandBack();
}

engine::Routine CameraSwing::StopChat() {
    hold = false;
    stop = true;
    co_await engine::Wait(0.5);
    chat = false;
    HandBack();
}

void CameraSwing::Update() {
    // Enabling the component is therefore enough to start a swing, without a CameraMove call.
    if (!Once) BeginSwing();
    if (hold) return;
    engine::SceneObject* pivot = Target.Get();
    if (!pivot) return;
    const float dt = GetTime().deltaTime;
    const float sign = stop ? -1.0f : 1.0f;
    engine::Transform& target = pivot->GetTransform();
    engine::Transform& camera = GetTransform();
    target.Translate(target.Forward() * (sign * Target_fwd_speed * dt));
    RotateAround(camera, target.Position(), glm::vec3(0, 1, 0),
                 sign * turnSign_ * Cam_Rotate_Speed * dt);
    camera.Translate(camera.Up() * (sign * dt));
    camera.Translate(camera.Forward() * (sign * Cam_fwd_speed * dt));
}

}  // namespace game
