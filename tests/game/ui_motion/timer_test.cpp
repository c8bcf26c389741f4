// The timer utility: elapsed time, timed callbacks and the finish action, ticked by the
// scheduler in game or real time, and ended by its owner's destruction.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui_motion/timer.hpp"
#include "game/ui_motion/timer_scheduler.hpp"
#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

namespace {

using game::TimedCallback;
using game::Timer;
using game::TimerScheduler;

// A timer whose every step is written down: "update 0.5", "callback 1", "finish".
struct Journal {
    std::vector<std::string> lines;
    std::shared_ptr<Timer> Make(float length, std::vector<float> callbacks) {
        auto timer = std::make_shared<Timer>(length, [this] { lines.push_back("finish"); });
        timer->AddOnUpdateAction(
            [this](float t) { lines.push_back("update " + std::to_string(t).substr(0, 4)); });
        for (float at : callbacks)
            timer->AddCallback(TimedCallback(at, [this, at] {
                lines.push_back("callback " + std::to_string(at).substr(0, 3));
            }));
        return timer;
    }
};

TEST(TimerTest, CallbacksFireOnceWhenDueAndTheFinishRunsOnTheTickThatReachesTheEnd) {
    Journal j;
    auto timer = j.Make(3.0f, {1.0f, 0.0f});
    timer->Tick(0.5f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"update 0.50", "callback 0.0"}))
        << "a callback at 0 fires on the first tick";
    j.lines.clear();
    timer->Tick(0.5f);
    timer->Tick(0.5f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"update 1.00", "callback 1.0", "update 1.50"}));
    j.lines.clear();
    timer->Tick(1.4f);
    EXPECT_FALSE(timer->IsFinished());
    timer->Tick(0.1f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"update 2.90", "update 3.00", "finish"}));
    EXPECT_TRUE(timer->IsFinished());
}

TEST(TimerTest, AZeroLengthTimerRunsEverythingOnItsFirstTick) {
    Journal j;
    auto timer = j.Make(0.0f, {0.0f, 5.0f});
    timer->Tick(0.25f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"update 0.25", "callback 0.0", "finish"}));
    EXPECT_TRUE(timer->IsFinished());
}

class TimerSchedulerTest : public testing_support::WorldTest {};

TEST_F(TimerSchedulerTest, ErrorsAreContainedWhereTheyBelong) {
    // Three running timers fail: in an update action (on its first tick only), in a timed
    // callback and in the finish action. A fourth, added first and so ticked last, runs beside
    // them.
    int healthyTicks = 0, lateCallbacks = 0, failingCallbacks = 0, finishes = 0;
    auto healthy = std::make_shared<Timer>(1.0f, nullptr);
    healthy->AddOnUpdateAction([&](float) { ++healthyTicks; });
    auto failingUpdate = std::make_shared<Timer>(0.5f, nullptr);
    failingUpdate->AddOnUpdateAction([](float t) {
        if (t < 0.02f) throw std::runtime_error("update failed");
    });
    failingUpdate->AddCallback(TimedCallback(0.0f, [&] { ++lateCallbacks; }));
    auto failingCallback = std::make_shared<Timer>(0.5f, [&] { ++finishes; });
    failingCallback->AddCallback(TimedCallback(0.0f, [&] {
        ++failingCallbacks;
        throw std::runtime_error("callback failed");
    }));
    auto failingFinish =
        std::make_shared<Timer>(0.0f, [] { throw std::runtime_error("finish failed"); });
    for (const auto& timer : {healthy, failingUpdate, failingCallback, failingFinish})
        TimerScheduler::Add(world, timer);

    testing::internal::CaptureStdout();
    Step();
    // A failing finish action never escapes its timer: the message goes to standard output and
    // the timer ends.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "finish failed\n");
    EXPECT_TRUE(failingFinish->IsFinished());
    // A failing update action or callback ends that timer's tick; the scheduler logs it and
    // ticks the others.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[TimerScheduler] A timer action failed: update failed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[TimerScheduler] A timer action failed: callback failed"));
    EXPECT_EQ(healthyTicks, 1);
    EXPECT_EQ(lateCallbacks, 0) << "the failed update action ended the tick before the callbacks";
    EXPECT_EQ(TimerScheduler::TimersCount(world), 3);

    StepFor(1.0);
    EXPECT_EQ(lateCallbacks, 1) << "due on the next tick";
    EXPECT_EQ(failingCallbacks, 1) << "a callback that failed counts as fired";
    EXPECT_EQ(finishes, 1) << "the timers that failed on the way still finish";
    EXPECT_EQ(TimerScheduler::TimersCount(world), 0);

    // Ticking a finished timer only warns; a null owner is refused.
    failingFinish->Tick(0.1f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Timer already finished, It shouldn't be ticked again"));
    Timer orphan(1.0f, nullptr);
    orphan.SetOwner(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Setting a null owner is not allowed."));
    orphan.Tick(2.0f);
    EXPECT_TRUE(orphan.IsFinished()) << "the refused owner was not set";
}

TEST_F(TimerSchedulerTest, TimersTickFromTheNextFrameInGameOrRealTime) {
    EXPECT_EQ(TimerScheduler::TimersCount(world), 0) << "no scheduler before the first timer";
    std::vector<std::string> fired;
    auto game = std::make_shared<Timer>(1.0f, [&] { fired.push_back("game"); });
    game->AddCallback(TimedCallback(0.5f, [&] { fired.push_back("game half"); }));
    auto real = std::make_shared<Timer>(1.0f, [&] { fired.push_back("real"); });
    real->SetUseUnscaledTime(true);
    real->AddCallback(TimedCallback(0.5f, [&] { fired.push_back("real half"); }));
    TimerScheduler::Add(world, game);
    TimerScheduler::Add(world, real);
    EXPECT_EQ(TimerScheduler::TimersCount(world), 2);

    Step(4, 0.125f);  // 0.5 s of both clocks, exactly
    EXPECT_EQ(fired, (std::vector<std::string>{"real half", "game half"}))
        << "walked from the last timer to the first";
    world.GetTime().timeScale = 0.0f;
    StepFor(0.6);
    EXPECT_EQ(fired.back(), "real") << "real time runs on under a time scale of 0";
    EXPECT_NEAR(game->PassedTime(), 0.5f, 1e-4f) << "game time stands still";
    EXPECT_EQ(TimerScheduler::TimersCount(world), 1) << "a finished timer is dropped at once";
    world.GetTime().timeScale = 1.0f;
    StepFor(0.55);
    EXPECT_EQ(fired.back(), "game");
    EXPECT_EQ(TimerScheduler::TimersCount(world), 0);
}

TEST_F(TimerSchedulerTest, ATimerAddedDuringAFrameWaitsForTheNext) {
    auto inner = std::make_shared<Timer>(10.0f, nullptr);
    auto outer = std::make_shared<Timer>(1.0f, nullptr);
    outer->AddCallback(TimedCallback(0.0f, [&] { TimerScheduler::Add(world, inner); }));
    TimerScheduler::Add(world, outer);
    Step(1, 0.1f);  // outer's first tick adds inner
    EXPECT_FLOAT_EQ(inner->PassedTime(), 0.0f);
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(inner->PassedTime(), 0.1f);
}

TEST_F(TimerSchedulerTest, AStoppedTimerOrOneWhoseOwnerIsDestroyedEndsSilently) {
    engine::SceneObject& owner = world.CreateObject("Panel");
    int updates = 0, finishes = 0;
    auto owned = std::make_shared<Timer>(1.0f, [&] { ++finishes; });
    owned->SetOwner(&owner).AddOnUpdateAction([&](float) { ++updates; });
    auto stopped = std::make_shared<Timer>(1.0f, [&] { ++finishes; });
    stopped->AddOnUpdateAction([&](float) { ++updates; });
    TimerScheduler::Add(world, owned);
    TimerScheduler::Add(world, stopped);
    Step(2);
    EXPECT_EQ(updates, 4);
    stopped->Stop();
    world.Destroy(owner);  // queued: the owner already counts as gone in this frame
    StepFor(2.0);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(TimerScheduler::TimersCount(world), 0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "already finished"));
}

}  // namespace
