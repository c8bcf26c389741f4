#include "game/characters/rpg_camera.hpp"

#include <algorithm>

#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(RPGCamera);

namespace {
// The touch pad's rate factor. It is applied per frame, not per second: the game's turning speed
// was tuned at its frame rate.
constexpr float kPadFactor = 0.02f;
constexpr float kWallSkin = 0.1f;
}  // namespace

float RPGCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, std::max(min, max));
}

GameManager* RPGCamera::Manager() {
    if (!GM) GM = GameManager::Instance.Get();
    return GM.Get();
}

void RPGCamera::OnCreate() {
    RPG = this;
    GM = GameManager::Instance.Get();
    // A copied camera (a clone) starts without the original's marker and glide.
    tempTarget = nullptr;
    glideMove_ = {};
    glideRotate_ = {};
    isTransitioning = false;
    // Before the game manager has chosen the level the table cannot be read yet; it re-aims this
    // camera once it has.
    GameManager* gm = GM.Get();
    if (gm && gm->LevelChosen()) {
        callAngle();
    } else {
        y = 0.0f;
        if (auto* body = GetComponent<engine::RigidBody>()) body->freezeRotation = true;
    }
}

void RPGCamera::OnDestroy() {
    if (RPG == this) RPG = nullptr;
}

float RPGCamera::TargetYaw() const {
    const engine::SceneObject* t = target.Get();
    return t ? t->GetTransform().EulerAngles().y : 0.0f;
}

float RPGCamera::StartingYaw() {
    GameManager* gm = Manager();
    if (!gm) return TargetYaw();
    const int mode = gm->CurrentModeID;
    const int level = gm->CurrentLevelID;
    if (mode >= 0 && mode < static_cast<int>(modeRotations.size())) {
        const auto& levels = modeRotations[mode].levelRotations;
        if (level >= 0 && level < static_cast<int>(levels.size())) return levels[level];
    }
    // Without an entry the camera starts behind the level's start pose, where the level start
    // puts the player (the target itself may still stand where its scene file left it).
    const GameManager::levels* current = gm->CurrentLevel();
    const engine::SceneObject* start = current ? current->PlayerPos.Get() : nullptr;
    GetWorld().GetLog().Info(
        "[RPGCamera] {}: modeRotations has no starting yaw for mode {} level {}; starting "
        "behind {} instead.",
        Object().Path(), mode, level, start ? "the level's start pose" : "the target");
    return start ? start->GetTransform().EulerAngles().y : TargetYaw();
}

void RPGCamera::callAngle() {
    x = StartingYaw();
    y = 0.0f;
    if (auto* body = GetComponent<engine::RigidBody>()) body->freezeRotation = true;
}

void RPGCamera::Initialize() {
    if (!Player) {
        if (GameManager* gm = Manager()) Player = gm->LevelPlayer;
    }
    if (tempTarget) return;
    engine::SceneObject* t = target.Get();
    if (!t) {
        GetWorld().GetLog().Warning("[RPGCamera] {}: no target to hand over to.", Object().Path());
        return;
    }
    engine::SceneObject& marker = GetWorld().CreateObject("NewObject");
    tempTarget = &marker;
    const glm::quat rotation = engine::EulerToQuat({y, TargetYaw(), 0.0f});
    const glm::vec3 position = t->GetTransform().Position() -
                               rotation * glm::vec3(0.0f, 0.0f, 1.0f) * distance +
                               glm::vec3(0.0f, targetHeight, 0.0f);
    marker.GetTransform().SetPositionAndRotation(position, rotation);
    // From now on the marker moves and turns with the player.
    if (engine::SceneObject* player = Player.Get()) marker.SetParent(player, true);
}

void RPGCamera::StopGlide() {
    glideMove_.Kill();
    glideRotate_.Kill();
    isTransitioning = false;
}

void RPGCamera::StartRotating() {
    Initialize();
    engine::SceneObject* marker = tempTarget.Get();
    if (!marker || !target) return;
    StopGlide();  // a newer hand-over replaces a glide still running
    x = TargetYaw();
    isTransitioning = true;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    const engine::Transform& pose = marker->GetTransform();
    glideMove_ =
        tweens.Move(Object(), pose.Position(), transitionDuration).SetEase(engine::Ease::InOutSine);
    glideRotate_ = tweens.Rotate(Object(), pose.Rotation(), transitionDuration)
                       .SetEase(engine::Ease::InOutSine)
                       .OnComplete([self = engine::Ref<RPGCamera>(this)] {
                           // The tween drives the camera's object, not this component, so it
                           // may end after the component is gone.
                           if (RPGCamera* camera = self.Get()) {
                               camera->x = camera->TargetYaw();
                               camera->isTransitioning = false;
                           }
                       });
}

void RPGCamera::WithoutLerpRotating() {
    Initialize();
    StopGlide();
    x = TargetYaw();
}

void RPGCamera::LateUpdate() {
    const engine::Input& input = GetWorld().GetInput();
    x += input.GetAxis("Mouse X") * xSpeed * kPadFactor;
    y -= input.GetAxis("Mouse Y") * ySpeed * kPadFactor;
    y = ClampAngle(y, yMinLimit, yMaxLimit);

    engine::SceneObject* t = target.Get();
    if (!t) {
        if (!warnedNoTarget_) {
            warnedNoTarget_ = true;
            GetWorld().GetLog().Warning("[RPGCamera] {} has no target to follow.", Object().Path());
        }
        return;
    }
    warnedNoTarget_ = false;
    engine::Transform& camera = GetTransform();
    if (!isTransitioning) {
        const glm::quat rotation = engine::EulerToQuat({y, x, 0.0f});
        camera.SetRotation(rotation);
        if (input.GetAxis("Horizontal") != 0.0f || input.GetAxis("Vertical") != 0.0f)
            t->GetTransform().SetRotation(engine::EulerToQuat({0.0f, x, 0.0f}));
        camera.SetPosition(t->GetTransform().Position() -
                           rotation * glm::vec3(targetSide, 0.0f, 1.0f) * distance +
                           glm::vec3(0.0f, targetHeight, 0.0f));
    }
    WallCheck();
}

void RPGCamera::WallCheck() {
    const engine::SceneObject* t = target.Get();
    engine::Transform& camera = GetTransform();
    const glm::vec3 from =
        t->GetTransform().Position() + glm::vec3(-targetSide, targetHeight, 0.0f);
    engine::RaycastHit hit;
    // The camera's own colliders (if any) are not in the way of its view.
    if (!GetWorld().Get<engine::Physics>().Linecast(
            from, camera.Position(), hit, engine::kDefaultRaycastLayers, false, &Object()))
        return;
    if (hit.object && hit.object->CompareTag("Wall"))
        camera.SetPosition(hit.point + hit.normal * kWallSkin);
}

}  // namespace game
