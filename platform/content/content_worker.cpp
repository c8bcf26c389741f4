/*
 * Post queues jobs under mutex_ and wakes Run, which takes them from the front until StopThreads
 * sets stopping_, which is never cleared.
 */
#include "platform/content/content_worker.hpp"

namespace engine::content {

ContentWorker::~ContentWorker() {
    StopThreads();
}

void ContentWorker::StopThreads() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined with mutex_ released, since Run must retake it to see stopping_; Post no longer
    // assigns thread_ by then.
    if (thread_.joinable()) thread_.join();
}

void ContentWorker::Post(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        // Under the lock, so concurrent first posts start one thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void ContentWorker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Released so that a job may itself call Post without deadlock.
        lock.unlock();
        job();
        job = nullptr;  // what it captured goes here, off the main thread
        lock.lock();
    }
}

}  // namespace engine::content
