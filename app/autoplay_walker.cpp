#include "app/autoplay_walker.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/navigation.hpp"

namespace app::autoplay {

namespace {

constexpr float kReach = 0.35f;        // metres: a corner this close (across the floor) is reached
constexpr double kCheckEvery = 1.0;    // seconds between progress checks
constexpr float kProgress = 0.25f;     // metres closer per check, or it plans again
constexpr double kSidestep = 0.6;      // seconds of a sidestep
constexpr float kAligned = 25.0f;      // degrees: walk on only when heading this close
constexpr float kSteerRange = 35.0f;   // degrees of heading error for a full steer of the car
constexpr float kSampleRadius = 3.0f;  // metres around a marker off the mesh
constexpr float kMoved = 0.5f;         // metres a marker moves before the path is planned again
constexpr float kSlowestTurn = 1.0f;   // degrees per unit of "Mouse X" it believes possible
constexpr float kFastestTurn = 20.0f;

float Wrap(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

float Across(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

Walker::~Walker() {
    Stop();
}

void Walker::Stop() {
    if (pushing_) Push(0.0f, 0.0f);
    pushing_ = false;
    walking_ = false;
    corners_.clear();
    next_ = 0;
    haveLastYaw_ = false;
    lastMouse_ = 0.0f;
}

void Walker::Push(float vertical, float horizontal) {
    engine::Input& input = world_.GetInput();
    input.SetAxis("Vertical", vertical, kInputSource);
    input.SetAxis("Horizontal", horizontal, kInputSource);
    pushing_ = vertical != 0.0f || horizontal != 0.0f;
}

void Walker::Plan(const glm::vec3& from, const glm::vec3& to) {
    ++plans_;
    engine::Navigation& nav = world_.Get<engine::Navigation>();
    corners_ = nav.FindPath(from, to);
    if (corners_.empty()) {
        // A marker off the mesh (on a table, in a wall): the nearest place the player can stand.
        glm::vec3 onMesh;
        if (nav.SamplePosition(to, kSampleRadius, onMesh)) corners_ = nav.FindPath(from, onMesh);
    }
    straight_ = corners_.empty();
    if (straight_) corners_ = {to};
    next_ = 0;
}

float Walker::TurnRate(const ScreenView& view, float yaw) {
    // What last frame's drag did to the camera: learn the degrees per unit, within reason (a
    // glide of the camera or a turn by the game moves it too).
    if (haveLastYaw_ && std::abs(lastMouse_) > 0.05f && view.cameraYaw) {
        const float measured = Wrap(yaw - lastYaw_) / lastMouse_;
        if (measured >= kSlowestTurn && measured <= kFastestTurn)
            degreesPerUnit_ = 0.7f * degreesPerUnit_ + 0.3f * measured;
    }
    return degreesPerUnit_;
}

void Walker::Walk(const ScreenView& view, const ShownMarker& marker) {
    if (!view.player) {
        Stop();
        return;
    }
    const PlayerView& player = *view.player;
    const double now = view.time;
    if (!walking_ || marker.path != target_ || glm::distance(marker.position, goal_) > kMoved) {
        if (marker.path != target_) plans_ = 0;
        target_ = marker.path;
        goal_ = marker.position;
        stalls_ = 0;
        Plan(player.position, goal_);
        checkTime_ = now;
        checkDistance_ = Across(player.position, goal_);
        walking_ = true;
    }

    while (next_ < corners_.size() && Across(player.position, corners_[next_]) < kReach)
        ++next_;
    if (next_ >= corners_.size()) {
        // Beside the marker: what happens there is the game's.
        Push(0.0f, 0.0f);
        lastMouse_ = 0.0f;
        checkTime_ = now;
        return;
    }

    if (now - checkTime_ >= kCheckEvery) {
        const float distance = Across(player.position, goal_);
        if (checkDistance_ - distance < kProgress) {
            ++stalls_;
            if (stalls_ % 2 == 0) {
                sidestepUntil_ = now + kSidestep;
                sidestepSide_ = -sidestepSide_;
            }
            Plan(player.position, goal_);
        } else {
            stalls_ = 0;
        }
        checkTime_ = now;
        checkDistance_ = distance;
    }

    const glm::vec3& corner = corners_[std::min(next_, corners_.size() - 1)];
    const float wanted = YawOf(corner - player.position);
    const bool sidestep = now < sidestepUntil_;
    if (!player.walks) {
        // A car: steer towards the corner, slower while it points away.
        const float error = Wrap(wanted - player.yaw);
        Push(std::abs(error) < 90.0f ? 1.0f : 0.4f, std::clamp(error / kSteerRange, -1.0f, 1.0f));
        return;
    }
    // On foot: turn the camera with the touch pad; the orbit camera turns the player to it
    // while the joystick is pushed.
    const float yaw = view.cameraYaw.value_or(player.yaw);
    const float rate = TurnRate(view, yaw);
    const float error = Wrap(wanted - yaw);
    const float mouse = std::clamp(error / rate, -1.0f, 1.0f);
    world_.GetInput().AddAxisDelta("Mouse X", mouse, kInputSource);
    lastMouse_ = mouse;
    lastYaw_ = yaw;
    haveLastYaw_ = true;
    if (sidestep) {
        Push(0.3f, sidestepSide_);
        return;
    }
    float forward = std::abs(error) < kAligned ? 1.0f : 0.0f;
    // Without a camera to read, the player's own heading only follows while it walks.
    if (!view.cameraYaw) forward = std::max(forward, 0.3f);
    Push(forward, 0.0f);
}

std::string Walker::Describe() const {
    if (!walking_) return "not walking";
    std::string route;
    if (straight_)
        route = "the navigation mesh has no path to it, so straight at it";
    else if (next_ >= corners_.size())
        route =
            fmt::format("arrived beside it at the end of a path of {} corners", corners_.size());
    else
        route =
            fmt::format("corner {} of {} next, at ({:.2f}, {:.2f}, {:.2f})", next_ + 1,
                        corners_.size(), corners_[next_].x, corners_[next_].y, corners_[next_].z);
    return fmt::format("walking to {} at ({:.2f}, {:.2f}, {:.2f}): {}; planned {} time{}", target_,
                       goal_.x, goal_.y, goal_.z, route, plans_, plans_ == 1 ? "" : "s");
}

}  // namespace app::autoplay
