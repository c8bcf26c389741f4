/*
 * Turns local poses into cached world poses, with the quaternion and Euler helpers they need. A
 * local setter stores its value and calls MarkChanged, which flags the subtree and tells
 * observers; a later world read reaches RefreshChain, which recomputes the flagged ancestors from
 * the top down and then the transform itself. World setters convert into the parent's space and go
 * through the local ones. Both walks borrow the World's one scratch stack, so each must leave it
 * at the size it found.
 */
#include "platform/core/transform.hpp"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Brings degrees into [0, 360): -90 becomes 270. Values from 359.9995 up become 0, so that
// rounding noise just below zero does not read as a full turn.
static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    // Near x = ±90 degrees, Y and Z turn about the same axis and only their combination can be
    // recovered. The else branch gives it all to y: x = 90, y = 30, z = 10 comes back as 90, 20,
    // 0, the same rotation.
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forwardIn);
    glm::vec3 r = glm::cross(upIn, f);
    // Forward is parallel to up, so +Z stands in as the up hint; if forward lies along Z as well,
    // +X is taken as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::Parent() const {
    SceneObject* p = owner_->Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    SetNormalizedRotation(glm::normalize(q));
}

void Transform::SetNormalizedRotation(const glm::quat& q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkChanged();
}

void Transform::MarkChanged() {
    // Below a transform that is marked already everything is marked, and its observers have
    // heard of it: a transform is up to date only while its parent is.
    if (changed_) return;
    // Without a world there is no scratch stack and no observer to tell, so the marking simply
    // recurses.
    World* world = owner_->HasWorld() ? &owner_->GetWorld() : nullptr;
    if (!world) {
        changed_ = true;
        for (auto& child : owner_->Children())
            child->GetTransform().MarkChanged();
        return;
    }
    std::vector<Transform*>& stack = world->TransformScratch();
    // Entries below base belong to a walk already in progress further up the call stack; this loop
    // must not pop them.
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->changed_) continue;
        t->changed_ = true;
        if (t->owner_->ObservedBits()) world->TellTransformChanged(*t->owner_);
        for (auto& child : t->owner_->Children())
            stack.push_back(&child->GetTransform());
    }
}

// Reads the parent's cached fields directly, so the parent must be up to date already. The lossy
// scale is a plain per-axis product that ignores rotation, while the matrix keeps the exact
// result.
void Transform::RefreshSelf(const Transform* parent) const {
    if (parent) {
        localToWorld_ = glm::mat4x3(glm::mat4(parent->localToWorld_) * LocalMatrix());
        rotation_ = glm::normalize(parent->rotation_ * localRotation_);
        lossyScale_ = parent->lossyScale_ * localScale_;
    } else {
        localToWorld_ = glm::mat4x3(LocalMatrix());
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    changed_ = false;
}

void Transform::RefreshChain() const {
    // The changed ancestors are worked out first, from the topmost one down; the chain is walked
    // without recursion, so a deep tree cannot run out of stack.
    const Transform* top = this;
    size_t depth = 0;
    for (const Transform* p = Parent(); p && p->changed_; p = p->Parent()) {
        top = p;
        ++depth;
    }
    if (depth == 0) {
        RefreshSelf(Parent());
        return;
    }
    World* world = owner_->HasWorld() ? &owner_->GetWorld() : nullptr;
    if (!world) {  // not in a world yet: plain recursion
        Parent()->Refresh();
        RefreshSelf(Parent());
        return;
    }
    // Pushed from this transform upwards, so popping runs downwards. If B, C and D are changed
    // below a current A, reading D finds top = B, stacks D and C, then refreshes B, C, D.
    std::vector<Transform*>& chain = world->TransformScratch();
    const size_t base = chain.size();
    for (const Transform* t = this; t != top; t = t->Parent())
        chain.push_back(const_cast<Transform*>(t));
    top->RefreshSelf(top->Parent());
    while (chain.size() > base) {
        const Transform* t = chain.back();
        chain.pop_back();
        t->RefreshSelf(t->Parent());
    }
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = Parent();
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - Position();
    // Keeps the present rotation when the target is at the object's own position; LookRotation
    // would return identity and reset it.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

}  // namespace engine
