#pragma once
// Walker: takes the player to a marker as a player with a joystick and a touch pad would. It asks
// the navigation mesh for a path from where the player stands to the marker and follows its
// corners: a walking player (one with a character collider) is turned by dragging the touch pad
// ("Mouse X" turns the orbit camera, which turns the player while it walks) and pushed forward
// with "Vertical"; a driven one (the car) is steered with "Horizontal" and driven with
// "Vertical". It learns how far one unit of "Mouse X" turns the camera from what the camera did
// the frame before, so it needs no game setting. When the player stops getting closer it plans
// again, and after two plans without progress it sidesteps once before the next.
//
// Lifecycle: owned by the bot; it feeds the World's Input under its own source id, and Stop()
// (also called by the destructor) lets go of every axis it holds.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/autoplay_screen.hpp"

namespace engine {
class World;
}

namespace app::autoplay {

class Walker {
  public:
    static constexpr int kInputSource = 11;

    explicit Walker(engine::World& world) : world_(world) {}
    ~Walker();
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    // One frame towards `marker`, from what `view` shows. The input shows from the next frame.
    void Walk(const ScreenView& view, const ShownMarker& marker);
    // Lets go of the axes and forgets the path.
    void Stop();

    bool Walking() const { return walking_; }
    // What it is doing, for a stuck report: the marker, the path and how often it planned.
    std::string Describe() const;

  private:
    void Plan(const glm::vec3& from, const glm::vec3& to);
    void Push(float vertical, float horizontal);
    float TurnRate(const ScreenView& view, float yaw);

    engine::World& world_;
    bool walking_ = false;
    std::string target_;  // path of the marker walked to
    glm::vec3 goal_{0.0f};
    std::vector<glm::vec3> corners_;
    size_t next_ = 0;
    int plans_ = 0;
    bool straight_ = false;  // no path on the mesh: straight at the marker
    // Progress checks.
    double checkTime_ = 0.0;
    float checkDistance_ = 0.0f;
    int stalls_ = 0;
    double sidestepUntil_ = -1.0;
    float sidestepSide_ = 1.0f;
    // The touch pad's effect on the camera, learnt as it goes.
    float degreesPerUnit_ = 5.0f;
    float lastMouse_ = 0.0f;
    float lastYaw_ = 0.0f;
    bool haveLastYaw_ = false;
    bool pushing_ = false;
};

}  // namespace app::autoplay
