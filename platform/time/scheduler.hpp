#pragma once
// Scheduler: runs the routines and delayed calls of one World. Owned by the World.
// Routines wait in one of: a game-time list, a real-time list, the next-frame list, the
// end-of-frame list or the poll list. Entries are stamped, so stopping a routine simply makes its
// entries stale; a routine resumed by the scheduler may stop or start any other routine.
// Every routine step, wait condition and delayed call runs inside the World's Containment.
//
// Delayed calls run in the delayed-call phase of the frame, in order of their due time. A call
// runs at the earliest in the frame after the one that made it, so a delay of zero means the next
// frame, as it does for a routine's Wait(0). A repeating call runs at most once per frame: one
// whose period is shorter than a frame runs once in every frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "platform/time/routine.hpp"
#include "platform/time/time.hpp"

namespace engine {

class Component;
class Containment;

class Scheduler {
  public:
    Scheduler(const Time& time, Containment& containment);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `routine` at once up to its first wait. `owner` may be null for engine routines.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return running_; }

    // Frame phases.
    void RunDue();         // game-time and real-time waits due, next-frame and polled routines
    void RunEndOfFrame();  // routines waiting for the end of the frame
    void RunDelayedCalls();

    // Delayed calls by name (game time).
    void Invoke(Component* owner, std::string name, double delay, double repeat,
                std::function<void()> fn);
    void CancelInvoke(Component* owner, std::string_view name);  // empty name: all
    bool IsInvoking(const Component* owner, std::string_view name) const;
    void DropInvokesOf(Component* owner);

    // Called by the awaitables.
    void WaitTimed(uint32_t task, double seconds, bool realtime);
    void WaitNextFrame(uint32_t task);
    void WaitEndOfFrame(uint32_t task);
    void WaitPoll(uint32_t task, bool (*poll)(void*), void* data);
    void SetLeaf(uint32_t task, std::coroutine_handle<Routine::promise_type> leaf);
    void OnRootDone(uint32_t task);

  private:
    enum class WaitKind : uint8_t { None, Timed, Realtime, NextFrame, EndOfFrame, Poll };

    struct Task {
        Routine::Handle root;
        Routine::Handle leaf;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint64_t waitStamp = 0;
        WaitKind kind = WaitKind::None;
        bool alive = false;
        bool done = false;
        int resuming = 0;
        bool stopRequested = false;
        bool (*poll)(void*) = nullptr;
        void* pollData = nullptr;
        uint32_t nextFree = UINT32_MAX;
    };

    struct Entry {
        double due;
        uint64_t stamp;
        uint32_t task;
    };
    // Timed waits in the order they began; a frame scans them once, like a hand-written timer
    // list, and skips the scan while nothing can be due.
    struct TimedQueue {
        std::vector<Entry> entries, scratch;
        double nextDue = 1e300;
    };
    struct ListEntry {
        uint32_t task;
        uint64_t stamp;
        int frame;  // the frame in which the wait began
    };

    struct DelayedCall {
        Component* owner;
        std::string name;
        double due;
        double repeat;  // 0: once
        uint64_t order;
        int frame;  // the frame that made it; it runs in a later one
        std::function<void()> fn;
        bool cancelled = false;
    };

    uint64_t Stamp(uint32_t task, WaitKind kind);
    bool Current(uint32_t task, uint64_t stamp) const;
    void Resume(uint32_t task);
    void Finish(uint32_t task);
    void RunQueue(TimedQueue& queue, double now);
    void RunList(std::vector<ListEntry>& list, std::vector<ListEntry>& scratch);
    void ReportException(const Task& t, std::exception_ptr e);
    void Cancel(DelayedCall& call);

    const Time& time_;
    Containment& containment_;
    std::vector<Task> tasks_;  // by slot; may move when a routine starts, so index, don't hold
    uint32_t freeHead_ = UINT32_MAX;
    size_t running_ = 0;
    uint64_t nextStamp_ = 1;
    TimedQueue timed_;
    TimedQueue realtime_;
    std::vector<ListEntry> nextFrame_, endOfFrame_, polls_, scratch_, pollScratch_, endScratch_;
    // Calls stay where they are while one runs (it may schedule more); ended ones are dropped at
    // the end of the delayed-call phase.
    std::vector<std::unique_ptr<DelayedCall>> calls_;
    std::vector<DelayedCall*> dueCalls_;
    bool callsEnded_ = false;
    uint64_t callOrder_ = 0;
};

}  // namespace engine
