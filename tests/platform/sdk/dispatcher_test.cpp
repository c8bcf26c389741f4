// The hand-over between the SDKs' threads and the main thread: the callback thread runs its
// tasks in order off the main thread and its fence waits for them; the dispatcher runs what any
// thread enqueued on the main thread at the start of the next frame.
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdk/callback_thread.hpp"
#include "platform/sdk/main_thread_dispatcher.hpp"
#include "support/world_fixture.hpp"

namespace {

using DispatcherTest = testing_support::WorldTest;

TEST(CallbackThread, RunsTasksInOrderOffTheCallersThreadAndItsFenceWaitsForThem) {
    engine::CallbackThread thread;
    std::vector<std::string> errors;
    std::mutex errorsMutex;
    thread.SetErrorHandler([&](const std::string& e) {
        std::lock_guard lock(errorsMutex);
        errors.push_back(e);
    });
    const auto caller = std::this_thread::get_id();
    std::vector<int> order;  // written by the callback thread only, read after the fence
    std::atomic<bool> offCaller{true};
    for (int i = 0; i < 500; ++i) {
        thread.Post([&, i] {
            offCaller = offCaller && std::this_thread::get_id() != caller;
            order.push_back(i);
        });
        if (i == 250) thread.Post([] { throw std::runtime_error("boom"); });
    }
    thread.WaitIdle();
    ASSERT_EQ(order.size(), 500u) << "a throwing task does not stop the thread";
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_TRUE(offCaller);
    std::lock_guard lock(errorsMutex);
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
}

TEST_F(DispatcherTest, DispatcherRunsWhatAnyThreadEnqueuedOnTheMainThreadAtTheNextFrame) {
    auto& dispatcher = world.Get<engine::MainThreadDispatcher>();
    const auto mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::vector<int>> seen(kThreads);  // touched on the main thread only
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                dispatcher.Enqueue([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[t].push_back(i);
                });
            dispatcher.EnqueueLog(engine::LogLevel::Warning, "from a thread");
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(dispatcher.Pending(), static_cast<size_t>(kThreads * (kEach + 1)));
    EXPECT_TRUE(seen[0].empty()) << "nothing runs before the frame";

    int later = 0;
    dispatcher.Enqueue([&] { throw std::runtime_error("broken action"); });
    dispatcher.Enqueue([&] { dispatcher.Enqueue([&] { ++later; }); });
    Step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[t][i], i) << "each thread's actions keep their order";
    }
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), kThreads);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken action"))
        << "logged, and the rest ran";
    EXPECT_EQ(later, 0) << "enqueued while the queue runs: the next frame";
    Step();
    EXPECT_EQ(later, 1);
}

}  // namespace
