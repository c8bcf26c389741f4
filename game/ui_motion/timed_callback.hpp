#pragma once
// TimedCallback: a one-shot action of a Timer, due at `time` seconds after the timer started.
// The timer offers it the elapsed time on every tick; it fires on the first offer at or past its
// time and never again.
//
// Lifecycle: a plain object shared (std::shared_ptr) between the timer that examines it and
// whoever added it; no scene object owns it.
#include <functional>

namespace game {

class TimedCallback {
  public:
    TimedCallback(float time, std::function<void()> action)
        : time(time), action(std::move(action)) {}

    // Fires the action when `currentTime` has reached `time` and it has not fired yet. It counts
    // as fired even when the action throws (the exception goes on to the caller).
    void TryInvoke(float currentTime);
    bool IsFired() const { return isFired; }

    float time;                    // seconds since the timer started
    std::function<void()> action;  // may be empty

  private:
    bool isFired = false;
};

}  // namespace game
