/*
 * Starts coroutine routines and named delayed calls on a component in a test world, then advances
 * frames by hand and checks what has run. StartRoutine runs the body to its first wait before
 * returning; from then on Step and StepFor drive each resume. The tests observe progress through a
 * trace of strings, counters and flags that the bodies write, and through the scheduler's running
 * count. Routines hold references to these locals, so the locals must outlive the last frame
 * stepped.
 */
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

struct Host : Component {};

// Counts its live instances, so a test can see that stopping a routine ran its destructors.
struct Guarded {
    // Shared by every instance, so the count covers the coroutine frames of nested and separate
    // routines alike.
    static inline int alive = 0;
    Guarded() { ++alive; }
    ~Guarded() { --alive; }
};

class Routines : public testing_support::WorldTest {
  protected:
    // The initializer uses world, which is ready because the base class is constructed first.
    // GoogleTest makes a new fixture for each test, so a test may destroy this host freely.
    Host& host = *world.CreateObject("Host").AddComponent<Host>();
    std::vector<std::string> trace;
};

TEST_F(Routines, RunsAtOnceToTheFirstWaitThenResumesInLaterFrames) {
    // The vector comes in as a parameter, so the coroutine frame holds the reference and the body
    // needs nothing from the closure.
    auto r = [](std::vector<std::string>& t) -> Routine {
        t.push_back("begin");
        co_await Wait(0);
        t.push_back("next frame");
        co_await NextFrame();
        t.push_back("frame after");
    };
    host.StartRoutine(r(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    Step();
    EXPECT_EQ(trace.size(), 2u) << "a zero-second wait resumes on the next frame";
    Step();
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    auto game = [](bool& done) -> Routine {
        co_await Wait(1.0);
        done = true;
    };
    auto real = [](bool& done) -> Routine {
        co_await WaitRealtime(1.0);
        done = true;
    };
    bool gameDone = false, realDone = false;
    host.StartRoutine(game(gameDone));
    host.StartRoutine(real(realDone));
    // The scale changes while both routines are already waiting. One second of frames at 0.5 gives
    // 0.5 game seconds, five seconds at 0 add nothing, and the last 0.5 at full scale completes
    // the 1.0 that the game-time wait needs.
    world.GetTime().timeScale = 0.5f;
    StepFor(1.0, 0.1f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone) << "only half a game second has passed";
    world.GetTime().timeScale = 0.0f;
    StepFor(5.0, 0.1f);
    EXPECT_FALSE(gameDone) << "time scale 0 pauses game-time waits";
    world.GetTime().timeScale = 1.0f;
    StepFor(0.5, 0.1f);
    EXPECT_TRUE(gameDone);
}

TEST_F(Routines, WaitsThatAddUpToAFrameBoundaryDoNotSlip) {
    auto typer = [](int& chars) -> Routine {
        for (int i = 0; i < 20; ++i) {
            co_await Wait(0.05);
            ++chars;
        }
    };
    int chars = 0;
    host.StartRoutine(typer(chars));
    // Twenty frames of 0.05 s leave one frame for each wait. A single wait that resumed a frame
    // late through rounding would leave chars below 20.
    Step(20, 0.05f);
    EXPECT_EQ(chars, 20);
}

TEST_F(Routines, NestedRoutinesRunToTheirEndAndPassExceptionsUp) {
    auto inner = [](std::vector<std::string>& t) -> Routine {
        t.push_back("inner begin");
        co_await Wait(0.5);
        t.push_back("inner end");
    };
    auto outer = [&](std::vector<std::string>& t) -> Routine {
        t.push_back("outer begin");
        co_await inner(t);
        t.push_back("outer end");
    };
    host.StartRoutine(outer(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer begin", "inner begin"}));
    StepFor(0.6);
    EXPECT_EQ(trace.back(), "outer end");

    auto failing = [](Ref<SceneObject> missing) -> Routine {
        co_await NextFrame();
        // The Ref is empty, so this access throws after the routine has already been suspended
        // once. The exception therefore surfaces in a later frame and not inside StartRoutine.
        missing->SetActive(false);
    };
    auto caller = [&](bool& after) -> Routine {
        co_await failing(Ref<SceneObject>());
        after = true;
    };
    bool after = false;
    host.StartRoutine(caller(after));
    Step(2);
    // The exception leaves failing through the co_await in caller, so the assignment after it is
    // skipped. The scheduler logs the error with the host's path and drops the whole chain.
    EXPECT_FALSE(after);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MissingReference in routine of /Host Host"));
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, StopOnDeactivationAndDestructionRunsDestructors) {
    auto waiting = []() -> Routine {
        Guarded g;
        co_await Wait(100.0);
    };
    auto nested = [&]() -> Routine {
        Guarded g;
        co_await waiting();
    };
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent);
    auto& childHost = *child.AddComponent<Host>();
    RoutineHandle h = childHost.StartRoutine(nested());
    host.StartRoutine(waiting());
    // The nested routine holds two, its own and that of the routine it awaits; the one on host
    // holds the third.
    EXPECT_EQ(Guarded::alive, 3);

    childHost.SetEnabled(false);
    Step();
    EXPECT_TRUE(world.GetScheduler().IsRunning(h)) << "disabling the component does not stop it";

    parent.SetActive(false);
    EXPECT_FALSE(world.GetScheduler().IsRunning(h)) << "a parent deactivated stops the child's";
    // Stopping the outer routine also destroyed the frame it was awaiting, taking the count from 3
    // to 1. The one left belongs to host, which is outside the deactivated parent.
    EXPECT_EQ(Guarded::alive, 1);

    world.Destroy(host.Object());
    Step();
    EXPECT_EQ(Guarded::alive, 0);
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, ARoutineMayStopAnotherAndItselfAndCannotStartWhenInactive) {
    RoutineHandle victim;
    bool victimRan = false;
    // Both wait until t=0.1; the killer was scheduled first, so it runs first in that frame.
    auto killer = [&]() -> Routine {
        co_await Wait(0.1);
        host.StopRoutine(victim);
        // This includes the routine now running. Its frame is not torn down under it: the body
        // goes on to the next co_await and is not resumed from there.
        host.StopAllRoutines();
        trace.push_back("still runs to its next wait");
        co_await NextFrame();
        trace.push_back("never");
    };
    auto target = [&]() -> Routine {
        co_await Wait(0.1);
        victimRan = true;
    };
    host.StartRoutine(killer());
    // The killer has already started, but it captured victim by reference and reads it only after
    // its wait, when this handle is in place.
    victim = host.StartRoutine(target());
    StepFor(0.2);
    EXPECT_EQ(trace, (std::vector<std::string>{"still runs to its next wait"}));
    EXPECT_FALSE(victimRan);
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);

    host.Object().SetActive(false);
    // A refused start gives a handle that tests false, and leaves a warning in the log.
    EXPECT_FALSE(host.StartRoutine([]() -> Routine { co_return; }()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "routine not started"));
}

TEST_F(Routines, WaitUntilAndEndOfFrame) {
    bool flag = false;
    // The body reads flag and trace through the closure after each resume, so r must stay in scope
    // until the routine has finished.
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        trace.push_back("flag");
        co_await EndOfFrame();
        trace.push_back("end of frame");
    };
    host.StartRoutine(r());
    Step(3);
    EXPECT_TRUE(trace.empty());
    flag = true;
    Step();
    // Both entries come from one Step: the end-of-frame wait finishes within the frame that saw
    // the flag.
    EXPECT_EQ(trace, (std::vector<std::string>{"flag", "end of frame"}));
}

TEST_F(Routines, DelayedCallsByName) {
    int shown = 0, ticks = 0;
    host.Invoke("ShowAd", 1.0f, [&] { ++shown; });
    host.InvokeRepeating("Tick", 0.5f, 0.5f, [&] { ++ticks; });
    EXPECT_TRUE(host.IsInvoking("ShowAd"));
    // A pending call survives deactivation of its object.
    host.Object().SetActive(false);
    // The repeating call is due at 0.5 and 1.0, hence two ticks; the extra 0.05 keeps rounding
    // from pushing the second one out.
    StepFor(1.05);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(host.IsInvoking("ShowAd"));
    host.CancelInvoke("Tick");
    StepFor(1.0);
    EXPECT_EQ(ticks, 2);

    host.Invoke("Gone", 0.5f, [&] { ++shown; });
    world.Destroy(host.Object());
    StepFor(1.0);
    EXPECT_EQ(shown, 1) << "destruction drops pending calls";
}

TEST_F(Routines, SteadyWaitsReuseFrames) {
    auto loop = []() -> Routine {
        for (;;)
            co_await Wait(0.01);
    };
    for (int i = 0; i < 10; ++i)
        host.StartRoutine(loop());
    host.StopAllRoutines();
    // The stopped routines give back their frames at once, with no Step between. Other blocks may
    // be cached too, so the check below compares against this count.
    const size_t cached = frame_pool::CachedBlocks();
    EXPECT_GE(cached, 10u);
    for (int i = 0; i < 10; ++i)
        host.StartRoutine(loop());
    EXPECT_EQ(frame_pool::CachedBlocks(), cached - 10) << "restarted routines reuse pooled frames";
}

}  // namespace

namespace {

// Makes its delayed calls from inside Update and records the frame number in which each one runs.
struct Scheduling : Component {
    std::vector<int> ran;
    int ticks = 0;
    bool done = false;
    int Frame() const { return GetTime().frameCount; }
    void Update() override {
        // exchange returns the old value, so the first Update passes and later ones stop here.
        if (std::exchange(done, true)) return;
        Invoke("Now", 0.0f, [this] {
            ran.push_back(Frame());
            // Made while a delayed call is running. It too must wait a frame, or a chain of zero
            // delays could run on within a single frame.
            Invoke("AgainNow", 0.0f, [this] { ran.push_back(Frame()); });
        });
        InvokeRepeating("Tick", 0.0f, 0.001f, [this] { ++ticks; });
    }
};

TEST_F(Routines, AZeroDelayIsOneFrameForDelayedCallsAndAFastRepeatRunsOncePerFrame) {
    auto& s = *world.CreateObject("S").AddComponent<Scheduling>();
    Step();  // its first Update makes the calls
    const int made = world.GetTime().frameCount;
    EXPECT_TRUE(s.ran.empty()) << "not in the frame that made it";
    EXPECT_EQ(s.ticks, 0);
    Step();
    EXPECT_EQ(s.ran, (std::vector<int>{made + 1}));
    // Four more frames after the first make five ticks. A repeat that caught up on its 0.001 s
    // period would count far more.
    Step(4);
    EXPECT_EQ(s.ran, (std::vector<int>{made + 1, made + 2}));
    EXPECT_EQ(s.ticks, 5) << "a period shorter than a frame runs once per frame";
}

}  // namespace
