#pragma once
// Door: the moving leaf of a door that opens for whoever walks up. A hinged door turns about a
// world axis (y, or x with `x_axis`, or z with `z_axis`) by `RotationAmount` degrees away from
// the person who opens it; a sliding door slides `SlideAmount` along `SlideDirection`. The motion
// is a timed routine: its progress grows by frame time x `Speed` each frame, to 1 when opening
// (about a second at Speed 1; the last frame sets nothing, so the leaf stops a hair short) and to
// 1.2 when closing (the last 0.2 holds the closed pose). `IsOpen` changes when a motion starts,
// so a call to Open while the door closes (or Close while it opens) turns it round from where
// the leaf is.
//
// The side: the leaf's right axis at rest (`Forward`) is its front; a person at or in front of
// it (dot of Forward with the way from the leaf to them, at least `ForwardDirection`) turns it
// by +RotationAmount, a person behind by -RotationAmount. Author a hinged leaf with its pivot on
// the hinge, its right axis out of its front face and the leaf running from the pivot along its
// own -z (for the y axis), and +RotationAmount swings it away from the front. The open pose is
// the rest pose turned about the world axis, so a leaf keeps the other two angles it rests at;
// the leaf always turns through its rest pose, never the long way round.
//
// A sliding door closes to StartPosition + SlideAmount x ReverseSlideDirection; the default
// ReverseSlideDirection is zero, so it closes where it rests. A door whose open and closed places
// would be the same (ReverseSlideDirection equal to SlideDirection) is warned about on creation
// and closes where it rests. A sliding door that starts to open plays the game manager's door
// sound.
//
// A leaf never sweeps through a character: before each step of a motion the leaf's box colliders
// at the next pose are tested against the capsules of the enabled character controllers, and the
// motion holds (without losing progress) while that step would cut deeper into one; it goes on
// once the way is clear. (Character controllers move through leaves on the "Ignore NavMesh"
// layer, so a leaf never pushes one either.)
//
// Lifecycle: a component on the leaf's pivot object; the rest pose is taken on creation (in
// world space). The running motion is a routine of this object, kept in AnimationCoroutine.
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"

namespace engine {
class BoxCollider;
class CharacterController;
}  // namespace engine

namespace game {

class Door : public engine::Component {
  public:
    bool IsOpen = false;
    glm::vec3 StartRotation{0.0f};  // Euler degrees, each in [0, 360)
    glm::vec3 StartPosition{0.0f};
    glm::vec3 Forward{1.0f, 0.0f, 0.0f};
    engine::RoutineHandle AnimationCoroutine;

    void OnCreate() override;

    void Open(const glm::vec3& UserPosition);
    void Close();

    bool Hinged() const { return IsRotatingDoor; }
    // Where a closed sliding door rests.
    glm::vec3 ClosedPosition() const;

  private:
    glm::vec3 Axis() const;
    float AngleFromRest(const glm::quat& rotation) const;
    glm::quat TurnedFromRest(float degrees) const;

    engine::Routine DoRotationOpen(float facing);
    engine::Routine DoRotationClose();
    engine::Routine DoSlidingOpen();
    engine::Routine DoSlidingClose();
    engine::Routine Turn(float endDegrees, float until);
    engine::Routine Slide(glm::vec3 end, float until);

    // The characters and the leaf's solid boxes, gathered when a motion starts.
    void GatherObstacles();
    // Moving the leaf's pivot to this pose would cut deeper into a character.
    bool WouldPush(const glm::vec3& position, const glm::quat& rotation) const;

    bool IsRotatingDoor = true;
    float Speed = 1.0f;
    bool x_axis = false;
    bool z_axis = false;
    float RotationAmount = 90.0f;
    float ForwardDirection = 0.0f;
    glm::vec3 SlideDirection{0.0f, 0.0f, -1.0f};
    glm::vec3 ReverseSlideDirection{0.0f, 0.0f, 0.0f};
    float SlideAmount = 1.9f;

    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool closeToRest_ = false;  // the authored closed place would be the open one
    std::vector<engine::Ref<engine::CharacterController>> characters_;
    std::vector<engine::Ref<engine::BoxCollider>> leafBoxes_;

    BOOST_DESCRIBE_CLASS(Door, (), (), (),
                         (IsRotatingDoor, Speed, x_axis, z_axis, RotationAmount, ForwardDirection,
                          SlideDirection, ReverseSlideDirection, SlideAmount))
};

}  // namespace game
