#pragma once
// Physics: the physics world of one World, on Bullet (single precision). A Service: reach it with
// world.Get<engine::Physics>(); the World owns it and destroys it after every scene object (so
// every collider and body has left the Bullet world by then).
//
// Stepping: the World calls FixedStep(dt) in its fixed-step loop (fixedDeltaTime, 0.02 s by
// default), before the components' FixedUpdate. One step: colliders and bodies that joined or
// changed are built; static colliders, kinematic bodies, characters and triggers take their
// objects' current poses (a dynamic body whose object was moved by code is teleported there);
// forces and drag are applied; Bullet advances by dt; dynamic bodies write their poses back to
// their transforms; then the trigger contacts are tested and their events delivered.
//
// Triggers: after each step every trigger collider is tested against the world with an exact
// contact test (no persistent manifolds, so enter and exit happen where the shapes meet). A
// pair counts when one side is a trigger and at least one side moves: a rigid body's collider,
// a trigger on or under a rigid body, or a character controller. A static trigger does not see a
// static collider. Colliders of one object, of one body, or of an object and its children (a
// character and what it carries) never pair.
//   Events of a step: every OnTriggerExit first, then OnTriggerEnter, then OnTriggerStay (for
//   pairs that were already touching before this step), each in the order the colliders joined
//   the world. Each event goes to every component of both objects, enabled or not (a behaviour
//   may enable itself in response), with the other collider as argument.
//   A collider that leaves the world (disabled, its object deactivated or destroyed) ends its
//   pairs silently: no OnTriggerExit. When it comes back, anything still inside reports
//   OnTriggerEnter again. (A door volume that switches its trigger off and on sees a character
//   standing in it enter again.)
//
// Static geometry: listeners (StaticColliderListener) hear of every static solid collider that
// joins, leaves, moves or changes shape; OverlapStaticColliders finds the static solid colliders
// in a box. The navigation mesh is built and kept up to date this way.
//
// Joining and leaving cost the same however many colliders the world holds.
//
// Casts: Raycast and Linecast report the nearest hit whose object's layer is in `layerMask`
// (default: every layer but 2, "Ignore Raycast") and skip triggers unless `hitTriggers`. A cast
// that starts inside a collider does not hit that collider. Casts first bring every collider to
// its object's current pose, so they see what code moved this frame.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/service.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/static_collider_listener.hpp"
#include "platform/render/ray.hpp"

namespace engine {

class World;
class SceneObject;
class Collider;
class RigidBody;
class CharacterController;
enum class CollisionFlags : uint8_t;

class Physics : public Service {
  public:
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void FixedStep(float dt) override;

    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    // The nearest hit along `direction` (need not be unit length) within `maxDistance`.
    // `ignore`: colliders on this object and its children are skipped.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, int layerMask = kDefaultRaycastLayers, bool hitTriggers = false,
                 const SceneObject* ignore = nullptr);
    // The nearest hit on the segment from `from` to `to`.
    bool Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                  int layerMask = kDefaultRaycastLayers, bool hitTriggers = false,
                  const SceneObject* ignore = nullptr);
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 int layerMask = kDefaultRaycastLayers, bool hitTriggers = false) {
        return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, hitTriggers);
    }
    // The object of the nearest non-trigger collider on the ray (unlimited length, default
    // layers), or null; `hit` (if given) gets the details. Suits the pointer's world picker.
    SceneObject* PickObject(const Ray& ray, RaycastHit* hit = nullptr);

    // Brings every collider and body to its object's current pose now (casts do this too).
    void SyncTransforms();

    // The static solid colliders (no rigid body at or above them, not triggers, not character
    // controllers) whose bounds overlap the box from `min` to `max`, as of the last sync, in no
    // particular order. `out` is cleared first.
    void OverlapStaticColliders(const glm::vec3& min, const glm::vec3& max,
                                std::vector<Collider*>& out) const;
    // Listeners are told of changes to the static solid colliders (static_collider_listener.hpp).
    void AddStaticListener(StaticColliderListener& listener);
    void RemoveStaticListener(StaticColliderListener& listener);

    // For tests and tools.
    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }

  private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;
    friend class Navigation;  // batches its ground casts after one SyncTransforms()
    struct Impl;
    struct Pair {
        Collider* a;  // the one that joined first
        Collider* b;
        bool operator==(const Pair&) const = default;
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);
    void MarkStructureDirty() { structureDirty_ = true; }

    void Prepare();  // structure, shapes and poses: what every step and query starts with
    void ResolveStructure();
    void RebuildBody(RigidBody& b);
    void RemoveBodyFromWorld(RigidBody& b);
    void MakeStandalone(Collider& c);
    void RemoveStandalone(Collider& c);
    void TellStaticListeners(const Collider& c);
    void SyncShapes();
    void SyncPoses();
    void ApplyBodyValues(float dt);
    void WriteBackBodies();
    void TestTriggers();
    void DeliverTriggerEvents(const std::vector<Pair>& exits, const std::vector<Pair>& enters,
                              const std::vector<Pair>& stays);
    void DropPairsOf(const Collider& c);
    bool Moves(const Collider& c) const;
    // The nearest registered rigid body at or above `object`.
    static RigidBody* FindBody(const SceneObject& object);

    // A ray cast against the poses of the last sync.
    bool CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, int layerMask, bool hitTriggers, const SceneObject* ignore) const;

    // The character mover (see character_controller.hpp).
    CollisionFlags MoveCharacter(CharacterController& cc, const glm::vec3& displacement);

    World& world_;
    std::unique_ptr<Impl> impl_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<StaticColliderListener*> staticListeners_;
    std::vector<Pair> pairs_;  // trigger pairs touching after the last step, sorted
    uint64_t nextSerial_ = 1;
    bool structureDirty_ = false;
};

}  // namespace engine
