#pragma once
// CameraWatch: how often the camera of walking play loses the player, measured by the autoplay
// bot while it plays. It only reports: it never changes what the bot does or sees.
//
// Which frames count: those in which the active camera (the one that renders) follows an
// object, as the engine Camera tells (Camera::Following: the orbit camera says so every frame
// it places the camera, during its hand-over glide too). Frames of a scripted shot, a cutscene,
// the success shot or the driving camera follow nothing and are left out. The followed object
// is the player.
//
// A counted frame is blocked when
//   - a corner of the camera's near plane lies inside a collider (the view shows the inside of
//     something), or
//   - the line from the camera to the player's head hits a collider (something stands between
//     them).
// Triggers are invisible and never count. The player and what she holds (her object and its
// children) are left out of both tests: the orbit camera fades her out before it could show
// her inside. Her head is the centre of the top of her character capsule (the top of her
// object's shapes without one).
//
// It reads the engine's camera, transform, collider and renderer state only, never a game
// component.
//
// Lifecycle: a small object over a World that must outlive it.
#include <cstdint>

namespace engine {
class World;
}

namespace app::autoplay {

struct CameraShare {
    uint64_t frames = 0;   // frames in which the camera followed the player
    uint64_t blocked = 0;  // of those, frames in which the camera was blocked
    // Blocked frames in percent of the counted ones (0 without any).
    double Percent() const {
        return frames ? 100.0 * static_cast<double>(blocked) / static_cast<double>(frames) : 0.0;
    }
};

// One frame's finding.
enum class CameraFrame { NotFollowing, Clear, Blocked };

class CameraWatch {
  public:
    explicit CameraWatch(engine::World& world) : world_(world) {}

    // Looks at the frame just stepped and counts it.
    CameraFrame Measure();
    // What was counted since the last Take (or the start), and starts counting afresh.
    CameraShare Take();
    const CameraShare& Counted() const { return share_; }

  private:
    engine::World& world_;
    CameraShare share_;
};

}  // namespace app::autoplay
