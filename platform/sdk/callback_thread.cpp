/*
 * Runs posted tasks one by one on a lazily started thread. Post and Stop signal `wake_`, Run
 * signals `idle_` for WaitIdle, and one mutex guards the queue and both flags.
 */
#include "platform/sdk/callback_thread.hpp"

#include <exception>

namespace engine {

CallbackThread::~CallbackThread() {
    Stop();
}

void CallbackThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CallbackThread::SetErrorHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    onError_ = std::move(handler);
}

void CallbackThread::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
        // Started under the lock, so two threads posting at once cannot both create it.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void CallbackThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last task has left it while still running, which `busy_`
    // shows. Stopping also releases the waiter.
    idle_.wait(lock, [this] { return (tasks_.empty() && !busy_) || stopping_; });
}

bool CallbackThread::OnThisThread() const {
    std::lock_guard lock(mutex_);
    return thread_.get_id() == std::this_thread::get_id();
}

void CallbackThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !tasks_.empty() || stopping_; });
        if (stopping_) break;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        std::function<void(const std::string&)> onError = onError_;
        // Tasks run unlocked, so they can call Post themselves without deadlock.
        lock.unlock();
        std::string error;
        try {
            task();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        task = nullptr;  // its captures go on this thread, before the fence opens
        if (!error.empty() && onError) onError(error);
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
