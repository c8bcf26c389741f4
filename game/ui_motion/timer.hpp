#pragma once
// Timer: runs for `totalTime` seconds, hands the elapsed time to its update actions on every
// tick, fires its timed callbacks when they are due and runs its finish action once at the end.
// A timer may be tied to an owner scene object; it then ends silently (nothing more runs) once
// that object is destroyed or being destroyed. Timers tick in game time (the time scale applies;
// at 0 they stand still) unless SetUseUnscaledTime(true) makes them tick in real time.
//
// Lifecycle: a plain object shared (std::shared_ptr) between its creator and the TimerScheduler,
// which ticks it every frame from TimerScheduler::Add until it finishes (time up, Stop, or owner
// gone) and then drops it.
#include <functional>
#include <memory>
#include <vector>

#include "game/ui_motion/timed_callback.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class Timer {
  public:
    Timer() = default;
    Timer(float time, std::function<void()> onFinishAction)
        : onFinishAction(std::move(onFinishAction)), totalTime(time) {}

    // Ties the timer to `owner`. A null owner is refused with the error "Setting a null owner is
    // not allowed." and changes nothing. Returns the timer for chaining.
    Timer& SetOwner(engine::SceneObject* owner);
    Timer& AddOnUpdateAction(std::function<void(float)> onUpdateAction);
    // Real time instead of game time (for panels that must run while the game is paused).
    Timer& SetUseUnscaledTime(bool unscaled) {
        _useUnscaledTime = unscaled;
        return *this;
    }
    std::shared_ptr<TimedCallback> AddCallback(std::shared_ptr<TimedCallback> callback);
    std::shared_ptr<TimedCallback> AddCallback(TimedCallback callback) {
        return AddCallback(std::make_shared<TimedCallback>(std::move(callback)));
    }

    bool IsFinished() const { return isFinished; }
    bool UsesUnscaledTime() const { return _useUnscaledTime; }
    float PassedTime() const { return passedTime; }
    float TotalTime() const { return totalTime; }
    // Ends the timer; the scheduler drops it without running anything more.
    void Stop() { isFinished = true; }

    // One step of `deltaTime` seconds: the elapsed time grows, the update actions run with it,
    // due callbacks fire, and at the end the finish action runs (an exception from it is caught
    // and its message written to standard output) and the timer finishes. An exception from an
    // update action or a callback ends the tick and goes on to the caller. Ticking a finished
    // timer only logs a warning.
    void Tick(float deltaTime);

  private:
    bool OwnerGone() const;

    std::function<void()> onFinishAction;
    std::vector<std::function<void(float)>> onUpdateActions;
    std::vector<std::shared_ptr<TimedCallback>> timedCallbacks;
    float totalTime = 0.0f;
    float passedTime = 0.0f;
    bool isFinished = false;
    bool ownerIsSet = false;
    bool _useUnscaledTime = false;
    engine::Ref<engine::SceneObject> owner;
};

}  // namespace game
