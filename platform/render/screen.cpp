/*
 * Checks the screen's size and sleep time-out before storing them, so a refused value leaves the
 * old one in place.
 */
#include "platform/render/screen.hpp"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

void Screen::SetSize(glm::vec2 pixels) {
    // NaN needs the finite test, because NaN < 1 is false.
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 1.0f || pixels.y < 1.0f)
        throw std::invalid_argument(fmt::format(
            "Screen::SetSize: {} x {} is not a screen size (need at least 1 x 1 pixels)", pixels.x,
            pixels.y));
    size_ = pixels;
}

void Screen::SetSleepTimeout(int seconds) {
    // The two named constants are negative, so they are exempted by name; 0 is refused.
    if (seconds <= 0 && seconds != kNeverSleep && seconds != kSystemSetting)
        throw std::invalid_argument(fmt::format(
            "Screen::SetSleepTimeout: {} is not a time-out (seconds above 0, kNeverSleep or "
            "kSystemSetting)",
            seconds));
    sleepTimeout_ = seconds;
}

}  // namespace engine
