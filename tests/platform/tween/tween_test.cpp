/*
 * Drives single tweens in a test world and checks the values they write, the callbacks they fire
 * and when they end. A test creates a tween through the world's Tweens service, advances time with
 * Step or StepFor, and compares the target or a captured variable with the value expected at that
 * moment. Setters and callbacks mostly capture locals by reference, so a local must stay alive for
 * as long as its tween can run. Between them the tests cover delays, loops, rotation, killing,
 * destroyed targets, throwing callbacks, scene loads and the reuse of tween records.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

// A component with one plain value, used as a tween target that is distinct from its object.
struct Host : Component {
    float value = 0.0f;
};

class TweenTest : public testing_support::WorldTest {
  protected:
    // The service belongs to the world, so each test starts with the tweens of its own fresh
    // world.
    Tweens& tweens = world.Get<Tweens>();
    SceneObject& cube = world.CreateObject("Cube");
    std::vector<std::string> trace;
};

TEST_F(TweenTest, MoveReachesItsEndAfterItsDuration) {
    Tween t = tweens.Move(cube, {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
    StepFor(0.5);
    EXPECT_NEAR(cube.GetTransform().Position().x, 1.0f, kEps);
    EXPECT_TRUE(t.IsActive());
    StepFor(0.5);
    EXPECT_NEAR(cube.GetTransform().Position().x, 2.0f, kEps);
    EXPECT_FALSE(t.IsActive()) << "a finished tween kills itself";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsCountingInTheNext) {
    struct Starter : Component {
        // A tween from 0 to 1 never writes -1, so this value shows that the setter has not run at
        // all.
        float value = -1.0f;
        bool made = false;
        void Update() override {
            // Update runs every frame; without this guard each frame would start another tween.
            if (made) return;
            made = true;
            GetWorld()
                .Get<Tweens>()
                .Value(this, 0.0f, 1.0f, 1.0f, [this](float x) { value = x; })
                .SetEase(Ease::Linear);
        }
    };
    Starter& s = *cube.AddComponent<Starter>();
    Step();
    EXPECT_FLOAT_EQ(s.value, -1.0f) << "the frame that made it is already spent";
    Step();
    // A plain Step is 1/60 s, so after its first counted frame a one-second linear tween is at
    // 1/60.
    EXPECT_NEAR(s.value, 1.0f / 60.0f, 1e-5f);
}

TEST_F(TweenTest, MoveInWorldSpaceFollowsAReparentedObject) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    tweens.Move(cube, {0, 0, 4}, 0.5f);
    StepFor(0.25);
    // The second argument keeps the world position, so the object does not jump. The tween's goal
    // is in world space and must still be reached under the new parent.
    cube.SetParent(&parent, true);  // as a picked item is re-attached mid-move
    StepFor(0.6);
    EXPECT_NEAR(glm::distance(cube.GetTransform().Position(), glm::vec3(0, 0, 4)), 0.0f, kEps);
    // The parent stands at x = 10, so world x = 0 is local x = -10.
    EXPECT_NEAR(cube.GetTransform().LocalPosition().x, -10.0f, kEps);
}

TEST_F(TweenTest, CallbacksRunInOrderAfterTheDelay) {
    float v = -1.0f;
    tweens.Value(nullptr, 0.0f, 1.0f, 0.2f, [&](float x) { v = x; })
        .SetDelay(0.3f)
        .OnStart([&] { trace.push_back("start"); })
        .OnUpdate([&] {
            // Folds a run of updates into one entry, so that the expected trace does not depend on
            // the number of frames.
            if (trace.empty() || trace.back() != "update") trace.push_back("update");
        })
        .OnStepComplete([&] { trace.push_back("step"); })
        .OnComplete([&] { trace.push_back("complete"); })
        .OnKill([&] { trace.push_back("kill"); });
    StepFor(0.25);
    EXPECT_TRUE(trace.empty()) << "nothing runs during the delay";
    // Not even the start value is written during the delay.
    EXPECT_EQ(v, -1.0f);
    // This brings the time to 0.65 s, past the 0.3 s delay and the 0.2 s duration.
    StepFor(0.4);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "update", "step", "complete", "kill"}));
    EXPECT_FLOAT_EQ(v, 1.0f);
}

// One loop type with the value expected during the second pass and the one left after the last
// pass.
struct LoopCase {
    LoopType type;
    float at1_25;  // value 1.25 s in
    float end;
};

TEST_F(TweenTest, LoopTypesRestartTurnRoundOrContinue) {
    // At 1.25 s the second pass is a quarter in. Restart is at 0.25 again, Yoyo has come back from
    // 1 to 0.75, and Incremental has gone on from 1 to 1.25.
    const LoopCase cases[] = {
        {LoopType::Restart, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.0f},
        {LoopType::Incremental, 1.25f, 3.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The tween writes to these by reference, so it must have ended before the iteration does.
        // The 3.25 s stepped in all cover the longest case, three loops of 1 s.
        float v = 0.0f;
        int steps = 0;
        Tween t = tweens.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.type == LoopType::Yoyo ? 2 : 3, c.type)
                      .OnStepComplete([&] { ++steps; });
        StepFor(1.25);
        EXPECT_NEAR(v, c.at1_25, kEps);
        EXPECT_EQ(t.CompletedLoops(), 1);
        // Yoyo gets two loops, so it ends back at 0; with three it would end at 1. Three
        // incremental loops of 1 add up to 3.
        StepFor(2.0);
        EXPECT_NEAR(v, c.end, kEps);
        EXPECT_EQ(steps, c.type == LoopType::Yoyo ? 2 : 3);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, YoyoMirrorsTheEaseOnTheWayBack) {
    float v = 0.0f;
    tweens.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
        .SetEase(Ease::InQuad)
        .SetLoops(-1, LoopType::Yoyo);
    StepFor(0.25);
    const float out = v;
    StepFor(1.5);  // 1.75 s: the backward pass at the same distance from the turn
    EXPECT_NEAR(v, out, kEps);
    // InQuad at 0.25 is 0.25 squared. Were the ease applied afresh on the way back, the value at
    // 1.75 s would be 1 - 0.75 squared, 0.4375, and not the same 0.0625.
    EXPECT_NEAR(out, 0.0625f, kEps);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "endless loops never complete";
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
    tweens.LocalRotate(cube, glm::vec3(0, 90, 0), 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    StepFor(1.25);  // two and a half quarter turns
    // Each pass adds its 90 degrees to where the last one ended: 90 + 90 + 45 = 225.
    EXPECT_NEAR(cube.GetTransform().LocalEulerAngles().y, 225.0f, 0.05f);
}

TEST_F(TweenTest, RotationTakesTheShortestWayOrGoesBeyond360) {
    cube.GetTransform().SetLocalEulerAngles({0, 10, 0});
    tweens.LocalRotate(cube, glm::vec3(0, 350, 0), 1.0f).SetEase(Ease::Linear);
    StepFor(0.5);
    const glm::quat half = cube.GetTransform().LocalRotation();
    // Half way along the short 20 degree turn the object is at 0 degrees, the identity rotation.
    // The absolute value is needed because q and -q are the same rotation. The long way round
    // would be at 180 degrees here, with a dot product of 0.
    EXPECT_GT(std::abs(glm::dot(half, glm::quat(1, 0, 0, 0))), 0.99999f)
        << "10 -> 350 degrees turns back through 0";

    SceneObject& spinner = world.CreateObject("Spinner");
    // As an orientation, 360 degrees equals 0, so a shortest-way turn would not move at all. This
    // mode counts the angle itself, which gives 180 at half time.
    tweens.LocalRotate(spinner, glm::vec3(0, 0, 360), 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    StepFor(0.5);
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 180.0f, 0.05f)
        << "a relative 360 is a full turn, not none";
}

TEST_F(TweenTest, ToReadsItsStartWhenItStartsAndFadeKeepsTheColour) {
    Host& host = *cube.AddComponent<Host>();
    host.value = 1.0f;
    tweens
        .To(
            &host, [&] { return host.value; }, [&](float x) { host.value = x; }, 3.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    StepFor(0.25);
    host.value = 2.0f;  // changed before the delay is over: the tween starts from here
    StepFor(0.75);      // half way
    // After 1.0 s, less the 0.5 s delay, the tween is half way from 2 to 3. Had it read its start
    // on creation, it would be half way from 1 to 3, at 2.0.
    EXPECT_NEAR(host.value, 2.5f, kEps);

    glm::vec4 colour(0.2f, 0.4f, 0.6f, 1.0f);
    // Fade reads and writes a whole colour through the two functions but animates only its alpha,
    // here from 1 to 0.
    tweens
        .Fade(
            nullptr, [&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    StepFor(0.5);
    EXPECT_NEAR(colour.a, 0.5f, kEps);
    EXPECT_FLOAT_EQ(colour.r, 0.2f);
    EXPECT_FLOAT_EQ(colour.b, 0.6f);
}

TEST_F(TweenTest, AnAuthoredCurveShapesTheProgress) {
    // The keys take progress to 1 at half time and hold it there, so the scale reaches its goal of
    // 3 after 0.5 s of a 1 s tween. The curve is handed over as a shared pointer.
    auto curve = std::make_shared<AnimationCurve>(
        AnimationCurve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}});
    cube.GetTransform().SetLocalScale(glm::vec3(1.0f));
    tweens.Scale(cube, 3.0f, 1.0f).SetEase(curve);
    StepFor(0.5);
    EXPECT_NEAR(cube.GetTransform().LocalScale().x, 3.0f, kEps) << "the curve is at 1 at half time";
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndGameTimeTweensWait) {
    world.GetTime().timeScale = 0.0f;
    float game = 0.0f, real = 0.0f;
    tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { game = x; });
    tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { real = x; })
        .SetRealtime()
        .SetDelay(0.2f);
    // Enough for the real-time tween's 0.2 s delay and 0.5 s duration; the other one gets no game
    // time at all.
    StepFor(1.0);
    EXPECT_FLOAT_EQ(real, 1.0f) << "real time ignores the pause, delay included";
    EXPECT_FLOAT_EQ(game, 0.0f);
    world.GetTime().timeScale = 1.0f;
    // The waiting tween has lost none of its time and runs its whole 0.5 s now.
    StepFor(0.6);
    EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST_F(TweenTest, KillByHandleStopsWithoutCompletingAndKillWithCompleteFinishes) {
    float a = 0.0f, b = 0.0f;
    bool aCompleted = false, bCompleted = false, aKilled = false;
    Tween ta = tweens.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { a = x; })
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { aCompleted = true; })
                   .OnKill([&] { aKilled = true; });
    Tween tb = tweens.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { b = x; }).OnComplete([&] {
        bCompleted = true;
    });
    StepFor(0.5);
    // A plain Kill leaves the value where it is and runs OnKill but not OnComplete. Kill(true)
    // first takes the value to its end and runs OnComplete.
    ta.Kill();
    tb.Kill(true);
    EXPECT_TRUE(aKilled);
    EXPECT_FALSE(aCompleted);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(bCompleted);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // If the killed tween were still being updated, a would move on from this value during the
    // next second.
    const float frozen = a;
    StepFor(1.0);
    EXPECT_FLOAT_EQ(a, frozen);
    ta.Kill();  // a stale handle does nothing
}

TEST_F(TweenTest, KillByTargetFindsTweensOnTheObjectAndItsComponents) {
    Host& host = *cube.AddComponent<Host>();
    SceneObject& other = world.CreateObject("Other");
    tweens.Move(cube, {1, 0, 0}, 1.0f);
    tweens.Value(&host, 0.0f, 1.0f, 1.0f, [&](float x) { host.value = x; });
    Tween kept = tweens.Move(other, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(cube));
    EXPECT_TRUE(tweens.IsTweening(host));
    EXPECT_EQ(tweens.Kill(host), 1) << "a component names only its own tweens";
    // The tween on host has just been killed, so only the Move on the object itself is left to
    // count.
    EXPECT_EQ(tweens.Kill(cube), 1);
    EXPECT_FALSE(tweens.IsTweening(cube));
    EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedKillsItselfWithoutTouchingIt) {
    // The counter lives outside the component and can still be read after the component is
    // destroyed.
    struct Probe : Component {
        int* writes = nullptr;
    };
    int writes = 0;
    bool killed = false, completed = false;
    Probe& probe = *cube.AddComponent<Probe>();
    probe.writes = &writes;
    // The setter goes through the component to reach the counter, so running it after the
    // destruction would use freed memory. It must not be called once the target is gone.
    tweens.Value(&probe, 0.0f, 1.0f, 1.0f, [p = &probe](float) { ++*p->writes; })
        .OnKill([&] { killed = true; })
        .OnComplete([&] { completed = true; });
    tweens.Move(cube, {5, 5, 5}, 1.0f);
    Step(3);
    const int before = writes;
    EXPECT_GT(before, 0);
    world.Destroy(cube);
    Step();  // destroyed at the end of this frame
    StepFor(2.0);
    EXPECT_EQ(writes, before + 1) << "the frame of the Destroy call still updates";
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndStartNewOnes) {
    float v = 0.0f;
    int updates = 0;
    // Declared before the tween is made, because the callback captures it by reference. The
    // callback runs only when the world is stepped, and by then the handle has been assigned.
    Tween self;
    self = tweens.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).OnUpdate([&] {
        // Kills the tween from inside its own update; a fourth call would show up in the count.
        if (++updates == 3) self.Kill();
    });
    bool chained = false;
    tweens.Value(nullptr, 0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] {
        // Starts a tween while another one is finishing, so the set of tweens grows during their
        // update.
        tweens.Move(cube, {0, 3, 0}, 0.1f).OnComplete([&] { chained = true; });
    });
    StepFor(1.0);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(chained);
    EXPECT_NEAR(cube.GetTransform().Position().y, 3.0f, kEps);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEndsOnlyItsTween) {
    float other = 0.0f;
    // The setter throws on its first call. The error is logged, this tween ends, and the one made
    // after it still runs to its end.
    tweens.Value(nullptr, 0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("boom"); });
    tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { other = x; });
    StepFor(1.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ASceneLoadEndsTweensWithoutATargetAndKeepsThoseOnKeptObjects) {
    world.Scenes().Register("A", [](World&) { return true; });
    world.Scenes().Register("B", [](World&) { return true; });
    SceneObject& kept = world.CreateObject("Music");
    world.KeepAcrossLoads(kept);
    // With 5 s durations none of the three can finish within the two frames stepped below, so an
    // inactive handle here means that the scene load ended it.
    Tween loose = tweens.Value(nullptr, 0.0f, 1.0f, 5.0f, [](float) {});
    Tween onKept = tweens.Move(kept, {1, 0, 0}, 5.0f);
    Tween onScene = tweens.Move(cube, {1, 0, 0}, 5.0f);
    // The load is only requested here; the steps that follow carry it out. It destroys cube but
    // not the object marked as kept.
    world.Scenes().LoadScene("B");
    Step(2);
    EXPECT_FALSE(loose.IsActive());
    EXPECT_FALSE(onScene.IsActive());
    EXPECT_TRUE(onKept.IsActive());
}

TEST_F(TweenTest, FinishedTweensGiveTheirRecordsBack) {
    auto burst = [&] {
        // The first burst sets the size of the pool. All 3000 tweens finish within the 0.2 s that
        // follow, so the later bursts must find free records; if finished ones were not given
        // back, the capacity would grow.
        for (int i = 0; i < 3000; ++i)
            tweens.Value(nullptr, 0.0f, 1.0f, 0.05f, [](float) {});
        StepFor(0.2);
    };
    burst();
    const size_t capacity = tweens.PoolCapacity();
    for (int i = 0; i < 5; ++i)
        burst();
    EXPECT_EQ(tweens.PoolCapacity(), capacity);
}

}  // namespace
