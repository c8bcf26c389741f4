/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, steps it, reports
 * trigger contacts and answers casts. Joining or changing queues work, and Prepare turns the
 * queues into Bullet objects: shapes for new scales, placement, body rebuilds, then poses. A
 * placed collider is either a collision object of its own or a child of a body's compound shape,
 * and its ColliderState records which. FixedStep reads the authored fields, prepares, steps,
 * writes body poses back to the transforms and compares the touching trigger pairs with those of
 * the step before. Raycast, SphereCast and CheckSphere also prepare first, while CastRay and
 * OverlapStaticColliders read the world as it stands.
 */
#include "platform/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_impl.hpp"
#include "platform/physics/rigid_body.hpp"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderOfShape;
using physics_detail::ColliderState;
using physics_detail::kGroupBody;
using physics_detail::kGroupCharacter;
using physics_detail::kGroupStatic;
using physics_detail::kGroupTrigger;
using physics_detail::kOwnerBody;
using physics_detail::kOwnerCollider;
using physics_detail::ShapeKey;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Casts are cut to this length, so an infinite maxDistance still gives a finite end point: 50000
// is cast as 10000.
constexpr float kMaxRayLength = 10000.0f;
constexpr size_t kBalanceAfter = 256;  // fewer new objects than this never rebuild the trees
// What a simulated body collides with. The trigger group is left out, so the solver sees no pair
// of body and trigger; TestTriggers finds those.
constexpr int kBodyMask = kGroupBody | kGroupStatic | kGroupCharacter;

// Scale is absent on purpose: it is built into the shape, so a change of scale goes through
// RebuildShape and not through a pose.
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

btTransform ToBt(const Pose& p) {
    return btTransform(physics_detail::ToBt(p.rotation), physics_detail::ToBt(p.position));
}

// The root counts as part of its own subtree. A null root gives false, so a cast with nothing to
// ignore filters nothing here.
bool InSubtree(const SceneObject& object, const SceneObject* root) {
    return root && (&object == root || object.IsChildOf(*root));
}

}  // namespace

// One hook call still to be made for both sides of a pair. The ids travel with the pointers
// because an earlier hook may destroy a collider; the id must resolve before the pointer is
// followed.
struct Physics::TriggerEvent {
    Collider* a;
    Collider* b;
    ObjectTable::Id ia, ib;
    void (Component::*hook)(Collider&);
    const char* name;
};

// --- construction ------------------------------------------------------------------------------

Physics::Physics(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
    // Bullet would work out the bounds of every object in every step; the stand-alone colliders
    // sleep (below) and have theirs updated when they move, so a step costs what moves.
    impl_->world.setForceUpdateAllAabbs(false);
    // The bit marks the objects this service wants to hear of. Watch sets it on the object of each
    // collider or body that registers.
    observerBit_ = world_.AddTransformObserver(*this);
}

Physics::~Physics() {
    world_.RemoveTransformObserver(*this);
    // The World destroys every object before its services, so nothing should be left; remove
    // whatever is, before Bullet's world goes.
    while (!colliders_.empty())
        Unregister(*colliders_.back());
    // Each Unregister shortens its list by one, which ends both loops. With the colliders gone
    // first, no body has a collider left to hand back to the placement queue.
    while (!bodies_.empty())
        Unregister(*bodies_.back());
}

// Bodies are built with Bullet's world gravity switched off, so the new value is copied to each
// dynamic body that uses gravity. One that is not built yet picks up gravity_ in RebuildBody.
void Physics::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    for (RigidBody* b : bodies_) {
        BodyState& s = b->State();
        if (s.body && s.gravity && !s.kinematic) s.body->setGravity(ToBt(gravity));
    }
}

// --- registration ------------------------------------------------------------------------------

namespace {

// Takes `item` out of `list` in constant time: the last one takes its place. `slotOf` gives the
// index an item keeps of itself.
template <class T, class SlotOf>
void SwapRemove(std::vector<T*>& list, T& item, SlotOf slotOf) {
    // The item must be in the list and its slot up to date. Taking slot 1 out of [A, B, C, D]
    // leaves [A, D, C] with D's slot set to 1; for the last item the two writes change nothing.
    const size_t at = slotOf(item);
    T* last = list.back();
    list[at] = last;
    slotOf(*last) = at;
    list.pop_back();
}

}  // namespace

// These accessors give the lists the index an item keeps of itself, one per list it can be in.
// They are handed to SwapRemove and to the lists' Remove and Clear.
size_t& Physics::ColliderSlot(Collider& c) {
    return c.state_->slot;
}
size_t& Physics::MovedSlot(Collider& c) {
    return c.state_->movedSlot;
}
size_t& Physics::PlacementSlot(Collider& c) {
    return c.state_->placementSlot;
}
size_t& Physics::TriggerSlot(Collider& c) {
    return c.state_->triggerSlot;
}
size_t& Physics::BodySlot(RigidBody& b) {
    return b.State().slot;
}
size_t& Physics::MovedBodySlot(RigidBody& b) {
    return b.State().movedSlot;
}
// The state is made at the first Register, so a collider that was never enabled has none and
// counts as unregistered.
bool Physics::Registered(const Collider& c) {
    return c.state_ && c.state_->registered;
}

// Touches no Bullet object: it resets the state and queues the collider, and the next Prepare
// builds the shape and places it. A second call while registered does nothing.
void Physics::Register(Collider& c) {
    if (!c.state_) c.state_ = std::make_unique<ColliderState>();
    ColliderState& s = *c.state_;
    if (s.registered) return;
    s.registered = true;
    s.character = dynamic_cast<CharacterController*>(&c) != nullptr;
    // A character is not treated as a trigger even with isTrigger set; ReadAuthored and RayFilter
    // apply the same rule.
    s.trigger = c.isTrigger && !s.character;
    // Serials grow with each registration. They order compound children and trigger pairs, so
    // neither depends on memory addresses or on the shuffling SwapRemove does.
    s.serial = nextSerial_++;
    s.keyValid = false;
    s.poseValid = false;
    s.slot = colliders_.size();
    colliders_.push_back(&c);
    QueuePlacement(c);
    Watch(c.Object());
}

// Bullet holds plain pointers to the shape, so the stand-alone object and the body's compound must
// both let go of it before it is freed. That is why s.shape is reset after both blocks.
void Physics::Unregister(Collider& c) {
    if (!c.state_ || !c.state_->registered) return;
    ColliderState& s = *c.state_;
    RemoveStandalone(c);
    if (s.body) {
        // The body's compound holds this shape: take the body out and rebuild it later.
        BodyState& bs = s.body->State();
        // This also saves the body's velocities, which RebuildBody gives back, so losing a
        // collider does not stop a moving body.
        RemoveBodyFromWorld(*s.body);
        if (bs.body) bs.body->setCollisionShape(nullptr);
        bs.shape.reset();
        std::erase(bs.colliders, &c);
        bs.needsRebuild = true;
        s.body = nullptr;
    }
    s.shape.reset();
    s.registered = false;
    s.keyValid = false;
    s.carrier = nullptr;
    moved_.Remove(s.movedSlot, MovedSlot);
    placement_.Remove(s.placementSlot, PlacementSlot);
    SwapRemove(colliders_, c, ColliderSlot);
    // The pairs are forgotten, not ended: the next TestTriggers finds nothing to compare them
    // with, so a collider that leaves this way causes no OnTriggerExit.
    DropPairsOf(c);
}

// The Bullet body is made in RebuildBody during the next Prepare, after the queued colliders have
// been placed and have joined its list.
void Physics::Register(RigidBody& b) {
    BodyState& s = b.State();
    if (s.registered) return;
    s.registered = true;
    s.needsRebuild = true;
    s.slot = bodies_.size();
    bodies_.push_back(&b);
    // The colliders at and below it may belong to it now.
    QueuePlacementBelow(b.Object());
    Watch(b.Object());
}

// The colliders keep their own shapes and lose just the link to this body. The Bullet body is
// deleted before the compound it points to.
void Physics::Unregister(RigidBody& b) {
    BodyState& s = b.State();
    if (!s.registered) return;
    RemoveBodyFromWorld(b);
    s.body.reset();
    s.shape.reset();
    for (Collider* c : s.colliders)
        c->state_->body = nullptr;
    s.colliders.clear();
    s.registered = false;
    s.needsRebuild = true;
    // A body that comes back starts at rest.
    s.velocity = s.angularVelocity = s.pendingForce = s.pendingImpulse = glm::vec3(0.0f);
    movedBodies_.Remove(s.movedSlot, MovedBodySlot);
    SwapRemove(bodies_, b, BodySlot);
    // Its colliders and the triggers it carried are placed again (stand-alone, or in a body
    // further up) before anything reads them.
    QueuePlacementBelow(b.Object());
}

// --- what changed ------------------------------------------------------------------------------

void Physics::Watch(SceneObject& object) {
    // The bit stays when the object's colliders leave: what it hears of then is ignored below,
    // and leaving costs nothing more.
    object.SetObserved(observerBit_, true);
}

// Only notes that something changed. SyncScale and SyncMoved later compare with the stored scale
// and pose, so an object moved and put back before the next sync costs no Bullet update.
void Physics::OnTransformChanged(SceneObject& object) {
    for (const auto& comp : object.Components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get())) {
            if (Registered(*c)) moved_.Add(*c, c->state_->movedSlot);
        } else if (auto* b = dynamic_cast<RigidBody*>(comp.get())) {
            if (b->state_ && b->state_->registered) movedBodies_.Add(*b, b->state_->movedSlot);
        }
    }
}

void Physics::OnParentChanged(SceneObject& object) {
    // Under another parent its colliders may belong to another body (or to none). Without
    // bodies every collider stands alone wherever it is.
    if (!bodies_.empty()) QueuePlacementBelow(object);
}

void Physics::QueuePlacement(Collider& c) {
    placement_.Add(c, c.state_->placementSlot);
}

// Walks the subtree, root included, with an explicit stack whose storage is reused between calls.
// It also goes below other bodies; colliders there find the same nearest body again in Place and
// stay as they are.
void Physics::QueuePlacementBelow(SceneObject& root) {
    walk_.clear();
    walk_.push_back(&root);
    while (!walk_.empty()) {
        SceneObject* o = walk_.back();
        walk_.pop_back();
        for (const auto& comp : o->Components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && Registered(*c))
                QueuePlacement(*c);
        for (const auto& child : o->Children())
            walk_.push_back(child.get());
    }
}

// --- building ----------------------------------------------------------------------------------

namespace {

// The centre goes through the whole transform, scale included: centre (0, 1, 0) on an unrotated
// object at (0, 5, 0) with scale 2 lands at (0, 7, 0). Upright shapes get the identity rotation
// instead of the object's.
Pose ColliderPose(const Collider& c, bool followsRotation) {
    const Transform& t = c.GetTransform();
    return {t.TransformPoint(c.center),
            followsRotation ? t.Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

}  // namespace

// Starts at the object itself and climbs, so the nearest registered body wins. Bodies that are not
// registered are passed over, and their colliders go to one further up, or to none.
RigidBody* Physics::FindBody(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto& comp : o->Components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get());
                rb && rb->state_ && rb->state_->registered)
                return rb;
    return nullptr;
}

// The order matters: a new scale can queue a placement, a placement can mark a body for
// rebuilding, and SyncMoved skips bodies that are not in the world. Fields such as size, center
// and isTrigger are not polled here; ReadAuthored does that for FixedStep and SyncTransforms.
void Physics::Prepare() {
    // Objects scaled since the last sync get their shapes again, then what joined or changed is
    // placed, bodies are rebuilt, and what moved takes its pose.
    for (Collider* c : moved_.items)
        SyncScale(*c);
    PlaceQueued();
    for (RigidBody* b : bodies_) {
        BodyState& s = b->State();
        if (s.needsRebuild || b->isKinematic != s.kinematic || (!s.kinematic && b->mass != s.mass))
            RebuildBody(*b);
    }
    SyncMoved();
}

// Builds the shape the first time a collider is placed after registering. A valid key means the
// shape exists, and later changes come through ReadAuthored or SyncScale.
void Physics::EnsureShape(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.keyValid) return;
    ShapeKey key;
    c.ShapeValues(key.values);
    key.center = c.center;
    key.scale = c.GetTransform().LossyScale();
    RebuildShape(c, key);
}

// The authored fields are public and announce nothing when written, so they are compared with the
// values the shape was built from. Must run before Prepare, which carries out what this queues.
void Physics::ReadAuthored(Collider& c) {
    ColliderState& s = *c.state_;
    const bool trigger = c.isTrigger && !s.character;
    if (trigger != s.trigger) {
        s.trigger = trigger;
        RemoveStandalone(c);  // made again with the trigger's flags
        if (s.body) s.body->State().needsRebuild = true;
        QueuePlacement(c);
    }
    if (!s.keyValid) return;  // built when it is placed
    ShapeKey key;
    c.ShapeValues(key.values);
    key.center = c.center;
    // Taking the stored scale makes the comparison about authored values alone and spares working
    // out the lossy scale for each unchanged collider. Changes of scale arrive through moved_ and
    // SyncScale.
    key.scale = s.key.scale;
    if (key == s.key) return;
    key.scale = c.GetTransform().LossyScale();
    RebuildShape(c, key);
}

// Called for the colliders in moved_. One without a valid key is skipped, since EnsureShape will
// read the current scale when it is placed.
void Physics::SyncScale(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.keyValid) return;
    const glm::vec3 scale = c.GetTransform().LossyScale();
    if (scale == s.key.scale) return;
    ShapeKey key = s.key;
    key.scale = scale;
    RebuildShape(c, key);
}

// Whatever uses the old shape is taken apart before s.shape is replaced, because Bullet does not
// own shapes. A stand-alone object is removed and queued again, and a body is left out of the
// world until RebuildBody. When EnsureShape is the caller neither exists yet, so nothing is
// queued.
void Physics::RebuildShape(Collider& c, const ShapeKey& key) {
    ColliderState& s = *c.state_;
    s.key = key;
    s.keyValid = true;
    if (s.object) {
        RemoveStandalone(c);
        QueuePlacement(c);
    }
    if (s.body) {
        BodyState& bs = s.body->State();
        RemoveBodyFromWorld(*s.body);
        if (bs.body) bs.body->setCollisionShape(nullptr);
        bs.shape.reset();
        bs.needsRebuild = true;
    }
    s.shape = c.MakeShape(key.scale);
    s.shape->setUserPointer(&c);
}

void Physics::PlaceQueued() {
    // Placing tells the static listeners, which change nothing here; the list is read by index
    // all the same.
    for (size_t i = 0; i < placement_.items.size(); ++i)
        Place(*placement_.items[i]);
    placement_.Clear(PlacementSlot);
    // Bullet's bounding-volume trees grow one leaf at a time and only straighten out a little
    // per step, so a scene placed in one go (objects in a row) leaves them deep: rays walk far
    // and each removal climbs a long branch, which makes tearing a large scene down quadratic.
    // Rebuilding them balanced once the world has grown by a quarter costs little overall.
    if (addedSinceBalance_ >= kBalanceAfter &&
        addedSinceBalance_ * 4 >= static_cast<size_t>(impl_->world.getNumCollisionObjects())) {
        // The count includes the new objects: 300 added in a world of 1200 gives 1200 >= 1200 and
        // rebuilds, while 300 in a world of 2000 waits until 500 have been added.
        impl_->broadphase.optimize();
        addedSinceBalance_ = 0;
    }
}

// Puts a collider in the body at or above its object (not a trigger, not a character), or makes
// it stand alone in the world.
void Physics::Place(Collider& c) {
    ColliderState& s = *c.state_;
    EnsureShape(c);
    RigidBody* carrier = s.character ? nullptr : FindBody(c.Object());
    // Kept for triggers too, although they do not join the body: TestTriggers needs it to skip
    // parts of the same body and to know that the trigger can move.
    s.carrier = carrier;
    RigidBody* owner = (s.trigger || s.character) ? nullptr : carrier;
    // Changing owner marks both bodies for rebuilding. The old one leaves the world at once
    // because its compound still has this shape as a child.
    if (owner != s.body) {
        if (s.body) {
            BodyState& old = s.body->State();
            RemoveBodyFromWorld(*s.body);
            std::erase(old.colliders, &c);
            old.needsRebuild = true;
        }
        // Without this removal the collider would be in the world twice, once alone and once
        // inside the body.
        if (owner) {
            RemoveStandalone(c);
            owner->State().colliders.push_back(&c);
            owner->State().needsRebuild = true;
        }
        s.body = owner;
    }
    if (!owner && !s.object) MakeStandalone(c);
}

// Needs a built shape, so Place calls EnsureShape first. The object is set up fully before it is
// added, since Bullet takes its bounds and filter from what it is given then.
void Physics::MakeStandalone(Collider& c) {
    ColliderState& s = *c.state_;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.shape.get());
    object->setUserPointer(&c);
    object->setUserIndex(kOwnerCollider);
    int group = kGroupStatic;
    // Static colliders and characters are paired with bodies alone. Bullet wants both sides to
    // agree, and kBodyMask names both of their groups.
    int mask = kGroupBody;
    if (s.character) {
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setActivationState(DISABLE_DEACTIVATION);
        group = kGroupCharacter;
    } else if (s.trigger) {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        group = kGroupTrigger;
        mask = 0;  // never simulated; found by the per-step contact tests
    } else {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    // Static objects never wake (Bullet only activates them when forced); asleep, a step leaves
    // their bounds alone, and SyncMoved updates them when they move.
    if (!s.character) object->setActivationState(ISLAND_SLEEPING);
    const Pose pose = ColliderPose(c, c.FollowsRotation());
    object->setWorldTransform(ToBt(pose));
    // Recording the pose used here keeps SyncMoved from taking the new object for one that moved.
    s.lastPos = pose.position;
    s.lastRot = pose.rotation;
    s.poseValid = true;
    impl_->world.addCollisionObject(object.get(), group, mask);
    s.object = std::move(object);
    ++addedSinceBalance_;
    s.solidStatic = !s.character && !s.trigger;
    if (s.trigger) triggers_.Add(c, s.triggerSlot);
    // Comes after s.object is set, because the bounds passed to the listeners are read from it.
    if (s.solidStatic) TellStaticListeners(c);
}

// Does nothing for a collider that does not stand alone, so callers need not check. Listeners are
// told first, while the object can still give its bounds.
void Physics::RemoveStandalone(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.object) return;
    if (s.solidStatic) TellStaticListeners(c);
    s.solidStatic = false;
    triggers_.Remove(s.triggerSlot, TriggerSlot);
    impl_->world.removeCollisionObject(s.object.get());
    s.object.reset();
    s.poseValid = false;
}

// The bounds come from the Bullet object's transform, not from the scene's. SyncMoved relies on
// this: it calls once before and once after moving the object, to report the old place and the new
// one.
void Physics::TellStaticListeners(const Collider& c) {
    if (staticListeners_.empty()) return;
    const btCollisionObject& o = *c.state_->object;
    btVector3 min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    for (StaticColliderListener* l : staticListeners_)
        l->OnStaticColliderChanged(c, ToGlm(min), ToGlm(max));
}

// Adding a listener twice keeps one entry. The list holds plain pointers, so a listener has to be
// removed before it is destroyed.
void Physics::AddStaticListener(StaticColliderListener& listener) {
    if (std::find(staticListeners_.begin(), staticListeners_.end(), &listener) ==
        staticListeners_.end())
        staticListeners_.push_back(&listener);
}

void Physics::RemoveStaticListener(StaticColliderListener& listener) {
    std::erase(staticListeners_, &listener);
}

namespace {

// Collects the stand-alone colliders whose broadphase boxes meet the query box. The user index is
// checked before the cast because a body's user pointer is a RigidBody; returning true goes on
// with the search.
struct StaticOverlap : btBroadphaseAabbCallback {
    std::vector<Collider*>& out;
    explicit StaticOverlap(std::vector<Collider*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kOwnerCollider) return true;
        out.push_back(static_cast<Collider*>(o->getUserPointer()));
        return true;
    }
};

}  // namespace

// Compares bounding boxes, not shapes, so a collider that merely comes near the box may be listed.
// Triggers and characters are stand-alone too and are dropped afterwards by solidStatic.
void Physics::OverlapStaticColliders(const glm::vec3& min, const glm::vec3& max,
                                     std::vector<Collider*>& out) const {
    out.clear();
    StaticOverlap overlap(out);
    impl_->broadphase.aabbTest(ToBt(min), ToBt(max), overlap);
    std::erase_if(out, [](const Collider* c) { return !c->state_->solidStatic; });
}

// Takes the body out but keeps the Bullet object. The velocities of a dynamic body are saved for
// RebuildBody, and a second call returns early and cannot overwrite them.
void Physics::RemoveBodyFromWorld(RigidBody& b) {
    BodyState& s = b.State();
    if (!s.body || !s.inWorld) return;
    if (!s.kinematic) {
        s.velocity = ToGlm(s.body->getLinearVelocity());
        s.angularVelocity = ToGlm(s.body->getAngularVelocity());
    }
    impl_->world.removeRigidBody(s.body.get());
    s.inWorld = false;
}

// Makes the Bullet body anew from its colliders and authored values. Each collider in the list
// must have its shape by now, which Place has seen to.
void Physics::RebuildBody(RigidBody& b) {
    BodyState& s = b.State();
    RemoveBodyFromWorld(b);
    s.needsRebuild = false;
    const bool wasKinematic = s.kinematic;
    s.body.reset();
    s.shape.reset();

    // Sorting by serial makes the child order follow registration, whatever order the colliders
    // joined the list in.
    std::sort(s.colliders.begin(), s.colliders.end(), [](const Collider* x, const Collider* y) {
        return x->state_->serial < y->state_->serial;
    });
    const Transform& t = b.GetTransform();
    const Pose bodyPose{t.Position(), t.Rotation()};
    // Child poses are relative to the body: with an unrotated body at (10, 0, 0), a collider at
    // (10, 2, 0) becomes a child at (0, 2, 0). The body's scale plays no part, as positions and
    // shapes already contain it.
    const btTransform toLocal = ToBt(bodyPose).inverse();
    if (s.colliders.empty()) {
        s.shape = std::make_unique<btEmptyShape>();
    } else {
        // The compound points to the colliders' shapes without owning them, so it has to be
        // dropped before any of them is replaced.
        auto compound = std::make_unique<btCompoundShape>();
        for (Collider* c : s.colliders)
            compound->addChildShape(toLocal * ToBt(ColliderPose(*c, true)), c->state_->shape.get());
        s.shape = std::move(compound);
    }

    s.kinematic = b.isKinematic;
    s.mass = std::max(1e-4f, b.mass);
    // Zero mass tells Bullet that forces and contacts do not move the body, which is what a
    // kinematic one needs.
    const float mass = s.kinematic ? 0.0f : s.mass;
    btVector3 inertia(0, 0, 0);
    if (!s.kinematic) {
        // An empty shape cannot supply an inertia, so a body without colliders gets a tenth of its
        // mass on each axis: mass 5 gives 0.5.
        if (s.colliders.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            s.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shape.get(), inertia);
    info.m_friction = s.friction;
    info.m_linearDamping = 0.0f;  // drag is applied by the service, the same way for all
    info.m_angularDamping = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&b);
    body->setUserIndex(kOwnerBody);
    body->setWorldTransform(ToBt(bodyPose));
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the world transform. Starting them equal avoids a jolt in the first step.
    body->setInterpolationWorldTransform(ToBt(bodyPose));
    int flags = body->getCollisionFlags();
    if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // Must be set before addRigidBody, which would otherwise overwrite the body's gravity with the
    // world's and so defeat useGravity.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setActivationState(DISABLE_DEACTIVATION);
    impl_->world.addRigidBody(body.get(), kGroupBody, s.colliders.empty() ? 0 : kBodyMask);

    s.gravity = b.useGravity;
    s.frozen = b.freezeRotation;
    body->setGravity(s.gravity && !s.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    body->setAngularFactor(s.frozen ? btVector3(0, 0, 0) : ToBt(s.angularFactor));
    if (!s.kinematic) {
        // A body that stops being kinematic starts at rest; a dynamic one that was rebuilt carries
        // on with the velocities saved when it left the world.
        if (wasKinematic) s.velocity = s.angularVelocity = glm::vec3(0.0f);
        body->setLinearVelocity(ToBt(s.velocity));
        body->setAngularVelocity(ToBt(s.angularVelocity));
    }
    s.lastPos = bodyPose.position;
    s.lastRot = bodyPose.rotation;
    s.body = std::move(body);
    s.inWorld = true;
}

// Brings Bullet up to date with the transforms that changed. Each new pose is compared with the
// last one synced, so poses that WriteBackBodies has just written are not taken for moves by code.
void Physics::SyncMoved() {
    // Every object heard of is read again here, stand-alone or not, so that its next change is
    // heard of too.
    for (Collider* c : moved_.items) {
        ColliderState& s = *c->state_;
        const Pose pose = ColliderPose(*c, c->FollowsRotation());
        if (!s.object) continue;
        if (s.poseValid && pose.position == s.lastPos && pose.rotation == s.lastRot) continue;
        if (s.solidStatic) TellStaticListeners(*c);  // where it was
        s.object->setWorldTransform(ToBt(pose));
        // Needed because stand-alone static objects and triggers sleep and a step does not refresh
        // their bounds; without it casts would look for them in the old place.
        impl_->world.updateSingleAabb(s.object.get());
        if (s.solidStatic) TellStaticListeners(*c);  // where it is
        s.lastPos = pose.position;
        s.lastRot = pose.rotation;
        s.poseValid = true;
        ++poseSyncs_;
    }
    moved_.Clear(MovedSlot);
    for (RigidBody* b : movedBodies_.items) {
        BodyState& s = b->State();
        const Transform& t = b->GetTransform();
        const Pose pose{t.Position(), t.Rotation()};
        if (!s.inWorld) continue;
        if (pose.position == s.lastPos && pose.rotation == s.lastRot) continue;
        // Moved by code: a kinematic body is driven there (Bullet derives its velocity), a
        // dynamic one is teleported with its velocity kept.
        s.body->setWorldTransform(ToBt(pose));
        // For a kinematic body the old interpolation transform is left alone, and the gap becomes
        // its velocity: moved by 0.1 before a step of 0.02, it pushes others at 5 units per
        // second.
        if (!s.kinematic) s.body->setInterpolationWorldTransform(ToBt(pose));
        impl_->world.updateSingleAabb(s.body.get());
        s.lastPos = pose.position;
        s.lastRot = pose.rotation;
        ++poseSyncs_;
    }
    movedBodies_.Clear(MovedBodySlot);
}

// The full sync without a step. Casts run Prepare alone, so this is the way to make edited sizes
// or trigger flags count before the next FixedStep.
void Physics::SyncTransforms() {
    for (Collider* c : colliders_)
        ReadAuthored(*c);
    Prepare();
}

// --- stepping ----------------------------------------------------------------------------------

void Physics::ApplyBodyValues(float dt) {
    for (RigidBody* b : bodies_) {
        BodyState& s = b->State();
        if (!s.inWorld) continue;
        btRigidBody& body = *s.body;
        if (b->useGravity != s.gravity) {
            s.gravity = b->useGravity;
            body.setGravity(s.gravity && !s.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
        }
        if (b->freezeRotation != s.frozen) {
            s.frozen = b->freezeRotation;
            body.setAngularFactor(s.frozen ? btVector3(0, 0, 0) : ToBt(s.angularFactor));
            // A zero angular factor stops new spin but leaves the spin the body already has, so
            // that is cleared here.
            if (s.frozen) body.setAngularVelocity(btVector3(0, 0, 0));
        }
        // Forces have no effect on a kinematic body; dropping them keeps them from piling up and
        // acting all at once when it becomes dynamic.
        if (s.kinematic) {
            s.pendingForce = s.pendingImpulse = glm::vec3(0.0f);
            continue;
        }
        // An impulse changes the velocity at once, a force acts over the step: with mass 2 and dt
        // 0.02, an impulse of 4 adds 2 to the speed and a force of 4 adds 0.04.
        if (s.pendingImpulse != glm::vec3(0.0f)) body.applyCentralImpulse(ToBt(s.pendingImpulse));
        if (s.pendingForce != glm::vec3(0.0f)) body.applyCentralForce(ToBt(s.pendingForce));
        s.pendingForce = s.pendingImpulse = glm::vec3(0.0f);
        // Dividing cannot reverse the motion, however large the drag: drag 100 at dt 0.02 divides
        // the speed by 3, where multiplying by 1 - drag * dt would flip its sign.
        if (b->drag > 0.0f)
            body.setLinearVelocity(body.getLinearVelocity() / (1.0f + b->drag * dt));
        if (b->angularDrag > 0.0f)
            body.setAngularVelocity(body.getAngularVelocity() / (1.0f + b->angularDrag * dt));
    }
}

// Copies the result of the step to the transforms of dynamic bodies. Kinematic ones are skipped
// because their transform is the source, not the result.
void Physics::WriteBackBodies() {
    for (RigidBody* b : bodies_) {
        BodyState& s = b->State();
        if (!s.inWorld || s.kinematic) continue;
        const btTransform& tr = s.body->getWorldTransform();
        Transform& t = b->GetTransform();
        t.SetPosition(ToGlm(tr.getOrigin()));
        t.SetRotation(ToGlm(tr.getRotation()));
        // What the transform reads back, so that only a move by code counts as a teleport.
        s.lastPos = t.Position();
        s.lastRot = t.Rotation();
    }
}

// A dt of zero or less returns before anything is read, so no trigger events are sent either. The
// contacts are tested last, on the poses the step produced.
void Physics::FixedStep(float dt) {
    if (dt <= 0.0f) return;
    for (Collider* c : colliders_)
        ReadAuthored(*c);
    Prepare();
    ApplyBodyValues(dt);
    impl_->world.stepSimulation(dt, 0);  // one step of exactly dt
    WriteBackBodies();
    SyncMoved();  // triggers and colliders carried by the bodies that moved
    TestTriggers();
}

// --- triggers ----------------------------------------------------------------------------------

namespace {

// Gathers the colliders one trigger touches. The same collider may be added several times, once
// per contact point; TestTriggers removes the repeats.
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::vector<Collider*>& found;
    TriggerContacts(const btCollisionObject* s, std::vector<Collider*>& out)
        : self(s), found(out) {}

    // Replaces Bullet's group and mask test, which would turn away other triggers because their
    // mask is 0.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self &&
               (o->getUserIndex() == kOwnerCollider || o->getUserIndex() == kOwnerBody);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance is such a
        // gap and does not count as touching.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the two objects in either order, so the other side and its child index
        // are picked by comparing with self.
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        if (Collider* c = ColliderOfShape(other->getCollisionObject(), other->getCollisionShape(),
                                          selfFirst ? index1 : index0))
            found.push_back(c);
        return 0;
    }
};

}  // namespace

// True for a character, a part of a body, or a trigger carried by one. TestTriggers drops a pair
// in which neither side moves in this sense.
bool Physics::Moves(const Collider& c) const {
    const ColliderState& s = *c.state_;
    return s.character || s.body || s.carrier;
}

// Builds the sorted list of pairs touching now and compares it with the list from the last step.
// Both must be in the order of `less` for the set operations; serials stay fixed while a collider
// is registered, so the old list is still sorted.
void Physics::TestTriggers() {
    auto less = [](const Pair& x, const Pair& y) {
        const uint64_t xa = x.a->state_->serial, ya = y.a->state_->serial;
        return xa != ya ? xa < ya : x.b->state_->serial < y.b->state_->serial;
    };
    std::vector<Pair>& now = touching_;
    now.clear();
    for (Collider* c : triggers_.items) {
        ColliderState& s = *c->state_;
        found_.clear();
        TriggerContacts contacts(s.object.get(), found_);
        impl_->world.contactTest(s.object.get(), contacts);
        for (Collider* o : found_) {
            if (o == c || !o->state_ || !o->state_->registered) continue;
            // Never with itself: its own object, an object it carries or the one carrying it.
            const SceneObject& mineObj = c->Object();
            const SceneObject& theirObj = o->Object();
            if (&theirObj == &mineObj || theirObj.IsChildOf(mineObj) || mineObj.IsChildOf(theirObj))
                continue;
            const ColliderState& os = *o->state_;
            RigidBody* mine = s.carrier;
            // The other collider may be solid and part of a body, or a trigger that is merely
            // carried by one; either way its body is compared with the trigger's carrier.
            RigidBody* theirs = os.body ? os.body : os.carrier;
            if (mine && mine == theirs) continue;  // parts of one body
            if (!Moves(*c) && !Moves(*o)) continue;
            // The lower serial goes first, so two triggers that find each other give one pair: 3
            // and 7 both report (3, 7), and unique drops the repeat.
            now.push_back(s.serial < os.serial ? Pair{c, o} : Pair{o, c});
        }
    }
    std::sort(now.begin(), now.end(), less);
    now.erase(std::unique(now.begin(), now.end()), now.end());

    exits_.clear();
    enters_.clear();
    stays_.clear();
    // With AB and AC in the old list and AC and AD in the new one, AB exits, AD enters and AC
    // stays.
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(),
                        std::back_inserter(exits_), less);
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(),
                        std::back_inserter(enters_), less);
    std::set_intersection(pairs_.begin(), pairs_.end(), now.begin(), now.end(),
                          std::back_inserter(stays_), less);
    // Swapped before the hooks run, so that a hook that disables a collider has its pairs dropped
    // from the new list.
    std::swap(pairs_, now);
    if (!exits_.empty() || !enters_.empty() || !stays_.empty())
        DeliverTriggerEvents(exits_, enters_, stays_);
}

void Physics::DropPairsOf(const Collider& c) {
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

// All events are copied out first and then sent, exits before enters before stays, because hooks
// may change the colliders and pairs_ while this runs.
void Physics::DeliverTriggerEvents(const std::vector<Pair>& exits, const std::vector<Pair>& enters,
                                   const std::vector<Pair>& stays) {
    using Event = TriggerEvent;
    std::vector<Event>& events = events_;
    events.clear();
    auto add = [&](const std::vector<Pair>& list, void (Component::*hook)(Collider&),
                   const char* name) {
        for (const Pair& p : list)
            events.push_back({p.a, p.b, p.a->Id(), p.b->Id(), hook, name});
    };
    add(exits, &Component::OnTriggerExit, "OnTriggerExit");
    add(enters, &Component::OnTriggerEnter, "OnTriggerEnter");
    add(stays, &Component::OnTriggerStay, "OnTriggerStay");

    // A hook may disable, deactivate or destroy anything; an event whose colliders have left
    // the world by then is dropped.
    auto alive = [&](Collider* c, ObjectTable::Id id) {
        // The id is resolved and compared first; c is followed only if that object still exists.
        // The registered flag then rules out colliders that were merely disabled.
        return world_.Objects().Resolve(id) == static_cast<EngineObject*>(c) && c->state_ &&
               c->state_->registered;
    };
    auto send = [&](SceneObject& to, Collider& other, const Event& e) {
        // The loop goes by index and asks for the size again each time, since a hook may add or
        // remove components on this object.
        for (size_t i = 0; i < to.Components().size(); ++i) {
            Component* comp = to.Components()[i].get();
            if (!comp->Created() || comp->IsDestroying()) continue;
            world_.Guard(*comp, e.name, [&] { (comp->*e.hook)(other); });
        }
    };
    for (const Event& e : events) {
        if (!alive(e.a, e.ia) || !alive(e.b, e.ib)) continue;
        send(e.a->Object(), *e.b, e);
        // Checked again because the hooks on the first object may have removed either collider.
        if (!alive(e.a, e.ia) || !alive(e.b, e.ib)) continue;
        send(e.b->Object(), *e.a, e);
    }
}

// --- casts -------------------------------------------------------------------------------------

namespace {

// The tests that rays, sweeps and CheckSphere share, applied to one collider at a time. For a body
// they run on the child that was hit, so one body may hold both accepted and refused colliders.
struct RayFilter {
    int layerMask;
    bool hitTriggers;
    const SceneObject* ignore;

    bool Accepts(const Collider& c) const {
        if (!c.InWorld()) return false;
        const SceneObject& o = c.Object();
        // A layer outside 0..31 gives bit 0 and is refused by any mask. With the default mask,
        // layer 2 gives 4 & ~4 = 0 and is refused as well.
        if (!(LayerBit(o.Layer()) & layerMask)) return false;
        if (c.isTrigger && !dynamic_cast<const CharacterController*>(&c) && !hitTriggers)
            return false;
        return !InSubtree(o, ignore);
    }
};

// Keeps the nearest accepted hit and the collider it belongs to. A body passes the broad test
// unfiltered, because which child is hit is known only when the result arrives.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    RayFilter filter;
    Collider* collider = nullptr;
    NearestRay(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider)
            return filter.Accepts(*static_cast<const Collider*>(o->getUserPointer()));
        return o->getUserIndex() == kOwnerBody;  // its colliders are filtered one by one below
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the child's index in this field; without shape info, -1
        // stands for no child.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOfShape(r.m_collisionObject, nullptr, child);
        // Returning the present fraction leaves the ray at its length, so colliders behind a
        // refused one can still be found.
        if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, int layerMask, bool hitTriggers, const SceneObject* ignore) {
    Prepare();
    return CastRay(origin, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
}

// Does not prepare, which is why it can be const: changes still in the queues are not seen. `hit`
// is written only when something was hit.
bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, int layerMask, bool hitTriggers,
                      const SceneObject* ignore) const {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    NearestRay ray(from, to, RayFilter{layerMask, hitTriggers, ignore});
    impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit() || !ray.collider) return false;
    hit.point = ToGlm(ray.m_hitPointWorld);
    glm::vec3 n = ToGlm(ray.m_hitNormalWorld);
    const float nl = glm::length(n);
    // A normal too short to normalise is replaced by the reverse of the ray; the next line turns a
    // normal that points along the ray, so it faces the side the ray came from.
    n = nl > 1e-9f ? n / nl : -dir;
    if (glm::dot(n, dir) > 0.0f) n = -n;
    hit.normal = n;
    // The fraction is of the length actually cast, after the cut to kMaxRayLength: 0.25 of a cast
    // of 40 is 10.
    hit.distance = ray.m_closestHitFraction * dist;
    hit.collider = ray.collider;
    hit.object = &ray.collider->Object();
    // Null for colliders that stand alone, which includes a trigger carried by a body.
    hit.rigidBody = ray.collider->state_->body;
    return true;
}

// Hits beyond `to` are left out because the length of the segment is the maximum distance. Two
// points that coincide give false.
bool Physics::Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, int layerMask,
                       bool hitTriggers, const SceneObject* ignore) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (!(len > 1e-9f)) return false;
    return Raycast(from, d / len, len, hit, layerMask, hitTriggers, ignore);
}

namespace {

// The counterpart of NearestRay for a moving convex shape, with the same child lookup and the same
// way of passing over refused colliders.
struct NearestSweep : btCollisionWorld::ClosestConvexResultCallback {
    RayFilter filter;
    Collider* collider = nullptr;
    NearestSweep(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider)
            return filter.Accepts(*static_cast<const Collider*>(o->getUserPointer()));
        return o->getUserIndex() == kOwnerBody;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOfShape(r.m_hitCollisionObject, nullptr, child);
        if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Answers whether anything accepted touches the probe. It keeps the first collider found, not the
// nearest, and turns away the objects that follow.
struct AnyOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    RayFilter filter;
    Collider* collider = nullptr;
    AnyOverlap(const btCollisionObject* s, RayFilter f) : self(s), filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (collider) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        if (o->getUserIndex() == kOwnerCollider)
            return filter.Accepts(*static_cast<const Collider*>(o->getUserPointer()));
        return o->getUserIndex() == kOwnerBody;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (collider || cp.getDistance() > 0.0f) return 0;
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        Collider* c = ColliderOfShape(other->getCollisionObject(), other->getCollisionShape(),
                                      selfFirst ? index1 : index0);
        if (c && filter.Accepts(*c)) collider = c;
        return 0;
    }
};

}  // namespace

// Sweeps a sphere from `origin`. Bad arguments, NaN included, are refused before Prepare, so such
// a call does no syncing.
bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         float maxDistance, RaycastHit& hit, int layerMask, bool hitTriggers,
                         const SceneObject* ignore) {
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    Prepare();
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    btSphereShape sphere(radius);
    NearestSweep sweep(from, to, RayFilter{layerMask, hitTriggers, ignore});
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), sweep);
    if (!sweep.hasHit() || !sweep.collider) return false;
    hit.point = ToGlm(sweep.m_hitPointWorld);
    glm::vec3 n = ToGlm(sweep.m_hitNormalWorld);
    const float nl = glm::length(n);
    n = nl > 1e-9f ? n / nl : -dir;
    if (glm::dot(n, dir) > 0.0f) n = -n;
    hit.normal = n;
    // This is how far the centre travels, not the distance to the contact point: radius 0.5
    // towards a wall 10 away gives about 9.5.
    hit.distance = sweep.m_closestHitFraction * dist;
    hit.collider = sweep.collider;
    hit.object = &sweep.collider->Object();
    hit.rigidBody = sweep.collider->state_->body;
    return true;
}

// Tests with a temporary object that is not added to the world. `found` may be null; otherwise it
// is written on a miss too, with null.
bool Physics::CheckSphere(const glm::vec3& centre, float radius, int layerMask, bool hitTriggers,
                          const SceneObject* ignore, Collider** found) {
    Prepare();
    // Bullet's contact test needs a shape with some size; a millimetre stands for a point.
    btSphereShape sphere(std::max(radius, 0.001f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    AnyOverlap overlap(&probe, RayFilter{layerMask, hitTriggers, ignore});
    impl_->world.contactTest(&probe, overlap);
    if (found) *found = overlap.collider;
    return overlap.collider != nullptr;
}

// Passes no mask, trigger setting or ignored subtree, so Raycast's defaults apply. On a miss it
// returns null and leaves `hit` as it was.
SceneObject* Physics::PickObject(const Ray& ray, RaycastHit* hit) {
    RaycastHit found;
    if (!Raycast(ray.origin, ray.direction, kMaxRayLength, found)) return nullptr;
    if (hit) *hit = found;
    return found.object;
}

}  // namespace engine
