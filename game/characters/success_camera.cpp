/*
 * Moves the camera through one closing shot, a small step per frame scaled by the frame time. Each
 * frame reads the manager's mode and level afresh and looks the shot up again, so no progress is
 * stored here: the camera's own pose is the only state.
 */
#include "game/characters/success_camera.hpp"

#include "game/characters/camera_moves.hpp"
#include "game/flow/game_manager.hpp"

#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SuccessCamera);

void SuccessCamera::OnStart() {
    GM = GameManager::Instance.Get();
}

void SuccessCamera::Update() {
    // Tried again while the reference is empty, so a manager that appears after the first frame is
    // still found.
    if (!GM) GM = GameManager::Instance.Get();
    const GameManager* gm = GM.Get();
    if (!gm) return;
    const int mode = gm->CurrentModeID;
    const int level = gm->CurrentLevelID;
    // The mode is checked first because Modes[mode] supplies the list that the level is checked
    // against.
    if (mode < 0 || mode >= static_cast<int>(Modes.size())) return;
    const auto& shots = Modes[mode].IDTarget;
    if (level < 0 || level >= static_cast<int>(shots.size())) return;
    const Targets& shot = shots[level];
    const float dt = GetTime().deltaTime;
    engine::Transform& camera = GetTransform();
    const engine::SceneObject* pivot = shot.Target.Get();
    switch (shot.dir) {
        case directions::rotate:
            if (pivot)
                RotateAround(camera, pivot->GetTransform().Position(), glm::vec3(0, 1, 0),
                             20.0f * dt);
            break;
        case directions::left:
            camera.Translate(glm::vec3(-1, 0, 0) * dt);
            break;
        case directions::right:
            camera.Translate(glm::vec3(1, 0, 0) * 0.25f * dt);
            break;
        case directions::back:
            if (pivot) camera.Translate(-camera.Forward() * 0.5f * dt);
            break;
        case directions::none:
            break;
    }
}

}  // namespace game
