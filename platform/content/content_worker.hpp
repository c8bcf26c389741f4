#pragma once
// ContentWorker: the background thread of the content layer, on which asynchronous scene loads
// read and check their files. Jobs run one after another in the order they were posted. A job
// must touch nothing of the World (SceneReader does not); it hands its result back through state
// it shares with whoever posted it, so nothing on the main thread ever waits for the thread.
//
// A World service: the thread starts with the first job; at the World's end (StopThreads, before
// any service is destroyed) the job under way is finished (a load's cancel flag makes that
// quick), the jobs not started are dropped, and the thread is joined. Jobs posted after that are
// dropped.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/service.hpp"

namespace engine {
class World;
}

namespace engine::content {

class ContentWorker : public Service {
  public:
    explicit ContentWorker(World&) {}
    ~ContentWorker() override;
    ContentWorker(const ContentWorker&) = delete;
    ContentWorker& operator=(const ContentWorker&) = delete;

    void Post(std::function<void()> job);
    void StopThreads() override;

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;  // guarded by mutex_
    bool stopping_ = false;                   // guarded by mutex_
    std::thread thread_;
};

}  // namespace engine::content
