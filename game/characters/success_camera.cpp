/*
 * Moves the camera once a frame along the shot authored for the running mode and level, testing
 * each move for space before the transform is touched. OnEnable and Update both take their entry
 * from Shot, so numbers outside the tables stop the opening pose and the movement alike. Update
 * works out a candidate turn or step, and WayIsClear decides whether it is made.
 */
#include "game/characters/success_camera.hpp"

#include <algorithm>

#include "game/characters/camera_moves.hpp"
#include "game/flow/game_manager.hpp"

#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SuccessCamera);

namespace {
// Room kept between the near plane and anything solid.
constexpr float kMargin = 0.05f;
}  // namespace

// Treats the camera as a sphere about its position that reaches past the farthest near plane
// corner. The answer therefore holds whichever way the camera faces, which the rotate shot needs
// because it turns the view as well.
bool SuccessCamera::WayIsClear(const glm::vec3& to) {
    const glm::vec3 from = GetTransform().Position();
    float reach = 0.1f;  // a camera object without a Camera: a near plane of that reach
    if (const auto* view = GetComponent<engine::Camera>()) {
        const engine::Screen* screen = GetWorld().Find<engine::Screen>();
        glm::vec3 corners[4];
        view->NearPlaneCorners(screen ? screen->Size() : engine::Screen::kDefaultSize, corners);
        reach = 0.0f;
        for (const glm::vec3& c : corners)
            reach = std::max(reach, glm::distance(c, from));
    }
    const float radius = reach + kMargin;
    engine::Physics& physics = GetWorld().Get<engine::Physics>();
    // The end place is tested first, and an overlap there refuses the move without a sweep.
    if (physics.CheckSphere(to, radius)) return false;
    const glm::vec3 way = to - from;
    const float length = glm::length(way);
    engine::RaycastHit hit;
    // A move of almost no length gives no direction to sweep along, so the test of the end place
    // decides alone.
    return !(length > 1e-6f && physics.SphereCast(from, radius, way, length, hit));
}

void SuccessCamera::OnStart() {
    GM = GameManager::Instance.Get();
}

const SuccessCamera::Targets* SuccessCamera::Shot() {
    // Looked up again while still empty, so a call made before OnStart has filled it can find the
    // manager.
    if (!GM) GM = GameManager::Instance.Get();
    const GameManager* gm = GM.Get();
    if (!gm) return nullptr;
    const int mode = gm->CurrentModeID;
    const int level = gm->CurrentLevelID;
    if (mode < 0 || mode >= static_cast<int>(Modes.size())) return nullptr;
    const auto& shots = Modes[mode].IDTarget;
    if (level < 0 || level >= static_cast<int>(shots.size())) return nullptr;
    return &shots[level];
}

void SuccessCamera::OnEnable() {
    // The shot begins at its view, when the level gives one.
    if (const Targets* shot = Shot())
        if (const engine::SceneObject* view = shot->View.Get())
            GetTransform().SetPositionAndRotation(view->GetTransform().Position(),
                                                  view->GetTransform().Rotation());
}

void SuccessCamera::Update() {
    const Targets* found = Shot();
    if (!found) return;
    const Targets& shot = *found;
    const float dt = GetTime().deltaTime;
    engine::Transform& camera = GetTransform();
    const engine::SceneObject* pivot = shot.Target.Get();
    glm::vec3 step{0.0f};
    switch (shot.dir) {
        case directions::rotate:
            if (pivot) {
                // The turn is made only when the place it leads to is clear.
                const glm::vec3 centre = pivot->GetTransform().Position();
                // This angle must match the one given to RotateAround below, or the place tested
                // is not the place reached. A frame of 0.05 s turns 1 degree.
                const glm::quat turn = glm::angleAxis(glm::radians(20.0f * dt), glm::vec3(0, 1, 0));
                if (WayIsClear(centre + turn * (camera.Position() - centre)))
                    RotateAround(camera, centre, glm::vec3(0, 1, 0), 20.0f * dt);
            }
            return;
        case directions::left:
            step = glm::vec3(-1, 0, 0) * dt;
            break;
        case directions::right:
            step = glm::vec3(1, 0, 0) * 0.25f * dt;
            break;
        case directions::back:
            if (pivot) step = -camera.Forward() * 0.5f * dt;
            break;
        case directions::none:
            break;
    }
    // A zero step costs no physics queries. A refused step is dropped whole, not shortened, and
    // the next frame tries afresh.
    if (step != glm::vec3(0.0f) && WayIsClear(camera.Position() + step)) camera.Translate(step);
}

}  // namespace game
