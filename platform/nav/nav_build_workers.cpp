/*
 * Runs tile jobs on a pool of threads: Submit queues a job, Run builds it outside the lock and
 * puts it among the finished ones, and TakeFinished hands those back. One mutex guards both lists,
 * the count of jobs being built and the stop flag.
 */
#include "platform/nav/nav_build_workers.hpp"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

NavBuildWorkers::NavBuildWorkers(int threads) : threads_(std::max(1, threads)) {}

NavBuildWorkers::~NavBuildWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void NavBuildWorkers::Submit(std::unique_ptr<NavTileJob> job) {
    // `workers_` is used without the lock, so Submit must not be called from several threads at
    // once.
    if (workers_.empty())
        for (int i = 0; i < threads_; ++i)
            workers_.emplace_back([this] { Run(); });
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    work_.notify_one();
}

std::vector<std::unique_ptr<NavTileJob>> NavBuildWorkers::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void NavBuildWorkers::WaitFor(uint64_t id) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] {
        return std::any_of(finished_.begin(), finished_.end(),
                           [&](const std::unique_ptr<NavTileJob>& j) { return j->id == id; });
    });
}

void NavBuildWorkers::WaitForAny() {
    std::unique_lock lock(mutex_);
    // The second half ends the wait when there is nothing left that could finish.
    done_.wait(lock, [&] { return !finished_.empty() || (queue_.empty() && building_ == 0); });
}

void NavBuildWorkers::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Tested before the queue, so stopping leaves queued jobs unbuilt.
        if (stop_) return;
        std::unique_ptr<NavTileJob> job = std::move(queue_.front());
        queue_.pop_front();
        // The job is now in neither list; this count tells WaitForAny that it still exists.
        ++building_;
        lock.unlock();
        try {
            BuildNavTile(job->input, job->output);
        } catch (const std::exception& e) {  // out of memory: the tile is reported, not the game
            job->output = {};
            job->output.error = e.what();
        }
        lock.lock();
        --building_;
        finished_.push_back(std::move(job));
        // Wakes every waiter, since each may be waiting for a different job.
        done_.notify_all();
    }
}

}  // namespace engine
