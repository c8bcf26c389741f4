#pragma once
// Transform: the local pose of a scene object (position, rotation, scale) relative to its parent,
// and the world pose derived from the parent chain. It is part of its SceneObject and lives and
// dies with it. Axes follow the game's content: +Y is up, +Z is forward, +X is right; Euler
// angles are in degrees and apply Z, then X, then Y.
//
// The world pose is cached. Every change of a local pose (and a move to another parent) marks the
// transform and everything below it as changed; the next read of a world pose works it out again
// from the nearest ancestor that is up to date, so reading a world pose costs one matrix product
// per changed level, and nothing when nothing above changed. Marking stops at a transform that
// is marked already, so a second change before anything reads costs nothing.
//
// Observers (TransformObserver, below) hear of the objects whose world pose may have changed: the
// physics service follows its colliders, the UI its elements. An object carries the bit of each
// observer that watches it (SceneObject::SetObserved); an observer hears of it when it goes from
// up to date to changed, the first change since its world pose was last read, and reads it again
// when it handles the change, so that it hears of the next one.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// Told of changes to the transforms of the objects that carry its bit. Lifecycle: an interface;
// the World holds plain pointers to its observers (World::AddTransformObserver) and never owns
// them, and an observer removes itself before it goes. Calls come from inside a change of a
// transform or of the tree: an observer only notes what it heard, and must not change transforms,
// the tree or the components from them. It may hear of an object it no longer watches.
class TransformObserver {
  public:
    // The world pose of `object` (and of everything below it) may have changed. Heard by the
    // observers whose bit `object` carries.
    virtual void OnTransformChanged(SceneObject& object) = 0;
    // `object` took another place among its siblings (the UI's draw order). Heard by the
    // observers whose bit `object` or its parent carries.
    virtual void OnSiblingOrderChanged(SceneObject&) {}
    // `object` moved to another parent (or to the roots). Heard by every observer, since what
    // it joins or leaves may be watched where it is not.
    virtual void OnParentChanged(SceneObject&) {}
    // Destroy() was called on `object` or on one of its components: it is IsDestroying() from
    // now on and goes at the end of the frame. Heard by the observers whose bit it carries.
    virtual void OnDestroyRequested(SceneObject&) {}

  protected:
    ~TransformObserver() = default;
};

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // degrees, each in [0, 360)

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& Object() const { return *owner_; }
    Transform* Parent() const;

    // Local pose.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        SetNormalizedRotation(EulerToQuat(degrees));
    }

    // World pose.
    glm::vec3 Position() const {
        Refresh();
        return localToWorld_[3];
    }
    glm::quat Rotation() const {
        Refresh();
        return rotation_;
    }
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    glm::vec3 LossyScale() const {
        Refresh();
        return lossyScale_;
    }
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const {
        Refresh();
        return glm::mat4(localToWorld_);
    }
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    // Marks this transform and everything below it as changed (their world poses are worked out
    // again when read) and tells the observers. The local setters and SceneObject::SetParent call
    // it; nothing else needs to.
    void MarkChanged();
    // False once the world pose was worked out and nothing changed since.
    bool IsChanged() const { return changed_; }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(Rotation()) * world;
    }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Turns by Euler angles about the object's own axes.
    void Rotate(const glm::vec3& degrees) {
        SetLocalRotation(localRotation_ * EulerToQuat(degrees));
    }
    // Turns the forward axis towards a world point.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  private:
    void SetNormalizedRotation(const glm::quat& q);
    // Works the cached world pose out again, with those of the changed ancestors.
    void Refresh() const {
        if (changed_) RefreshChain();
    }
    void RefreshChain() const;
    void RefreshSelf(const Transform* parent) const;

    SceneObject* owner_;
    mutable bool changed_ = true;  // the cached world pose below is out of date
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // The world pose: the local-to-world matrix without its last row, which is always
    // (0, 0, 0, 1), the rotation and the lossy scale.
    mutable glm::mat4x3 localToWorld_{1.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
};

// A rotation whose forward axis (+Z) points along `forward`, with `up` as near to +Y as it can.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
