#include "game/characters/rpg_camera.hpp"

#include <algorithm>

#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(RPGCamera);

namespace {
// The touch pad's rate factor. It is applied per frame, not per second: the game's turning speed
// was tuned at its frame rate.
constexpr float kPadFactor = 0.02f;
constexpr float kWallSkin = 0.1f;

// Whether the target walks under the player's control: a character whose collider the game has
// switched off (a task has taken walking control away) is not turned by a stick still held.
bool Walking(const engine::SceneObject& target) {
    const auto* capsule = target.GetComponent<engine::CharacterController>();
    return !capsule || capsule->Enabled();
}

// The closest point to `p` on the segment from `a` to `b`.
glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}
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

void RPGCamera::OnDisable() {
    SetFade(nullptr, 1.0f);
}

void RPGCamera::OnDestroy() {
    SetFade(nullptr, 1.0f);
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
        if ((input.GetAxis("Horizontal") != 0.0f || input.GetAxis("Vertical") != 0.0f) &&
            Walking(*t))
            t->GetTransform().SetRotation(engine::EulerToQuat({0.0f, x, 0.0f}));
        camera.SetPosition(t->GetTransform().Position() -
                           rotation * glm::vec3(targetSide, 0.0f, 1.0f) * distance +
                           glm::vec3(0.0f, targetHeight, 0.0f));
    }
    WallCheck();
    if (const engine::Camera* view = GetComponent<engine::Camera>()) {
        ClearNearPlane(*view);
        const_cast<engine::Camera*>(view)->SetFollowing(*t);
        FadeTarget(*view);
    }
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

void RPGCamera::ClearNearPlane(const engine::Camera& view) {
    const engine::SceneObject* t = target.Get();
    engine::Transform& camera = GetTransform();
    const engine::Screen* screen = GetWorld().Find<engine::Screen>();
    glm::vec3 corners[4];
    view.NearPlaneCorners(screen ? screen->Size() : engine::Screen::kDefaultSize, corners);
    float reach = 0.0f;
    for (const glm::vec3& c : corners)
        reach = std::max(reach, glm::distance(c, camera.Position()));
    if (!(reach > 0.0f)) return;
    const glm::vec3 from =
        t->GetTransform().Position() + glm::vec3(-targetSide, targetHeight, 0.0f);
    const glm::vec3 way = camera.Position() - from;
    const float length = glm::length(way);
    if (!(length > 1e-4f)) return;
    engine::RaycastHit hit;
    if (!GetWorld().Get<engine::Physics>().SphereCast(from, reach, way, length, hit,
                                                      engine::kDefaultRaycastLayers, false, t))
        return;
    if (hit.object && hit.object->CompareTag("Wall"))
        camera.SetPosition(from + way / length * hit.distance);
}

void RPGCamera::FadeTarget(const engine::Camera& view) {
    engine::SceneObject* t = target.Get();
    float opacity = 1.0f;
    if (const auto* capsule = t->GetComponent<engine::CharacterController>()) {
        const engine::Transform& body = t->GetTransform();
        const glm::vec3 middle = body.Position() + body.Rotation() * capsule->center;
        const float half = std::max(0.0f, capsule->height * 0.5f - capsule->radius);
        const glm::vec3 eye = GetTransform().Position();
        const glm::vec3 axis =
            ClosestOnSegment(eye, middle - glm::vec3(0, half, 0), middle + glm::vec3(0, half, 0));
        const float surface = glm::distance(eye, axis) - capsule->radius;
        // Closer than the capsule is wide the shapes fade; at the near plane they are gone.
        const float size = 2.0f * capsule->radius;
        const float gone = std::min(view.nearClipPlane, size * 0.5f);
        opacity = std::clamp((surface - gone) / std::max(size - gone, 1e-3f), 0.0f, 1.0f);
    }
    SetFade(opacity < 1.0f ? t : nullptr, opacity);
}

void RPGCamera::SetFade(engine::SceneObject* object, float opacity) {
    engine::SceneObject* previous = faded_.Get();
    if (previous && previous != object) {
        for (auto* r : previous->GetComponentsInChildren<engine::ShapeRenderer>(true))
            r->opacity = 1.0f;
    }
    faded_ = object;
    if (!object) {
        fadedOpacity_ = 1.0f;
        return;
    }
    if (previous == object && opacity == fadedOpacity_) return;
    fadedOpacity_ = opacity;
    for (auto* r : object->GetComponentsInChildren<engine::ShapeRenderer>(true))
        r->opacity = opacity;
}

}  // namespace game
