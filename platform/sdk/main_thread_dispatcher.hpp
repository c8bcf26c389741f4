#pragma once
// MainThreadDispatcher: hands work from the SDKs' threads to the game's main thread. Any thread
// may enqueue an action (or a log line, since the engine log belongs to the main thread); the
// World runs them on the main thread at the start of the next frame, in its Dispatch phase, in
// the order they were enqueued. An action enqueued while the queue is running waits for the next
// frame. Actions run inside the World's Containment: one that throws (anything) is logged with
// its place and the rest still run.
//
// Lifecycle: a Service of the World (world.Get<engine::MainThreadDispatcher>()). Services that
// enqueue from their own threads make it first, so it outlives them; actions still queued when
// the World ends are dropped.
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/service.hpp"

namespace engine {

class World;

class MainThreadDispatcher : public Service {
  public:
    explicit MainThreadDispatcher(World& world);

    // From any thread.
    void Enqueue(std::function<void()> action);
    void EnqueueLog(LogLevel level, std::string text);
    size_t Pending() const;

    // Runs the actions queued so far (the World calls this at the start of each frame).
    void RunPending();

    void OnPhase(FramePhase phase) override;

  private:
    World& world_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace engine
