/*
 * Moves a door leaf in timed steps and holds a step that would press into a character. Open and
 * Close stop the running motion and start a routine, which sets IsOpen and then waits on Turn or
 * Slide. Those two gather the characters and leaf boxes once, then test each next pose with
 * WouldPush before applying it. All end poses derive from the rest pose stored by OnCreate, so
 * that must run before any motion.
 */
#include "game/doors/door.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/flow/game_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Door);

namespace {

// A box in world space: centre, rotation and half extents.
struct WorldBox {
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 half;
};

// Takes a point in the box's own axes, relative to its centre. Inside the box the result is 0;
// with half extents of 1, the point (3, 0.5, 0) is 2 away.
float DistanceToBox(const glm::vec3& local, const glm::vec3& half) {
    const glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
    return glm::length(outside);
}

// The least distance from the segment a-b to the box (0 when they meet). The distance to a
// convex body along a segment is convex, so a ternary search finds its least value.
float SegmentToBox(const glm::vec3& a, const glm::vec3& b, const WorldBox& box) {
    // Turning the segment into box space once lets each probe use the simple axis-aligned
    // distance.
    const glm::quat toLocal = glm::inverse(box.rotation);
    const glm::vec3 la = toLocal * (a - box.center);
    const glm::vec3 lb = toLocal * (b - box.center);
    float lo = 0.0f, hi = 1.0f;
    // Each pass keeps two thirds of the interval, so 24 passes narrow it to about 0.00006 of the
    // segment's length.
    for (int i = 0; i < 24; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (DistanceToBox(glm::mix(la, lb, m1), box.half) <
            DistanceToBox(glm::mix(la, lb, m2), box.half))
            hi = m2;
        else
            lo = m1;
    }
    return DistanceToBox(glm::mix(la, lb, (lo + hi) * 0.5f), box.half);
}

// A character's upright capsule: the segment between its two sphere centres and its radius.
struct Capsule {
    glm::vec3 a, b;
    float radius;
};

Capsule CapsuleOf(const engine::CharacterController& cc) {
    const engine::Transform& t = cc.Object().GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const float radius = cc.radius * std::max(scale.x, scale.z);
    const float height = cc.height * scale.y;
    const glm::vec3 centre = t.TransformPoint(cc.center);
    // The sphere centres sit one radius in from the ends: height 2 and radius 0.5 give a reach of
    // 0.5. A capsule shorter than its two radii becomes a single sphere instead of getting a
    // negative reach.
    const float reach = std::max(0.0f, height * 0.5f - radius);
    return {centre - glm::vec3(0, reach, 0), centre + glm::vec3(0, reach, 0), radius};
}

// How close a leaf may come to a capsule's surface before it counts as pushing.
constexpr float kSkin = 0.005f;

}  // namespace

void Door::OnCreate() {
    const engine::Transform& t = GetTransform();
    restRotation_ = t.Rotation();
    StartRotation = engine::QuatToEuler(restRotation_);
    Forward = t.Right();
    StartPosition = t.Position();
    closeToRest_ = false;
    // The slide must have a real length for this test, so a door that does not slide at all gives
    // no warning.
    if (!IsRotatingDoor && SlideAmount != 0.0f && glm::length(SlideDirection) > 0.0f &&
        glm::length(SlideDirection - ReverseSlideDirection) < 1e-6f) {
        closeToRest_ = true;
        GetWorld().GetLog().Warning(
            "Door on {}: ReverseSlideDirection equals SlideDirection, so its open and closed "
            "places would be the same; it closes where it rests",
            Object().Path());
    }
}

glm::vec3 Door::Axis() const {
    // With both flags set, x wins over z.
    if (x_axis) return {1, 0, 0};
    if (z_axis) return {0, 0, 1};
    return {0, 1, 0};
}

glm::vec3 Door::ClosedPosition() const {
    if (closeToRest_) return StartPosition;
    return StartPosition + SlideAmount * ReverseSlideDirection;
}

// Signed angle about the door's axis, in (-180, 180]. A quaternion and its negation are the same
// rotation, so the raw angle can be a full turn off: -90 degrees may come out as 270, and the
// loops bring it back to -90.
float Door::AngleFromRest(const glm::quat& rotation) const {
    const glm::quat rel = rotation * glm::inverse(restRotation_);
    float angle = 2.0f * std::atan2(glm::dot(glm::vec3(rel.x, rel.y, rel.z), Axis()), rel.w);
    constexpr float kPi = 3.14159265358979f;
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle <= -kPi)
        angle += 2.0f * kPi;
    return glm::degrees(angle);
}

glm::quat Door::TurnedFromRest(float degrees) const {
    return glm::angleAxis(glm::radians(degrees), Axis()) * restRotation_;
}

void Door::Open(const glm::vec3& UserPosition) {
    if (IsOpen) return;
    // Two motions must not run together, since both would write the leaf's pose each frame.
    StopRoutine(AnimationCoroutine);
    if (!IsRotatingDoor) {
        AnimationCoroutine = StartRoutine(DoSlidingOpen());
        if (GameManager* gm = GameManager::Instance.Get()) gm->DoorSound();
        return;
    }
    const glm::vec3 toUser = UserPosition - GetTransform().Position();
    const float length = glm::length(toUser);
    // A person standing on the pivot gets a zero direction instead of a division by zero. The
    // facing is then 0, which counts as in front while ForwardDirection is 0.
    const glm::vec3 direction = length < 0.00001f ? glm::vec3(0.0f) : toUser / length;
    AnimationCoroutine = StartRoutine(DoRotationOpen(glm::dot(Forward, direction)));
}

void Door::Close() {
    if (!IsOpen) return;
    StopRoutine(AnimationCoroutine);
    AnimationCoroutine = StartRoutine(IsRotatingDoor ? DoRotationClose() : DoSlidingClose());
}

engine::Routine Door::DoRotationOpen(float facing) {
    const float angle = facing >= ForwardDirection ? RotationAmount : -RotationAmount;
    IsOpen = true;
    co_await Turn(angle, 1.0f);
}

engine::Routine Door::DoRotationClose() {
    IsOpen = false;
    co_await Turn(0.0f, 1.2f);
}

engine::Routine Door::DoSlidingOpen() {
    IsOpen = true;
    co_await Slide(StartPosition + SlideAmount * SlideDirection, 1.0f);
}

engine::Routine Door::DoSlidingClose() {
    IsOpen = false;
    co_await Slide(ClosedPosition(), 1.2f);
}

engine::Routine Door::Turn(float endDegrees, float until) {
    // From the leaf's angle now to the end angle about the door's axis: the same turn as a
    // spherical interpolation between the two poses, but always through the rest pose.
    const float startDegrees = AngleFromRest(GetTransform().Rotation());
    GatherObstacles();
    float t = 0.0f;
    for (;;) {
        // Progress is capped at 1 because closing runs t up to 1.2, which would otherwise carry
        // the leaf past its end angle.
        const glm::quat next =
            TurnedFromRest(startDegrees + (endDegrees - startDegrees) * std::min(t, 1.0f));
        if (WouldPush(GetTransform().Position(), next)) {
            co_await engine::NextFrame();
            continue;
        }
        GetTransform().SetRotation(next);
        co_await engine::NextFrame();
        t += GetTime().deltaTime * Speed;
        if (t >= until) break;
    }
}

engine::Routine Door::Slide(glm::vec3 end, float until) {
    const glm::vec3 start = GetTransform().Position();
    GatherObstacles();
    float t = 0.0f;
    for (;;) {
        const glm::vec3 next = start + (end - start) * std::clamp(t, 0.0f, 1.0f);
        if (WouldPush(next, GetTransform().Rotation())) {
            co_await engine::NextFrame();
            continue;
        }
        GetTransform().SetPosition(next);
        co_await engine::NextFrame();
        t += GetTime().deltaTime * Speed;
        if (t >= until) break;
    }
}

// Runs once per motion, so a character created afterwards is not tested until the next motion
// starts. Trigger boxes are left out of the test.
void Door::GatherObstacles() {
    characters_.clear();
    for (engine::CharacterController* cc : GetWorld().FindComponents<engine::CharacterController>())
        characters_.emplace_back(cc);
    leafBoxes_.clear();
    for (engine::BoxCollider* box : Object().GetComponentsInChildren<engine::BoxCollider>())
        if (!box->isTrigger) leafBoxes_.emplace_back(box);
}

bool Door::WouldPush(const glm::vec3& position, const glm::quat& rotation) const {
    if (leafBoxes_.empty() || characters_.empty()) return false;
    const engine::Transform& pivot = GetTransform();
    // The turn from the present pose to the proposed one, applied about the pivot to each box.
    // With the pivot at the origin, 90 degrees about y takes a box centre from (0, 0, -1) to (-1,
    // 0, 0).
    const glm::quat turn = rotation * glm::inverse(pivot.Rotation());
    const glm::vec3 from = pivot.Position();
    for (const auto& boxRef : leafBoxes_) {
        const engine::BoxCollider* box = boxRef.Get();
        if (!box || !box->IsActiveAndEnabled()) continue;
        const engine::Transform& bt = box->Object().GetTransform();
        const glm::vec3 half = 0.5f * box->size * glm::abs(bt.LossyScale());
        const WorldBox now{bt.TransformPoint(box->center), bt.Rotation(), half};
        const WorldBox next{position + turn * (now.center - from), turn * now.rotation, half};
        for (const auto& ccRef : characters_) {
            const engine::CharacterController* cc = ccRef.Get();
            if (!cc || !cc->IsActiveAndEnabled()) continue;
            const Capsule capsule = CapsuleOf(*cc);
            const float after = SegmentToBox(capsule.a, capsule.b, next);
            if (after >= capsule.radius + kSkin) continue;
            // Being close is not enough to hold the leaf; the step must also bring it nearer. With
            // a radius of 0.3, going from 0.30 to 0.29 holds, while going from 0.28 to 0.29
            // passes, so a touching leaf can still move away. The small margin keeps rounding from
            // counting as approach.
            if (after < SegmentToBox(capsule.a, capsule.b, now) - 1e-4f) return true;
        }
    }
    return false;
}

}  // namespace game
