#pragma once
// Containment: the one boundary between the engine and the game code it calls. Every entry point
// into game code (component hooks, routine steps, wait conditions, delayed calls, tween
// callbacks, event calls and event listeners, app state handlers and the actions that other
// threads hand to the main thread) runs through Run(), which catches everything that
// is thrown, std::exception or not, writes one error line that says where it happened, and
// returns, so that the engine goes on with the next callback. The lines read
//   "MissingReference in <where>: <what>"   an empty Ref was used
//   "exception in <where>: <what>"          any other std::exception
//   "unknown exception in <where>"          anything else (`throw 7`)
// `where` is text, or a callable that makes it, called only when something was caught.
//
// It also counts how deep the engine is inside game code (Depth()): the World releases the
// memory of destroyed objects only when no game code is running, so that no hook, routine or
// callback returns into freed memory.
//
// Lifecycle: one per World, owned by it and handed by reference to the scheduler and the
// services; it holds a reference to the World's log and nothing else.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Log;

class Containment {
  public:
    explicit Containment(Log& log) : log_(log) {}
    Containment(const Containment&) = delete;
    Containment& operator=(const Containment&) = delete;

    // Runs f. False when it threw (the exception has been logged).
    template <class Where, class F>
    bool Run(Where&& where, F&& f) noexcept;

    // Counts game code as running while it lives: for a phase that makes many calls into the
    // game (an update pass, the routine phase), which then use Catch, or calls that need no
    // catch (a routine's step keeps what it throws in its own frame).
    class Scope {
      public:
        explicit Scope(Containment& c) : c_(c) { ++c_.depth_; }
        ~Scope() { --c_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Containment& c_;
    };
    // Logs an exception caught elsewhere (a routine's, kept until its frame ends).
    void Report(std::string_view where, std::exception_ptr e) noexcept;

    // How many contained calls are running now.
    int Depth() const { return depth_; }

    // Run without the count, for calls made inside a Scope.
    template <class Where, class F>
    bool Catch(Where&& where, F&& f) noexcept;

  private:
    template <class Where>
    static std::string Text(Where&& where) {
        if constexpr (std::is_invocable_v<Where&>)
            return std::string(where());
        else
            return std::string(std::forward<Where>(where));
    }

    Log& log_;
    int depth_ = 0;
};

template <class Where, class F>
bool Containment::Catch(Where&& where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        std::exception_ptr e = std::current_exception();
        try {
            Report(Text(std::forward<Where>(where)), e);
        } catch (...) {
            Report("a callback", e);  // making the place's text failed
        }
        return false;
    }
}

template <class Where, class F>
bool Containment::Run(Where&& where, F&& f) noexcept {
    Scope running(*this);
    return Catch(std::forward<Where>(where), std::forward<F>(f));
}

}  // namespace engine
