#pragma once
// NavBuildWorkers: worker threads that build navigation mesh tiles (BuildNavTile) off the main
// thread. The main thread hands over a job with its whole input and takes the job back once it
// is built; a worker touches nothing but the job it holds, so the only state shared between the
// threads is the queue, behind one mutex.
//
// Lifecycle: owned by the Navigation service. The threads start with the first job. The
// destructor stops them and joins them (a thread first finishes the tile it is on); jobs not
// taken back by then are dropped with their data.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/nav/nav_tile_builder.hpp"

namespace engine {

struct NavTileJob {
    uint64_t id = 0;
    uint64_t generation = 0;  // of the mesh it was made for
    int submitFrame = 0;
    NavTileInput input;
    NavTileOutput output;
};

class NavBuildWorkers {
  public:
    explicit NavBuildWorkers(int threads);
    ~NavBuildWorkers();
    NavBuildWorkers(const NavBuildWorkers&) = delete;
    NavBuildWorkers& operator=(const NavBuildWorkers&) = delete;

    void Submit(std::unique_ptr<NavTileJob> job);
    // The jobs built since the last call, in the order they were finished. Never blocks.
    std::vector<std::unique_ptr<NavTileJob>> TakeFinished();
    // Blocks until the job `id` is built (it must have been submitted and not taken back).
    void WaitFor(uint64_t id);
    // Blocks until some job is built, unless none is queued or being built.
    void WaitForAny();

  private:
    void Run();

    const int threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable work_;  // a job was queued, or the workers are to stop
    std::condition_variable done_;  // a job was built
    std::deque<std::unique_ptr<NavTileJob>> queue_;
    std::vector<std::unique_ptr<NavTileJob>> finished_;
    int building_ = 0;  // jobs a worker holds
    bool stop_ = false;
};

}  // namespace engine
