/*
 * Connects suspended coroutines to the scheduler: a wait parks the task number held in the
 * promise, and nested routines share the task of the outermost one. Awaiting a child makes it the
 * leaf and jumps into it; the child's end makes the parent the leaf again and jumps back.
 */
#include "platform/time/routine.hpp"

#include "platform/time/scheduler.hpp"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.scheduler->SetLeaf(p.task, Handle::from_address(p.continuation.address()));
        return p.continuation;
    }
    if (p.scheduler) p.scheduler->OnRootDone(p.task);
    // With no parent to continue, control returns to Scheduler::Resume, which sees the done mark
    // and finishes the task.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    c.scheduler = parent.promise().scheduler;
    c.task = parent.promise().task;
    c.continuation = parent;
    c.scheduler->SetLeaf(c.task, child);
    return child;
}

void Routine::Awaiter::await_resume() {
    // The child's frame still exists here, as the awaited Routine owns it.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    h.promise().scheduler->WaitTimed(h.promise().task, seconds, realtime);
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) noexcept {
    h.promise().scheduler->WaitNextFrame(h.promise().task);
}

void EndOfFrameAwaiter::await_suspend(Routine::Handle h) noexcept {
    h.promise().scheduler->WaitEndOfFrame(h.promise().task);
}

void PollAwaiterBase::Suspend(Routine::Handle h) noexcept {
    h.promise().scheduler->WaitPoll(h.promise().task, poll, data);
}

}  // namespace engine
