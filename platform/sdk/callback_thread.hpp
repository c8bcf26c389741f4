#pragma once
// CallbackThread: the thread on which a simulated SDK reports back, as a device SDK reports on a
// thread of its own. Tasks run one at a time, in the order they were posted. WaitIdle() is the
// fence that the SDKs use at the end of a frame: it returns once every task posted before it has
// run, so each frame's reports are complete before the next frame drains them.
//
// A task that throws does not stop the thread: the error text goes to the error handler (which
// runs on this thread and must be thread-safe), or is dropped when there is none.
//
// Lifecycle: owned by its SDK service. The thread starts with the first posted task. Stop (which
// the destructor calls too) drops the tasks that have not started yet, lets the one under way
// finish and joins the thread; tasks posted after it are dropped.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class CallbackThread {
  public:
    CallbackThread() = default;
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void SetErrorHandler(std::function<void(const std::string&)> handler);

    // From any thread.
    void Post(std::function<void()> task);
    // Blocks until every task posted before the call has run (at once when there is none).
    void WaitIdle();
    // True on the callback thread itself.
    bool OnThisThread() const;
    // From any thread but this one. Safe to call more than once.
    void Stop();

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> tasks_;
    std::function<void(const std::string&)> onError_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
