#pragma once
// DeviceClock: the device's local date and time. It starts at the system clock and then runs on
// with the World's unscaled frame clock, so a run stepped at a fixed frame time sees the same
// passage of time on every machine, and a paused game (time scale 0) still sees it pass. Tests
// set it or move it forward (an app-open ad loaded "four hours ago").
//
// Now() may be called from any thread: on the main thread it reads the frame clock itself, on
// other threads the value taken at the start of the current frame.
//
// Lifecycle: a Service of the World (world.Get<engine::DeviceClock>()).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/core/service.hpp"

namespace engine {

class World;

class DeviceClock : public Service {
  public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    explicit DeviceClock(World& world);

    TimePoint Now() const;
    // From this moment the clock reads `now` and runs on from there.
    void Set(TimePoint now);
    void Advance(Clock::duration by);

    void OnPhase(FramePhase phase) override;

  private:
    int64_t FrameMicros() const;

    World& world_;
    std::thread::id mainThread_;
    std::atomic<int64_t> originMicros_;  // device time at frame time 0, since the epoch
    std::atomic<int64_t> frameMicros_;   // the frame clock at the start of this frame
};

}  // namespace engine
