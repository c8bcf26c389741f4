/*
 * Computes the device time as an origin plus the frame clock, both in microseconds. Set and
 * Advance move only the origin, and the Dispatch phase stores the frame clock for readers on other
 * threads.
 */
#include "platform/sdk/device_clock.hpp"

#include "platform/core/world.hpp"

namespace engine {

namespace {
int64_t ToMicros(DeviceClock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}
}  // namespace

DeviceClock::DeviceClock(World& world)
    : world_(world),
      mainThread_(std::this_thread::get_id()),
      originMicros_(0),
      frameMicros_(static_cast<int64_t>(world.GetTime().unscaledTime * 1e6)) {
    // Takes off the frame time already elapsed, so that Now() starts at the system clock: created
    // at 5 s of frame time, the origin lies 5,000,000 below it and FrameMicros adds that back.
    originMicros_ = ToMicros(Clock::now()) - frameMicros_.load();
}

int64_t DeviceClock::FrameMicros() const {
    if (std::this_thread::get_id() == mainThread_)
        return static_cast<int64_t>(world_.GetTime().unscaledTime * 1e6);
    return frameMicros_.load();
}

DeviceClock::TimePoint DeviceClock::Now() const {
    const auto micros = std::chrono::microseconds(originMicros_.load() + FrameMicros());
    return TimePoint(std::chrono::duration_cast<Clock::duration>(micros));
}

void DeviceClock::Set(TimePoint now) {
    originMicros_ = ToMicros(now) - FrameMicros();
}

void DeviceClock::Advance(Clock::duration by) {
    originMicros_ += std::chrono::duration_cast<std::chrono::microseconds>(by).count();
}

void DeviceClock::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Dispatch)
        frameMicros_ = static_cast<int64_t>(world_.GetTime().unscaledTime * 1e6);
}

}  // namespace engine
