#pragma once
// Transform: the local pose of a scene object (position, rotation, scale) relative to its parent,
// and the world pose derived from the parent chain. It is part of its SceneObject and lives and
// dies with it. Axes follow the game's content: +Y is up, +Z is forward, +X is right; Euler
// angles are in degrees and apply Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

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
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = EulerToQuat(degrees); }

    // World pose.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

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
    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// A rotation whose forward axis (+Z) points along `forward`, with `up` as near to +Y as it can.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
