/*
 * Queues actions from several threads and runs them in order in the Dispatch phase, each inside
 * the World's Containment.
 */
#include "platform/sdk/main_thread_dispatcher.hpp"

#include "platform/core/world.hpp"

namespace engine {

MainThreadDispatcher::MainThreadDispatcher(World& world) : world_(world) {}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

void MainThreadDispatcher::EnqueueLog(LogLevel level, std::string text) {
    Enqueue([this, level, text = std::move(text)] { world_.GetLog().Write(level, text); });
}

size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadDispatcher::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue keeps the lock short and lets an action call Enqueue; what it
        // adds waits for the next RunPending, so a self-repeating action cannot hold up the frame.
        batch.swap(queue_);
    }
    Containment& containment = world_.GetContainment();
    for (auto& action : batch)
        containment.Run("main-thread action", action);
}

void MainThreadDispatcher::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Dispatch) RunPending();
}

}  // namespace engine
