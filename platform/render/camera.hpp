#pragma once
// Camera: a perspective view of the world from its object's pose, and the conversions between
// world and screen that go with it. The active camera — the one the window draws with and the
// pointer picks world objects through — is the enabled camera on an active object with the
// greatest `depth`; among equal depths the one enabled most recently wins, so switching a new
// camera on takes over at once.
//
// Conventions. The world has +X right, +Y up and +Z forward; a camera looks along its +Z with +X
// on its right (a left-handed visual convention). View space keeps those axes (x right, y up,
// +z the depth in front of the camera), so ViewMatrix() is the plain inverse of the camera's
// pose (its scale ignored) with no mirroring. ProjectionMatrix() is glm::perspectiveLH_NO: it maps
// view space into OpenGL clip space (depth -1 at the near plane, +1 at the far plane) and keeps
// handedness, so a GL renderer uses Projection * View as it stands, and triangles that look
// counter-clockwise on screen are front faces (GL's default). Screen points are pixels with the
// origin at the bottom-left corner (the Input's screen space); their z is the depth in world
// units along the camera's forward axis, as in WorldToScreenPoint / ScreenToWorldPoint.
//
// Following. A behaviour that keeps the camera behind an object (the orbit camera of walking
// play) says so every frame it places the camera, with SetFollowing(target); Following() names
// that object during the same frame and reads empty in any frame without the call (a scripted
// shot, a cutscene, a camera nobody moves). So whoever looks at the camera (the autoplay bot's
// camera measurement) can tell a follow frame from a scripted one through the engine alone.
//
// Lifecycle: a component; it lists itself with the World's Cameras service while it is enabled
// and active. The overloads without a viewport use the Screen service's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/render/ray.hpp"

namespace engine {

class World;

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The active camera of `world`, or null when no camera is enabled.
    static Camera* Active(World& world);
    // The enabled camera tagged "MainCamera" (the active one among several), or null.
    static Camera* Main(World& world);

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(glm::vec2 viewport) const;

    // World point → screen pixels (x, y) and depth in front of the camera (z; negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Screen pixels (x, y) at depth z in front of the camera → world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through a screen point, its direction normalised.
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

    // The camera is placed behind `target` in this frame (see "Following" above).
    void SetFollowing(const SceneObject& target);
    // The object the camera follows in the current frame, or null.
    SceneObject* Following() const;
    // The four corners of the near plane in world space, for a viewport of `viewport` pixels:
    // bottom-left, bottom-right, top-right, top-left.
    void NearPlaneCorners(glm::vec2 viewport, glm::vec3 (&corners)[4]) const;

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(Camera, (),
                         (fieldOfView, nearClipPlane, farClipPlane, depth, backgroundColor), (), ())

  private:
    friend class Cameras;
    // Where the camera stands in the Cameras list while it is listed. A copy (a clone) is not
    // listed until it is enabled itself.
    struct ListPlace {
        static constexpr size_t kNone = static_cast<size_t>(-1);
        ListPlace() = default;
        ListPlace(const ListPlace&) {}
        ListPlace& operator=(const ListPlace&) { return *this; }
        size_t index = kNone;
    };

    glm::vec2 ScreenSize() const;
    float TanHalfFov() const;

    ListPlace listed_;
    Ref<SceneObject> following_;
    int followingFrame_ = -1;
};

// The cameras of a World that are enabled on active objects. Cameras add and remove themselves,
// each in constant time (a removal moves the last entry into the gap; the order of enabling is
// kept in each entry, not in the list's order).
class Cameras : public Service {
  public:
    explicit Cameras(World&) {}

    Camera* Active() const;
    Camera* Main() const;
    // Back to front: ascending depth, then the order they were enabled in (the active one last).
    std::vector<Camera*> InDrawOrder() const;

  private:
    friend class Camera;
    void Add(Camera& camera);
    void Remove(Camera& camera);

    struct Entry {
        Ref<Camera> camera;
        uint64_t enabledAt;
    };
    std::vector<Entry> cameras_;
    uint64_t next_ = 0;
};

}  // namespace engine
