/*
 * Runs one countdown on frame time and reports it through two events. StartTimer sets the length,
 * which ResetTimer reuses to begin again, while StopTimer freezes the time left.
 */
#include "game/economy/timer_manager.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(TimerManager);

void TimerManager::OnCreate() {
    if (Instance && Instance != this && !Instance->IsDestroying()) {
        GetWorld().Destroy(Object());
        return;
    }
    Instance = this;
}

void TimerManager::OnDestroy() {
    // A duplicate destroyed in OnCreate must not clear the first one's registration.
    if (Instance == this) Instance = nullptr;
}

void TimerManager::StartTimer(float duration) {
    timerDuration = duration;
    currentTime = duration;
    isTimerRunning = true;
}

void TimerManager::StopTimer() {
    isTimerRunning = false;
}

void TimerManager::ResetTimer() {
    isTimerRunning = true;
    currentTime = timerDuration;
}

void TimerManager::Update() {
    if (!isTimerRunning) return;
    currentTime -= GetTime().deltaTime;
    // Raised before the clamp, so handlers can get a negative time: 0.01 left less a 0.03 s frame
    // gives -0.02.
    OnTimerUpdated.Invoke(currentTime);
    if (currentTime <= 0.0f) {
        currentTime = 0.0f;
        // Cleared before the event, so a handler that calls StartTimer keeps its new countdown
        // running.
        isTimerRunning = false;
        OnTimerEnded.Invoke();
    }
}

}  // namespace game
