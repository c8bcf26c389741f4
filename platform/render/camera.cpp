/*
 * Converts between world space and screen pixels for a camera, and keeps the list of enabled
 * cameras that decides which one is active, which is main and in what order they draw. A camera
 * enters the world's Cameras list on enable and leaves it on disable; the static lookups only
 * query that list. The projections all start from the object's transform, the clamped field of
 * view and a viewport's aspect, so a point sent to the screen and back with its depth returns to
 * where it was.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {
float AspectOf(glm::vec2 viewport) {
    return viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
}
}  // namespace

Camera* Camera::Active(World& world) {
    const Cameras* c = world.Find<Cameras>();
    return c ? c->Active() : nullptr;
}

Camera* Camera::Main(World& world) {
    const Cameras* c = world.Find<Cameras>();
    return c ? c->Main() : nullptr;
}

void Camera::OnEnable() {
    GetWorld().Get<Cameras>().Add(*this);
}

void Camera::OnDisable() {
    if (Cameras* c = GetWorld().Find<Cameras>()) c->Remove(*this);
}

// The target is stored with the current frame number, so it has to be set again in each frame;
// Following() gives null once the frame count has moved on.
void Camera::SetFollowing(const SceneObject& target) {
    following_ = const_cast<SceneObject*>(&target);
    followingFrame_ = GetTime().frameCount;
}

SceneObject* Camera::Following() const {
    return followingFrame_ == GetTime().frameCount ? following_.Get() : nullptr;
}

// Corners run bottom left, bottom right, top right, top left as the camera sees them.
void Camera::NearPlaneCorners(glm::vec2 viewport, glm::vec3 (&corners)[4]) const {
    const Transform& t = GetTransform();
    const float halfH = nearClipPlane * TanHalfFov();
    const float halfW = halfH * AspectOf(viewport);
    const glm::vec3 centre = t.Position() + t.Forward() * nearClipPlane;
    const glm::vec3 right = t.Rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 up = t.Rotation() * glm::vec3(0, 1, 0);
    corners[0] = centre - right * halfW - up * halfH;
    corners[1] = centre + right * halfW - up * halfH;
    corners[2] = centre + right * halfW + up * halfH;
    corners[3] = centre - right * halfW + up * halfH;
}

glm::vec2 Camera::ScreenSize() const {
    const Screen* s = GetWorld().Find<Screen>();
    return s ? s->Size() : Screen::kDefaultSize;
}

// Uses the same clamp as ProjectionMatrix, so the point conversions agree with the matrix. Staying
// below 180 degrees keeps the tangent finite and positive; 90 degrees gives 1.
float Camera::TanHalfFov() const {
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return std::tan(glm::radians(fov) * 0.5f);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The conjugate is the inverse only for a unit quaternion. Translating after it in this call
    // means a point is first moved by the negated position, then rotated.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return glm::translate(rotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::ViewProjection(glm::vec2 viewport) const {
    return ProjectionMatrix(AspectOf(viewport)) * ViewMatrix();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewport) const {
    const glm::vec3 v = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    // A point in the camera's own plane has no projection; keep it finite.
    float z = v.z;
    if (std::abs(z) < 1e-6f) z = z < 0 ? -1e-6f : 1e-6f;
    const float tanHalf = TanHalfFov();
    const float aspect = AspectOf(viewport);
    const glm::vec2 ndc(v.x / (z * tanHalf * aspect), v.y / (z * tanHalf));
    // The third component is the real view depth, not the adjusted one, and is negative behind the
    // camera. With a 90 degree view and a 200 by 100 viewport, view point (2, 1, 2) gives ndc
    // (0.5, 0.5) and so (150, 75, 2).
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, ScreenSize());
}

// Inverse of WorldToScreenPoint: screen.z is the distance along the camera's forward axis, not
// along the ray through the pixel.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 viewport) const {
    const float tanHalf = TanHalfFov();
    const float aspect = AspectOf(viewport);
    const glm::vec2 ndc(screen.x / viewport.x * 2.0f - 1.0f, screen.y / viewport.y * 2.0f - 1.0f);
    const glm::vec3 view(ndc.x * screen.z * tanHalf * aspect, ndc.y * screen.z * tanHalf, screen.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ScreenToWorldPoint(screen, ScreenSize());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const {
    const float tanHalf = TanHalfFov();
    const float aspect = AspectOf(viewport);
    const glm::vec2 ndc(screen.x / viewport.x * 2.0f - 1.0f, screen.y / viewport.y * 2.0f - 1.0f);
    const glm::vec3 view(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);  // at depth 1
    const Transform& t = GetTransform();
    const glm::quat rotation = t.Rotation();
    Ray ray;
    // Scaling the depth 1 point by the near distance starts the ray on the near plane rather than
    // at the camera's position.
    ray.origin = t.Position() + rotation * (view * nearClipPlane);
    ray.direction = glm::normalize(rotation * view);
    return ray;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ScreenPointToRay(screen, ScreenSize());
}

// --- Cameras ----------------------------------------------------------------------------------

void Cameras::Add(Camera& camera) {
    // Adding a listed camera again leaves one entry, with a new number that makes it the latest
    // enabled.
    Remove(camera);
    camera.listed_.index = cameras_.size();
    cameras_.push_back({Ref<Camera>(&camera), next_++});
}

void Cameras::Remove(Camera& camera) {
    const size_t i = camera.listed_.index;
    // The stored index is trusted only if that slot still holds this camera, so removing an
    // unlisted one does nothing.
    if (i >= cameras_.size() || cameras_[i].camera.Get() != &camera) return;
    camera.listed_.index = Camera::ListPlace::kNone;
    if (i + 1 != cameras_.size()) {
        // The last entry fills the gap and its camera learns the new index: removing A from A, B,
        // C leaves C, B. List order therefore means nothing, and enabledAt has to settle ties.
        cameras_[i] = cameras_.back();
        if (Camera* moved = cameras_[i].camera.Get()) moved->listed_.index = i;
    }
    cameras_.pop_back();
}

std::vector<Camera*> Cameras::InDrawOrder() const {
    std::vector<const Entry*> live;
    for (const Entry& e : cameras_)
        if (Camera* c = e.camera.Get(); c && c->IsActiveAndEnabled()) live.push_back(&e);
    // Lower depth draws first, and at equal depth the earlier enabled camera does.
    std::stable_sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) {
        const float da = a->camera.Get()->depth, db = b->camera.Get()->depth;
        if (da != db) return da < db;
        return a->enabledAt < b->enabledAt;
    });
    std::vector<Camera*> out;
    out.reserve(live.size());
    for (const Entry* e : live)
        out.push_back(e->camera.Get());
    return out;
}

Camera* Cameras::Active() const {
    Camera* best = nullptr;
    uint64_t bestAt = 0;
    for (const Entry& e : cameras_) {
        Camera* c = e.camera.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // Highest depth wins, then the latest enabled, which matches the last camera in
        // InDrawOrder.
        if (!best || c->depth > best->depth || (c->depth == best->depth && e.enabledAt > bestAt)) {
            best = c;
            bestAt = e.enabledAt;
        }
    }
    return best;
}

Camera* Cameras::Main() const {
    Camera* best = nullptr;
    uint64_t bestAt = 0;
    for (const Entry& e : cameras_) {
        Camera* c = e.camera.Get();
        if (!c || !c->IsActiveAndEnabled() || !c->Object().CompareTag("MainCamera")) continue;
        if (!best || c->depth > best->depth || (c->depth == best->depth && e.enabledAt > bestAt)) {
            best = c;
            bestAt = e.enabledAt;
        }
    }
    return best;
}

}  // namespace engine
