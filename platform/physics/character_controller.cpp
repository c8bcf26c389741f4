#include "platform/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/physics_impl.hpp"
#include "platform/physics/rigid_body.hpp"

namespace engine {

using physics_detail::ColliderState;
using physics_detail::kOwnerBody;
using physics_detail::kOwnerCollider;
using physics_detail::ToBt;
using physics_detail::ToGlm;

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    if (!InWorld()) return CollisionFlags::None;
    return GetWorld().Get<Physics>().MoveCharacter(*this, displacement);
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    flags_ = CollisionFlags::None;
    velocity_ = glm::vec3(0.0f);
}

namespace {

// The gap the capsule keeps from what it touches; contacts within it count as touching.
constexpr float kSkin = 0.01f;
constexpr int kSlideIterations = 4;

// What the character's capsule may collide with: solid colliders and bodies outside its own
// object and children, but for colliders on the "Ignore NavMesh" layer (door leaves, which open
// for whoever walks up and so never stand in a character's way nor push one).
bool Blocks(const btCollisionObject* o, const SceneObject& self) {
    if (o->getUserIndex() == kOwnerCollider) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (c->isTrigger && !dynamic_cast<const CharacterController*>(c)) return false;
        const SceneObject& obj = c->Object();
        if (obj.Layer() == kIgnoreNavMeshLayer) return false;
        return &obj != &self && !obj.IsChildOf(self);
    }
    if (o->getUserIndex() == kOwnerBody) {
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        auto* b = static_cast<const RigidBody*>(o->getUserPointer());
        const SceneObject& obj = b->Object();
        return &obj != &self && !obj.IsChildOf(self);
    }
    return false;
}

struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
    const SceneObject& self;
    SweepResult(const btVector3& from, const btVector3& to, const SceneObject& s)
        : ClosestConvexResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
};

struct Penetrations : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* me;
    const SceneObject& self;
    glm::vec3 push{0.0f};
    Penetrations(const btCollisionObject* m, const SceneObject& s) : me(m), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != me && Blocks(o, self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth <= 1e-4f) return 0;
        // The normal points from the second object towards the first.
        glm::vec3 n = ToGlm(cp.m_normalWorldOnB);
        if (w0->getCollisionObject() != me) n = -n;
        const glm::vec3 p = n * depth;
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i]) > std::abs(push[i])) push[i] = p[i];
        return 0;
    }
};

}  // namespace

CollisionFlags Physics::MoveCharacter(CharacterController& cc, const glm::vec3& displacement) {
    Prepare();
    ColliderState& s = *cc.state_;
    if (!s.object || !s.shape) return CollisionFlags::None;
    btCollisionObject& me = *s.object;
    auto* shape = static_cast<const btConvexShape*>(s.shape.get());
    const SceneObject& self = cc.Object();
    btDiscreteDynamicsWorld& bw = impl_->world;

    auto placeAt = [&](const glm::vec3& p) {
        me.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
    };
    struct Hit {
        float fraction;
        glm::vec3 normal;
    };
    auto sweep = [&](const glm::vec3& from, const glm::vec3& to, Hit& hit) {
        const btVector3 a = ToBt(from), b = ToBt(to);
        SweepResult result(a, b, self);
        bw.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                           btTransform(btQuaternion::getIdentity(), b), result);
        if (!result.hasHit()) return false;
        glm::vec3 n = ToGlm(result.m_hitNormalWorld);
        const float nl = glm::length(n);
        n = nl > 1e-6f ? n / nl : glm::normalize(from - to);
        if (glm::dot(n, to - from) > 0.0f) n = -n;
        hit = {result.m_closestHitFraction, n};
        return true;
    };

    const float walkable = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 89.0f)));
    CollisionFlags flags = CollisionFlags::None;
    auto touch = [&](const glm::vec3& n) {
        if (n.y >= walkable)
            flags = flags | CollisionFlags::Below;
        else if (n.y <= -0.5f)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
    };

    // Moves from `pos` by `motion`, sliding along what it meets. In the horizontal pass a wall or
    // a slope too steep to walk is slid along sideways, never climbed; in the vertical pass
    // walkable ground ends the motion. `steep` tells that the vertical pass met a surface too
    // steep to stand on.
    auto slide = [&](glm::vec3 pos, glm::vec3 motion, bool horizontal, bool* steep) {
        const glm::vec3 wanted = motion;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = glm::length(motion);
            if (len < 1e-6f) break;
            const glm::vec3 dir = motion / len;
            Hit hit;
            // Reach a skin further, so that a contact inside the gap is seen as touching.
            if (!sweep(pos, pos + dir * (len + kSkin), hit)) {
                pos += motion;
                break;
            }
            touch(hit.normal);
            const float reach = hit.fraction * (len + kSkin);
            const float backOff = kSkin / std::max(0.2f, -glm::dot(dir, hit.normal));
            const float travel = std::clamp(reach - backOff, 0.0f, len);
            pos += dir * travel;
            glm::vec3 rest = dir * (len - travel);
            const glm::vec3& n = hit.normal;
            if (horizontal && n.y < walkable) {
                glm::vec3 wall(n.x, 0.0f, n.z);
                const float wl = glm::length(wall);
                if (wl < 1e-4f) break;
                wall /= wl;
                rest -= wall * glm::dot(rest, wall);
                rest.y = 0.0f;
            } else if (!horizontal && n.y >= walkable) {
                break;  // on the ground
            } else {
                if (!horizontal && steep) *steep = true;
                rest -= n * glm::dot(rest, n);
            }
            if (glm::dot(rest, wanted) <= 0.0f) break;  // never turn back
            motion = rest;
        }
        return pos;
    };

    Transform& t = cc.GetTransform();
    const glm::vec3 start = t.TransformPoint(cc.center);
    glm::vec3 pos = start;

    // Out of anything the capsule was put into (by code, or by a body moving into it).
    for (int i = 0; i < 4; ++i) {
        placeAt(pos);
        Penetrations pen(&me, self);
        bw.contactTest(&me, pen);
        if (glm::length(pen.push) < 1e-4f) break;
        pos += pen.push;
    }
    const glm::vec3 origin = pos;

    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const float vertical = displacement.y;
    const bool walking = glm::length(horizontal) > 1e-6f;
    // Up (the rise of a jump, or the step height while walking, taken back on the way down),
    // across, then down.
    auto attempt = [&](float up) {
        pos = origin;
        flags = CollisionFlags::None;
        float climbed = 0.0f;
        if (up > 0.0f) {
            Hit hit;
            float travel = up;
            if (sweep(pos, pos + glm::vec3(0.0f, up + kSkin, 0.0f), hit)) {
                travel = std::clamp(hit.fraction * (up + kSkin) - kSkin, 0.0f, up);
                if (vertical > 0.0f) touch(hit.normal);
            }
            pos.y += travel;
            climbed = travel;
        }
        if (walking) pos = slide(pos, horizontal, true, nullptr);
        bool steep = false;
        if (vertical <= 0.0f) {
            const float down = -vertical + climbed;
            if (down > 0.0f) pos = slide(pos, glm::vec3(0.0f, -down, 0.0f), false, &steep);
        }
        return steep;
    };
    const bool stepping = vertical <= 0.0f && walking && cc.stepOffset > 0.0f;
    // A step that lands on the edge of something too steep (a ledge higher than the step) is
    // taken back: the character walks on at its own height instead.
    if (attempt(vertical > 0.0f ? vertical : (stepping ? cc.stepOffset : 0.0f)) && stepping)
        attempt(0.0f);

    const glm::vec3 delta = pos - start;
    t.SetPosition(t.Position() + delta);
    const glm::vec3 placed = t.TransformPoint(cc.center);
    placeAt(placed);
    bw.updateSingleAabb(&me);
    s.lastPos = placed;
    s.lastRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    s.poseValid = true;

    cc.flags_ = flags;
    const float dt = world_.GetTime().deltaTime;
    cc.velocity_ = dt > 0.0f ? delta / dt : glm::vec3(0.0f);
    return flags;
}

ENGINE_REGISTER_COMPONENT(CharacterController);

}  // namespace engine
