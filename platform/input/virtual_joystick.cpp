/*
 * Converts pointer positions into two axis values and tracks the buttons held, passing both to the
 * Input under one source id. PointerDown and PointerDrag both go through Write, which updates the
 * knob and the value together, so what is drawn and what is reported come from the same position.
 * Changing the centre, radius or dead zone leaves the axes as they are until the next pointer
 * event.
 */
#include "platform/input/virtual_joystick.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/input/input.hpp"

namespace engine {

namespace {
constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";

void CheckRadius(float radius) {
    if (!(std::isfinite(radius) && radius > 0.0f))
        throw std::invalid_argument(
            fmt::format("VirtualJoystick: radius {} is not a positive number of pixels", radius));
}
void CheckDeadZone(float deadZone) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(deadZone >= 0.0f && deadZone < 1.0f))
        throw std::invalid_argument(
            fmt::format("VirtualJoystick: dead zone {} is outside [0, 1)", deadZone));
}
}  // namespace

VirtualJoystick::VirtualJoystick(Input& input, glm::vec2 centre, float radius, float deadZone,
                                 int source)
    : input_(&input), centre_(centre), radius_(radius), deadZone_(deadZone), source_(source) {
    CheckRadius(radius);
    CheckDeadZone(deadZone);
}

void VirtualJoystick::SetCentre(glm::vec2 centre) {
    centre_ = centre;
}

void VirtualJoystick::SetRadius(float radius) {
    CheckRadius(radius);
    radius_ = radius;
}

void VirtualJoystick::SetDeadZone(float deadZone) {
    CheckDeadZone(deadZone);
    deadZone_ = deadZone;
}

void VirtualJoystick::PointerDown(glm::vec2 position) {
    held_ = true;
    Write(position);
}

void VirtualJoystick::PointerDrag(glm::vec2 position) {
    if (held_) Write(position);
}

void VirtualJoystick::PointerUp() {
    held_ = false;
    knob_ = value_ = glm::vec2(0.0f);
    input_->SetAxis(kHorizontal, 0.0f, source_);
    input_->SetAxis(kVertical, 0.0f, source_);
}

void VirtualJoystick::Write(glm::vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        throw std::invalid_argument(fmt::format(
            "VirtualJoystick: pointer position ({}, {}) is not finite", position.x, position.y));
    glm::vec2 offset = (position - centre_) / radius_;
    float length = glm::length(offset);
    // Beyond the rim only the direction counts: an offset of (3, 4) has length 5 and becomes (0.6,
    // 0.8).
    if (length > 1.0f) {
        offset /= length;
        length = 1.0f;
    }
    knob_ = offset;
    // Rescaled so the value starts from 0 at the dead zone's rim instead of jumping. With radius
    // 100 and dead zone 0.1, a pointer 55 pixels to the right gives (0.55 - 0.1) / 0.9 = 0.5. The
    // `<=` also catches length 0 with a dead zone of 0, which would otherwise divide by zero.
    value_ = length <= deadZone_ ? glm::vec2(0.0f)
                                 : offset / length * ((length - deadZone_) / (1.0f - deadZone_));
    input_->SetAxis(kHorizontal, value_.x, source_);
    input_->SetAxis(kVertical, value_.y, source_);
}

void VirtualJoystick::PressButton(std::string_view name) {
    input_->SetButton(name, true, source_);
    // Each name is kept once however often it is pressed, so one ReleaseButton forgets it.
    if (std::find(pressed_.begin(), pressed_.end(), name) == pressed_.end())
        pressed_.emplace_back(name);
}

void VirtualJoystick::ReleaseButton(std::string_view name) {
    input_->SetButton(name, false, source_);
    std::erase(pressed_, name);
}

void VirtualJoystick::ReleaseAll() {
    PointerUp();
    for (const std::string& name : pressed_)
        input_->SetButton(name, false, source_);
    pressed_.clear();
}

}  // namespace engine
