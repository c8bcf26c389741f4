#include "platform/time/scheduler.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

namespace {
// Waits shorter than this resume on the next frame, and a due time within it counts as reached,
// so that waits that add up to a frame boundary do not slip a frame through rounding.
constexpr double kEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}

Scheduler::~Scheduler() {
    for (uint32_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].alive) Finish(i);
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid()) return {};
    uint32_t slot;
    if (freeHead_ != UINT32_MAX) {
        slot = freeHead_;
        freeHead_ = tasks_[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(tasks_.size());
        tasks_.emplace_back();
    }
    Task& t = tasks_[slot];
    t.root = t.leaf = routine.Release();
    t.owner = owner;
    t.alive = true;
    t.done = false;
    t.stopRequested = false;
    t.kind = WaitKind::None;
    t.root.promise().scheduler = this;
    t.root.promise().task = slot;
    ++running_;
    if (owner) owner->routines_.push_back(slot);
    const RoutineHandle handle{slot, t.generation};
    Resume(slot);
    return handle;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    if (!h || h.slot >= tasks_.size()) return false;
    const Task& t = tasks_[h.slot];
    return t.alive && !t.done && !t.stopRequested && t.generation == h.generation;
}

void Scheduler::Stop(RoutineHandle h) {
    if (!h || h.slot >= tasks_.size()) return;
    Task& t = tasks_[h.slot];
    if (!t.alive || t.generation != h.generation) return;
    if (t.resuming > 0) {
        t.stopRequested = true;  // finished when its current step returns
        return;
    }
    Finish(h.slot);
}

void Scheduler::StopAllOf(Component& owner) {
    const std::vector<uint32_t> slots = owner.routines_;
    for (uint32_t slot : slots)
        Stop({slot, tasks_[slot].generation});
}

void Scheduler::Finish(uint32_t slot) {
    Task& t = tasks_[slot];
    if (!t.alive) return;
    t.alive = false;
    t.kind = WaitKind::None;
    if (t.owner) std::erase(t.owner->routines_, slot);
    Routine::Handle root = std::exchange(t.root, {});
    t.leaf = {};
    if (t.done && root.promise().exception) ReportException(t, root.promise().exception);
    t.owner = nullptr;
    if (++t.generation == 0) t.generation = 1;
    // Destroying the frame runs the destructors of its locals, which may stop or start routines.
    root.destroy();
    Task& again = tasks_[slot];
    again.nextFree = freeHead_;
    freeHead_ = slot;
    --running_;
}

void Scheduler::ReportException(const Task& t, std::exception_ptr e) {
    std::string where = t.owner ? t.owner->Object().Path() + " " + t.owner->TypeName() : "engine";
    try {
        std::rethrow_exception(e);
    } catch (const MissingReference& m) {
        log_.Error("MissingReference in routine of {}: {}", where, m.what());
    } catch (const std::exception& x) {
        log_.Error("exception in routine of {}: {}", where, x.what());
    } catch (...) {
        log_.Error("unknown exception in routine of {}", where);
    }
}

void Scheduler::Resume(uint32_t slot) {
    Task& t = tasks_[slot];
    t.kind = WaitKind::None;
    ++t.resuming;
    t.leaf.resume();
    Task& after = tasks_[slot];
    --after.resuming;
    if (after.alive && after.resuming == 0 && (after.done || after.stopRequested)) Finish(slot);
}

void Scheduler::SetLeaf(uint32_t task, std::coroutine_handle<Routine::promise_type> leaf) {
    tasks_[task].leaf = leaf;
}

void Scheduler::OnRootDone(uint32_t task) {
    tasks_[task].done = true;
}

uint64_t Scheduler::Stamp(uint32_t task, WaitKind kind) {
    Task& t = tasks_[task];
    t.kind = kind;
    t.waitStamp = nextStamp_++;
    return t.waitStamp;
}

bool Scheduler::Current(uint32_t task, uint64_t stamp) const {
    const Task& t = tasks_[task];
    return t.alive && !t.stopRequested && t.waitStamp == stamp && t.kind != WaitKind::None;
}

void Scheduler::WaitTimed(uint32_t task, double seconds, bool realtime) {
    if (seconds <= kEpsilon) {
        WaitNextFrame(task);
        return;
    }
    const uint64_t stamp = Stamp(task, realtime ? WaitKind::Realtime : WaitKind::Timed);
    TimedQueue& queue = realtime ? realtime_ : timed_;
    const double due = (realtime ? time_.unscaledTime : time_.time) + seconds;
    queue.entries.push_back({due, stamp, task});
    queue.nextDue = std::min(queue.nextDue, due);
}

void Scheduler::WaitNextFrame(uint32_t task) {
    nextFrame_.push_back({task, Stamp(task, WaitKind::NextFrame), time_.frameCount});
}

void Scheduler::WaitEndOfFrame(uint32_t task) {
    endOfFrame_.push_back({task, Stamp(task, WaitKind::EndOfFrame), time_.frameCount});
}

void Scheduler::WaitPoll(uint32_t task, bool (*poll)(void*), void* data) {
    Task& t = tasks_[task];
    t.poll = poll;
    t.pollData = data;
    polls_.push_back({task, Stamp(task, WaitKind::Poll), time_.frameCount});
}

void Scheduler::RunQueue(TimedQueue& queue, double now) {
    if (queue.nextDue > now + kEpsilon) return;
    // Routines resumed here append their next waits to `entries` while we walk the old ones.
    queue.scratch.clear();
    std::swap(queue.entries, queue.scratch);
    queue.nextDue = 1e300;
    for (const Entry& e : queue.scratch) {
        if (!Current(e.task, e.stamp)) continue;  // stopped, or waiting on something else now
        if (e.due <= now + kEpsilon) {
            Resume(e.task);
        } else {
            queue.entries.push_back(e);
            queue.nextDue = std::min(queue.nextDue, e.due);
        }
    }
}

void Scheduler::RunList(std::vector<ListEntry>& list, std::vector<ListEntry>& scratch) {
    // Entries added during this frame (before this phase) wait for the next one.
    scratch.clear();
    std::swap(list, scratch);
    for (const ListEntry& e : scratch) {
        if (!Current(e.task, e.stamp)) continue;
        if (e.frame >= time_.frameCount) {
            list.push_back(e);
            continue;
        }
        Resume(e.task);
    }
    scratch.clear();
}

void Scheduler::RunDue() {
    RunQueue(timed_, time_.time);
    RunQueue(realtime_, time_.unscaledTime);
    RunList(nextFrame_, scratch_);
    // Polled waits: checked once per frame, from the frame after they began.
    std::vector<ListEntry> polls;
    std::swap(polls, polls_);
    for (const ListEntry& e : polls) {
        if (!Current(e.task, e.stamp)) continue;
        // Copied out: the condition may start routines, which can move the task table.
        const auto poll = tasks_[e.task].poll;
        void* const data = tasks_[e.task].pollData;
        bool ready = false;
        if (e.frame < time_.frameCount) {
            try {
                ready = poll(data);
            } catch (const std::exception& x) {
                log_.Error("exception in wait condition: {}", x.what());
                Stop({e.task, tasks_[e.task].generation});
                continue;
            }
        }
        if (ready)
            Resume(e.task);
        else
            polls_.push_back(e);
    }
}

void Scheduler::RunEndOfFrame() {
    scratch_.clear();
    std::swap(endOfFrame_, scratch_);
    std::vector<ListEntry> due;
    std::swap(due, scratch_);
    for (const ListEntry& e : due)
        if (Current(e.task, e.stamp)) Resume(e.task);
}

// --- delayed calls ------------------------------------------------------------------------------

void Scheduler::Invoke(Component* owner, std::string name, double delay, double repeat,
                       std::function<void()> fn) {
    calls_.push_back({owner, std::move(name), time_.time + std::max(0.0, delay),
                      std::max(0.0, repeat), callOrder_++, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == owner && (name.empty() || c.name == name)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == owner && (name.empty() || c.name == name);
    });
}

void Scheduler::DropInvokesOf(const Component* owner) {
    CancelInvoke(owner, {});
}

void Scheduler::RunDelayedCalls() {
    const double now = time_.time;
    std::vector<std::pair<double, size_t>> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now + kEpsilon)
            due.push_back({calls_[i].due, i});
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [&](auto& a, auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : calls_[a.second].order < calls_[b.second].order;
    });
    for (auto& [when, index] : due) {
        if (calls_[index].cancelled) continue;  // cancelled by an earlier call this frame
        std::function<void()> fn;
        if (calls_[index].repeat > 0) {
            fn = calls_[index].fn;
            calls_[index].due += calls_[index].repeat;
        } else {
            fn = std::move(calls_[index].fn);
            calls_[index].cancelled = true;
        }
        Component* owner = calls_[index].owner;
        const std::string name = calls_[index].name;
        try {
            fn();
        } catch (const std::exception& x) {
            log_.Error("exception in delayed call '{}' of {}: {}", name,
                       owner ? owner->Object().Path() + " " + owner->TypeName() : "engine",
                       x.what());
        }
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

}  // namespace engine
