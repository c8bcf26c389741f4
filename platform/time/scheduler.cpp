/*
 * Drives coroutines through a table of tasks, one slot per started routine, and keeps a separate
 * list of delayed calls. A step begins in Resume, which runs the task's innermost coroutine until
 * it parks itself in a wait list or ends; the frame phases later walk those lists and resume what
 * is due. Stamps tell live list entries from stale ones, and generations tell a reused slot from
 * the routine a handle named. Routine steps, wait conditions and frame destructors can grow the
 * task table, so a slot is looked up again after them.
 */
#include "platform/time/scheduler.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/containment.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

namespace {
// Waits shorter than this resume on the next frame, and a due time within it counts as reached,
// so that waits that add up to a frame boundary do not slip a frame through rounding.
constexpr double kEpsilon = 1e-6;
}  // namespace

namespace {
std::string OwnerText(const Component* owner) {
    return owner ? owner->Object().Path() + " " + owner->TypeName() : std::string("engine");
}
}  // namespace

Scheduler::Scheduler(const Time& time, Containment& containment)
    : time_(time), containment_(containment) {}

Scheduler::~Scheduler() {
    // The size is read again on each pass because a destructor run by Finish may start a routine
    // in a new slot.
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
    // Made before the first step: the routine may end in it, and Finish then moves the generation
    // on, so this handle reports "not running".
    const RoutineHandle handle{slot, t.generation};
    Containment::Scope running(containment_);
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
    // A coroutine must be suspended to be destroyed, so a routine that stops itself is only marked
    // here.
    if (t.resuming > 0) {
        t.stopRequested = true;  // finished when its current step returns
        return;
    }
    Finish(h.slot);
}

void Scheduler::StopAllOf(Component& owner) {
    if (owner.routines_.empty()) return;
    // A copy, because Finish erases from owner.routines_ while the loop runs.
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
    // Read before destroy(), since the exception lives in the frame, and before the owner is
    // cleared, since the report names it.
    if (t.done && root.promise().exception) ReportException(t, root.promise().exception);
    t.owner = nullptr;
    // Makes old handles stale. Zero is skipped because it marks an empty RoutineHandle.
    if (++t.generation == 0) t.generation = 1;
    // Destroying the frame runs the destructors of its locals, which may stop or start routines.
    {
        Containment::Scope running(containment_);
        root.destroy();
    }
    Task& again = tasks_[slot];
    // The slot becomes free only after the destructors have run, so a routine they start takes
    // another slot.
    again.nextFree = freeHead_;
    freeHead_ = slot;
    --running_;
}

void Scheduler::ReportException(const Task& t, std::exception_ptr e) {
    containment_.Report("routine of " + OwnerText(t.owner), e);
}

void Scheduler::Resume(uint32_t slot) {
    Task& t = tasks_[slot];
    t.kind = WaitKind::None;
    ++t.resuming;
    // A routine keeps what it throws in its frame (reported when the routine ends), so a step
    // needs no catch. Every caller holds a Containment::Scope, so nothing is released under it.
    t.leaf.resume();
    // `t` may dangle by now: the step may have started a routine and moved the table.
    Task& after = tasks_[slot];
    --after.resuming;
    // The outermost step on this task has returned, so a frame that ended or was told to stop can
    // be destroyed.
    if (after.alive && after.resuming == 0 && (after.done || after.stopRequested)) Finish(slot);
}

void Scheduler::SetLeaf(uint32_t task, std::coroutine_handle<Routine::promise_type> leaf) {
    // Resume goes straight to this innermost coroutine; the root is kept for ownership and for the
    // final exception.
    tasks_[task].leaf = leaf;
}

void Scheduler::OnRootDone(uint32_t task) {
    // Only a mark, because this runs inside the root's last step; Resume destroys the frame once
    // that step returns.
    tasks_[task].done = true;
}

uint64_t Scheduler::Stamp(uint32_t task, WaitKind kind) {
    Task& t = tasks_[task];
    t.kind = kind;
    // Stamps are unique over all tasks, so an entry left by an earlier wait cannot match, even
    // after its slot went to another routine.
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
    // Wait(0.5) begun at game time 2.0 is due at 2.5.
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
    // Rebuilt during the walk from the entries that stay and from the new waits of resumed
    // routines; stale entries no longer count towards it.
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
        // A wait begun in frame 10 is put back while the count is 10 and resumes in frame 11.
        if (e.frame >= time_.frameCount) {
            list.push_back(e);
            continue;
        }
        Resume(e.task);
    }
    scratch.clear();
}

void Scheduler::RunDue() {
    Containment::Scope running(containment_);
    RunQueue(timed_, time_.time);
    RunQueue(realtime_, time_.unscaledTime);
    RunList(nextFrame_, scratch_);
    // Polled waits: checked once per frame, from the frame after they began.
    pollScratch_.clear();
    std::swap(polls_, pollScratch_);
    for (const ListEntry& e : pollScratch_) {
        if (!Current(e.task, e.stamp)) continue;
        // Copied out: the condition may start routines, which can move the task table.
        const auto poll = tasks_[e.task].poll;
        void* const data = tasks_[e.task].pollData;
        bool ready = false;
        if (e.frame < time_.frameCount) {
            const Component* owner = tasks_[e.task].owner;
            const bool ok = containment_.Catch(
                [&] { return "wait condition of routine of " + OwnerText(owner); },
                [&] { ready = poll(data); });
            if (!ok) {  // a condition that throws ends its routine
                Stop({e.task, tasks_[e.task].generation});
                continue;
            }
        }
        // A wait begun in this frame was not polled, so `ready` is still false and its entry is
        // kept for the next frame.
        if (ready)
            Resume(e.task);
        else
            polls_.push_back(e);
    }
    pollScratch_.clear();
}

void Scheduler::RunEndOfFrame() {
    Containment::Scope running(containment_);
    endScratch_.clear();
    // There is no frame check, unlike in RunList: a wait begun earlier in this frame ends in this
    // frame. One begun by a routine resumed below lands in the emptied list and waits for the next
    // call.
    std::swap(endOfFrame_, endScratch_);
    for (const ListEntry& e : endScratch_)
        if (Current(e.task, e.stamp)) Resume(e.task);
    endScratch_.clear();
}

// --- delayed calls ------------------------------------------------------------------------------

void Scheduler::Invoke(Component* owner, std::string name, double delay, double repeat,
                       std::function<void()> fn) {
    // Each call has its own allocation, so the pointers in dueCalls_ stay good when a running call
    // adds more and calls_ grows. A negative repeat becomes zero, which means once.
    calls_.push_back(std::make_unique<DelayedCall>(
        DelayedCall{owner, std::move(name), time_.time + std::max(0.0, delay),
                    std::max(0.0, repeat), callOrder_++, time_.frameCount, std::move(fn)}));
    if (owner) ++owner->invokes_;
}

void Scheduler::Cancel(DelayedCall& call) {
    if (call.cancelled) return;
    call.cancelled = true;
    // The call is only flagged here and freed at the end of RunDelayedCalls, so a function may
    // cancel its own call while it runs.
    callsEnded_ = true;
    if (call.owner) --call.owner->invokes_;
}

void Scheduler::CancelInvoke(Component* owner, std::string_view name) {
    // invokes_ counts the owner's calls that are not cancelled, so zero saves the scan.
    if (owner && owner->invokes_ == 0) return;
    for (auto& c : calls_)
        if (c->owner == owner && (name.empty() || c->name == name)) Cancel(*c);
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    if (owner && owner->invokes_ == 0) return false;
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
        return !c->cancelled && c->owner == owner && (name.empty() || c->name == name);
    });
}

void Scheduler::DropInvokesOf(Component* owner) {
    CancelInvoke(owner, {});
}

void Scheduler::RunDelayedCalls() {
    const double now = time_.time;
    dueCalls_.clear();
    for (auto& c : calls_)
        if (!c->cancelled && c->frame < time_.frameCount && c->due <= now + kEpsilon)
            dueCalls_.push_back(c.get());
    // Calls due at the same time run in the order they were made.
    std::sort(dueCalls_.begin(), dueCalls_.end(), [](const DelayedCall* a, const DelayedCall* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (DelayedCall* call : dueCalls_) {
        if (call->cancelled) continue;  // cancelled by an earlier call this frame
        // Settled before the function runs, so a one-shot call no longer counts as invoking inside
        // its own function. A repeat adds to the old due time, not to now: with period 0.5 and due
        // 1.0, a frame at 1.7 runs it once and leaves 1.5, which is already due in the next frame.
        if (call->repeat > 0)
            call->due += call->repeat;
        else
            Cancel(*call);  // ends with this run; the function lives until the phase ends
        containment_.Run(
            [&] { return "delayed call '" + call->name + "' of " + OwnerText(call->owner); },
            [&] { call->fn(); });
    }
    dueCalls_.clear();
    if (callsEnded_) {
        callsEnded_ = false;
        std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
    }
}

}  // namespace engine
