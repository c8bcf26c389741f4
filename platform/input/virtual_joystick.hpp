#pragma once
// VirtualJoystick: the input side of the on-screen joystick and its on-screen buttons. It turns
// pointer positions on the stick into the axes "Horizontal" and "Vertical" and presses named
// buttons, all written into an Input under the joystick's own source id, so they combine with the
// keyboard and the gamepad by the Input's rules (greatest magnitude wins).
//
// The stick is a disk of `radius` screen pixels (origin bottom-left, y up) around `centre`. The
// offset of the pointer from the centre, as a fraction of the radius, is clamped to the unit disk;
// inside the dead zone it reads 0, and from the dead zone's rim to the disk's rim it rises
// linearly from 0 to 1, keeping its direction. Which pointer belongs to the stick (hit-testing)
// is the caller's business: every PointerDown given here is taken.
//
// Lifecycle: made and owned by whatever shows the joystick (later a UI component). It refers to
// an Input that must outlive it; destruction leaves the Input alone, so the owner calls
// ReleaseAll() when the joystick is hidden or goes away, and the axes return to 0.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Input;

class VirtualJoystick {
  public:
    static constexpr int kDefaultSource = 1;

    // Throws std::invalid_argument for a radius that is not a positive finite number, or a dead
    // zone outside [0, 1).
    explicit VirtualJoystick(Input& input, glm::vec2 centre = glm::vec2(0.0f),
                             float radius = 100.0f, float deadZone = 0.1f,
                             int source = kDefaultSource);

    void SetCentre(glm::vec2 centre);
    void SetRadius(float radius);
    void SetDeadZone(float deadZone);  // fraction of the radius
    glm::vec2 Centre() const { return centre_; }
    float Radius() const { return radius_; }
    float DeadZone() const { return deadZone_; }
    int Source() const { return source_; }

    // The pointer went down at / was dragged to `position`; both write the axes at once.
    // A drag without a pointer down is ignored.
    void PointerDown(glm::vec2 position);
    void PointerDrag(glm::vec2 position);
    // The stick springs back: both axes return to 0.
    void PointerUp();

    bool Held() const { return held_; }
    // The stick's value as written to the axes (x: "Horizontal", y: "Vertical").
    glm::vec2 Value() const { return value_; }
    // Where to draw the knob: the pointer's offset clamped to the disk, in screen pixels.
    glm::vec2 KnobPosition() const { return centre_ + knob_ * radius_; }

    // On-screen buttons ("Jump", "Sprint" ...) pressed through this joystick's source.
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);

    // PointerUp and release every button pressed here.
    void ReleaseAll();

  private:
    void Write(glm::vec2 position);

    Input* input_;
    glm::vec2 centre_;
    float radius_;
    float deadZone_;
    int source_;
    bool held_ = false;
    glm::vec2 knob_{0.0f};   // clamped offset, unit disk
    glm::vec2 value_{0.0f};  // after the dead zone
    std::vector<std::string> pressed_;
};

}  // namespace engine
