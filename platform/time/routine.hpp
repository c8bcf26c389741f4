#pragma once
// Routine: a timed routine written as a C++20 coroutine. A component starts one with
// StartRoutine(SomeRoutine(args)); the routine runs at once up to its first wait and then resumes
// in the routine phase of later frames. Awaitables: Wait(seconds) in game time (zero or less
// means the next frame), WaitRealtime(seconds), NextFrame(), EndOfFrame(), WaitUntil(pred), and
// `co_await OtherRoutine(...)`, which runs the other routine to its end first.
//
// Ownership: a started routine belongs to the scheduler of its World and to the component that
// started it. It stops when its object is deactivated or destroyed, or by StopRoutine /
// StopAllRoutines; disabling the component alone does not stop it. Stopping destroys the frame
// (and any routine it is awaiting), which runs the destructors of its locals. A Routine that was
// never started destroys its frame when it goes out of scope. Frames come from a pool.
//
// What a routine may keep across a wait: a routine stops with its owner's object, so `this` and
// references into the owner's own fields stay good. Anything else (another object, a component
// of another object, an image it fades, a card it shows) can be destroyed while the routine
// waits, so the routine keeps it as a Ref<T> and checks it after every wait; a plain pointer or
// reference to it would point at freed memory on the next step:
//
//     Routine Fill(Ref<Image> image) {
//         for (int i = 1; i <= 10; ++i) {
//             co_await Wait(0.05);
//             if (!image) co_return;  // destroyed while we waited
//             image->SetFillAmount(i / 10.0f);
//         }
//     }
//
// Everything a routine throws ends it and is logged when it ends ("... in routine of <object>
// <type>"); a WaitUntil condition that throws ends its routine the same way.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/time/frame_pool.hpp"

namespace engine {

class Scheduler;

// Names a started routine; it stays valid (and just reports "not running") after the routine ends.
struct RoutineHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t task = UINT32_MAX;            // the scheduler's slot of the outermost routine
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        static void* operator new(std::size_t bytes) { return frame_pool::Allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) { frame_pool::Release(p, bytes); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // `co_await Other()` inside a routine: runs Other to its end, then goes on. An exception that
    // ends Other is re-thrown here.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

  private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// --- awaitables -------------------------------------------------------------------------------

struct WaitAwaiter {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Game-time wait, scaled by the time scale; zero or less resumes on the next frame.
inline WaitAwaiter Wait(double seconds) {
    return {seconds, false};
}
// Real-time wait, unaffected by the time scale.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {seconds, true};
}

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter NextFrame() {
    return {};
}

struct EndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
inline EndOfFrameAwaiter EndOfFrame() {
    return {};
}

// Resumes in the routine phase of the first frame (after this one's) in which pred() is true.
struct PollAwaiterBase {
    bool (*poll)(void*) = nullptr;
    void* data = nullptr;
    void Suspend(Routine::Handle h) noexcept;
};

template <class Pred>
struct WaitUntilAwaiter : PollAwaiterBase {
    Pred pred;
    explicit WaitUntilAwaiter(Pred p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        poll = [](void* d) { return static_cast<bool>((*static_cast<Pred*>(d))()); };
        data = &pred;
        Suspend(h);
    }
    void await_resume() const noexcept {}
};

template <class Pred>
WaitUntilAwaiter<Pred> WaitUntil(Pred pred) {
    return WaitUntilAwaiter<Pred>(std::move(pred));
}

}  // namespace engine
