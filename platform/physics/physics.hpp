#pragma once
// Physics: the physics world of one World, on Bullet (single precision). A Service: reach it with
// world.Get<engine::Physics>(); the World owns it and destroys it after every scene object (so
// every collider and body has left the Bullet world by then).
//
// Stepping: the World calls FixedStep(dt) in its fixed-step loop (fixedDeltaTime, 0.02 s by
// default), before the components' FixedUpdate. One step: the authored values of the colliders
// are read (a size, centre or trigger flag changed by code rebuilds that shape); colliders and
// bodies that joined or changed are built; static colliders, kinematic bodies, characters and
// triggers whose objects moved take their current poses (a dynamic body whose object was moved
// by code is teleported there); forces and drag are applied; Bullet advances by dt; dynamic
// bodies write their poses back to their transforms; then the trigger contacts are tested and
// their events delivered.
//
// Following what moved: the service watches the transforms of the objects that carry its
// colliders and bodies (TransformObserver), and hears of each object whose world pose changed,
// through any path (a setter, a new parent, a tween, an animation, the UI, a body writing back).
// A sync brings only those to their new poses (and shapes, when the object's scale changed), so
// its cost follows what moved, not how many colliders the world holds. PoseSyncCount() counts the
// poses handed to Bullet.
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
// that starts inside a collider does not hit that collider. Casts (and character moves) first
// bring what joined, left or moved to its current pose, so they see what code moved this frame;
// authored sizes changed by code are seen from the next step or SyncTransforms().
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/service.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/slot_list.hpp"
#include "platform/physics/static_collider_listener.hpp"
#include "platform/render/ray.hpp"

namespace engine {

class World;
class SceneObject;
class Collider;
class RigidBody;
class CharacterController;
enum class CollisionFlags : uint8_t;
namespace physics_detail {
struct ShapeKey;
}

class Physics : public Service, public TransformObserver {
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
    // The nearest collider that a sphere of `radius` meets when its centre moves from `origin`
    // along `direction` for up to `maxDistance`; `hit.distance` is how far the centre got, and
    // `hit.point` and `hit.normal` are where and how the sphere touched. Colliders the sphere
    // overlaps where it starts are not hit. Filters as Raycast.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                    bool hitTriggers = false, const SceneObject* ignore = nullptr);
    // Whether a sphere of `radius` around `centre` overlaps a collider (filters as Raycast); the
    // first one found goes to `found` when given. A radius of 0 asks whether the point lies
    // inside one.
    bool CheckSphere(const glm::vec3& centre, float radius, int layerMask = kDefaultRaycastLayers,
                     bool hitTriggers = false, const SceneObject* ignore = nullptr,
                     Collider** found = nullptr);
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 int layerMask = kDefaultRaycastLayers, bool hitTriggers = false) {
        return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, hitTriggers);
    }
    // The object of the nearest non-trigger collider on the ray (unlimited length, default
    // layers), or null; `hit` (if given) gets the details. Suits the pointer's world picker.
    SceneObject* PickObject(const Ray& ray, RaycastHit* hit = nullptr);

    // Reads every collider's authored values and brings what changed to its current pose and
    // shape now (casts do the second part too).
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
    // How many poses of stand-alone colliders and bodies were handed to Bullet because their
    // objects moved (joins and character moves not counted), since the service was made.
    uint64_t PoseSyncCount() const { return poseSyncs_; }

    void OnTransformChanged(SceneObject& object) override;
    void OnParentChanged(SceneObject& object) override;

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
    // The index each collider and body keeps of itself in the lists below.
    static size_t& ColliderSlot(Collider& c);
    static size_t& MovedSlot(Collider& c);
    static size_t& PlacementSlot(Collider& c);
    static size_t& TriggerSlot(Collider& c);
    static size_t& BodySlot(RigidBody& b);
    static size_t& MovedBodySlot(RigidBody& b);
    static bool Registered(const Collider& c);

    void Watch(SceneObject& object);
    // Colliders to place again (in a body or standing alone): one, or every one at and below an
    // object whose bodies changed.
    void QueuePlacement(Collider& c);
    void QueuePlacementBelow(SceneObject& object);

    void Prepare();  // placement, shapes and poses of what changed: every step and query
    void PlaceQueued();
    void Place(Collider& c);
    void RebuildBody(RigidBody& b);
    void RemoveBodyFromWorld(RigidBody& b);
    void MakeStandalone(Collider& c);
    void RemoveStandalone(Collider& c);
    void TellStaticListeners(const Collider& c);
    // A collider's shape: built when missing, rebuilt when its authored values (ReadAuthored) or
    // its object's scale (SyncScale) changed.
    void EnsureShape(Collider& c);
    void ReadAuthored(Collider& c);
    void SyncScale(Collider& c);
    void RebuildShape(Collider& c, const physics_detail::ShapeKey& key);
    void SyncMoved();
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
    int observerBit_ = 0;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    physics_detail::SlotList<Collider> moved_;  // objects moved since the last sync
    physics_detail::SlotList<RigidBody> movedBodies_;
    physics_detail::SlotList<Collider> placement_;  // to place at the next sync
    physics_detail::SlotList<Collider> triggers_;   // stand-alone triggers
    std::vector<StaticColliderListener*> staticListeners_;
    std::vector<Pair> pairs_;  // trigger pairs touching after the last step, sorted
    // Working lists of a trigger test, kept for their capacity.
    struct TriggerEvent;
    std::vector<Pair> touching_, exits_, enters_, stays_;
    std::vector<TriggerEvent> events_;
    std::vector<Collider*> found_;
    std::vector<SceneObject*> walk_;
    uint64_t nextSerial_ = 1;
    // Objects put in the broadphase since its trees were last rebuilt balanced.
    size_t addedSinceBalance_ = 0;
    uint64_t poseSyncs_ = 0;
};

}  // namespace engine
