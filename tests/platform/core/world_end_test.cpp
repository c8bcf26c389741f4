// The World's end with services that run threads: every service stops its threads before any
// service is destroyed, so a thread that calls into another service never meets it half gone.
#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/world.hpp"

namespace {

// A service that other threads call (as the ad network's callbacks call the device clock).
class Called : public engine::Service {
  public:
    explicit Called(engine::World&) {}
    ~Called() override {
        if (onDestroy) onDestroy();
    }
    void Call() { calls.fetch_add(1); }
    std::atomic<int> calls{0};
    std::function<void()> onDestroy;
};

// A service with a thread that calls `Called` until it is stopped.
class Caller : public engine::Service {
  public:
    explicit Caller(engine::World&) {}
    ~Caller() override { StopThreads(); }
    void Start(Called& called) {
        thread_ = std::thread([this, &called] {
            while (!stop_.load()) {
                called.Call();
                std::this_thread::yield();
            }
        });
    }
    void StopThreads() override {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        stopped = true;
    }
    std::atomic<bool> stopped{false};

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(WorldEnd, EveryServiceStopsItsThreadsBeforeAnyServiceIsDestroyed) {
    bool callerStoppedFirst = false;
    {
        engine::WorldOptions options;
        options.logToStderr = false;
        engine::World world(options);
        Caller& caller = world.Get<Caller>();
        Called& called = world.Get<Called>();  // made later, so destroyed first
        called.onDestroy = [&] { callerStoppedFirst = caller.stopped.load(); };
        caller.Start(called);
        while (called.calls.load() == 0)
            std::this_thread::yield();
    }
    EXPECT_TRUE(callerStoppedFirst) << "a service went while another's thread still called it";
}

}  // namespace
