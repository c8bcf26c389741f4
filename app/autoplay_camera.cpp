/*
 * Judges one frame per call and keeps a running tally. Measure looks for a followed object, probes
 * the near plane's corners and then the line to the head, and Take hands the tally over. Each call
 * of Measure on a followed object adds a frame, so it should run once per step.
 */
#include "app/autoplay_camera.hpp"

#include <algorithm>
#include <utility>

#include <glm/vec3.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"

namespace app::autoplay {

namespace {

// The centre of the top of the player's capsule; without one, a little under the top of her
// shapes, above her object's origin.
glm::vec3 HeadOf(const engine::SceneObject& player) {
    const engine::Transform& t = player.GetTransform();
    if (const auto* capsule = player.GetComponent<engine::CharacterController>()) {
        const glm::vec3 middle = t.Position() + t.Rotation() * capsule->center;
        // Half the height less the radius leads to the centre of the upper cap: height 1.8 and
        // radius 0.3 give 0.6 above the middle. A capsule no taller than its diameter gives 0.
        return middle +
               glm::vec3(0.0f, std::max(0.0f, capsule->height * 0.5f - capsule->radius), 0.0f);
    }
    float top = t.Position().y;
    for (const auto* r : player.GetComponentsInChildren<engine::ShapeRenderer>())
        if (r->Enabled()) top = std::max(top, r->WorldBounds().Max().y);
    // The outer max keeps the point from sinking below the origin when there are no enabled
    // shapes.
    return {t.Position().x, std::max(t.Position().y, top - 0.1f), t.Position().z};
}

}  // namespace

CameraFrame CameraWatch::Measure() {
    const engine::Camera* camera = engine::Camera::Active(world_);
    const engine::SceneObject* player = camera ? camera->Following() : nullptr;
    if (!player) return CameraFrame::NotFollowing;
    ++share_.frames;

    engine::Physics& physics = world_.Get<engine::Physics>();
    const engine::Screen* screen = world_.Find<engine::Screen>();
    glm::vec3 corners[4];
    camera->NearPlaneCorners(screen ? screen->Size() : engine::Screen::kDefaultSize, corners);
    bool blocked = false;
    for (const glm::vec3& c : corners)
        if (physics.CheckSphere(c, 0.0f, engine::kDefaultRaycastLayers, false, player)) {
            blocked = true;
            break;
        }
    // One finding is enough, so the line is cast only when all corners are free.
    if (!blocked) {
        engine::RaycastHit hit;
        blocked = physics.Linecast(camera->GetTransform().Position(), HeadOf(*player), hit,
                                   engine::kDefaultRaycastLayers, false, player);
    }
    if (blocked) ++share_.blocked;
    return blocked ? CameraFrame::Blocked : CameraFrame::Clear;
}

CameraShare CameraWatch::Take() {
    return std::exchange(share_, CameraShare{});
}

}  // namespace app::autoplay
