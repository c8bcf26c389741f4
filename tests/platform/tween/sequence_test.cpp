/*
 * Builds sequences of tweens and callbacks in a test world and checks where each item falls on the
 * sequence's single clock. A sequence is assembled between frames, since it takes no more items
 * once it has started; Step and StepFor then drive it, and the tests read the animated values, the
 * trace of callbacks and the handle's state. They cover the loop types, the effect of destroyed
 * targets and the refusal of late items. Expected values follow from linear easing and the time
 * stepped so far.
 */
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

// Times are sums of many frame lengths, so animated values are compared with this tolerance and
// not exactly.
constexpr float kEps = 1e-3f;

class SequenceTest : public testing_support::WorldTest {
  protected:
    Tweens& tweens = world.Get<Tweens>();
    SceneObject& cube = world.CreateObject("Cube");
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> trace;

    // Two half-second linear value tweens, one after the other, and a call at the end.
    Sequence TwoSteps() {
        // The sequence does not start until the world is stepped, so a caller can still set loops
        // on the returned handle.
        Sequence s = tweens.CreateSequence();
        s.Append(tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [this](float x) { a = x; })
                     .SetEase(Ease::Linear))
            .Append(tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [this](float x) { b = x; })
                        .SetEase(Ease::Linear))
            .AppendCallback([this] { trace.push_back("end"); });
        return s;
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackPlaceItemsOnOneClock) {
    cube.GetTransform().SetLocalScale(glm::vec3(1.0f));
    Sequence s = tweens.CreateSequence();
    // Scale runs from 0 to 0.2 and the joined move from 0 to 0.4. The interval starts after the
    // longer of the two and ends at 0.5, where the callback sits; the last scale runs from 0.5 to
    // 0.7. InsertCallback takes an absolute time and does not lengthen the sequence.
    s.Append(tweens.Scale(cube, 2.0f, 0.2f).SetEase(Ease::Linear))
        .Join(tweens.Move(cube, {1, 0, 0}, 0.4f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .AppendCallback([&] { trace.push_back("callback"); })
        .Append(tweens.Scale(cube, 1.0f, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { trace.push_back("at zero"); })
        .OnComplete([&] { trace.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.7f);
    // At 0.1 s the scale is half way from 1 to 2, and the move has covered a quarter of its 0.4 s.
    StepFor(0.1);
    EXPECT_NEAR(cube.GetTransform().LocalScale().x, 1.5f, kEps);
    EXPECT_NEAR(cube.GetTransform().Position().x, 0.25f, kEps) << "joined: both start at 0";
    EXPECT_EQ(trace, (std::vector<std::string>{"at zero"}));
    StepFor(0.35);  // 0.45 s: inside the interval
    EXPECT_NEAR(cube.GetTransform().LocalScale().x, 2.0f, kEps);
    EXPECT_NEAR(cube.GetTransform().Position().x, 1.0f, kEps);
    EXPECT_EQ(trace.size(), 1u);
    // The last scale is half way from 2 to 1. A step reads its start value when its turn comes;
    // had it been read when the sequence was built, the scale would have gone from 1 to 1.
    StepFor(0.15);  // 0.6 s
    EXPECT_EQ(trace.back(), "callback");
    EXPECT_NEAR(cube.GetTransform().LocalScale().x, 1.5f, kEps) << "the last step starts from 2";
    StepFor(0.2);
    EXPECT_NEAR(cube.GetTransform().LocalScale().x, 1.0f, kEps);
    EXPECT_EQ(trace, (std::vector<std::string>{"at zero", "callback", "complete"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsRewindEveryStepBeforeTheNextPass) {
    Sequence s = TwoSteps().SetLoops(2, LoopType::Restart);
    // The first step is over and the second is 0.25 s into its 0.5 s.
    StepFor(0.75);
    EXPECT_NEAR(a, 1.0f, kEps);
    EXPECT_NEAR(b, 0.5f, kEps);
    StepFor(0.5);  // 1.25 s: a quarter into the second pass
    EXPECT_NEAR(a, 0.5f, kEps);
    EXPECT_FLOAT_EQ(b, 0.0f) << "rewound to its start, not left at its end";
    EXPECT_EQ(s.CompletedLoops(), 1);
    // Now at 2.25 s, past the end of the second and last pass at 2.0 s.
    StepFor(1.0);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"end", "end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheWholeSequenceBackward) {
    Sequence s = TwoSteps().SetLoops(2, LoopType::Yoyo);
    StepFor(1.25);  // the backward pass, a quarter in: b half way down, a still at its end
    EXPECT_NEAR(a, 1.0f, kEps);
    EXPECT_NEAR(b, 0.5f, kEps);
    // At 1.75 s the backward pass stands where the forward one stood at 0.25 s: a is half way, and
    // b is back at its start.
    StepFor(0.5);
    EXPECT_NEAR(a, 0.5f, kEps);
    EXPECT_FLOAT_EQ(b, 0.0f);
    StepFor(0.5);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(trace.size(), 1u) << "sequence callbacks run on forward passes only";
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IncrementalLoopsContinueFromWhereEachPassEnded) {
    Sequence s = tweens.CreateSequence().SetLoops(3, LoopType::Incremental);
    // A relative move adds its offset to the start position, and each incremental pass starts from
    // the end of the one before. After 1.25 s that is two full passes and a half, 2.5; after the
    // third pass it is 3.
    s.Append(tweens.LocalMove(cube, {1, 0, 0}, 0.5f).SetRelative().SetEase(Ease::Linear));
    StepFor(1.25);
    EXPECT_NEAR(cube.GetTransform().LocalPosition().x, 2.5f, kEps);
    StepFor(1.0);
    EXPECT_NEAR(cube.GetTransform().LocalPosition().x, 3.0f, kEps);
}

TEST_F(SequenceTest, EndlessSequenceRepeatsUntilItsTargetGoes) {
    // A loop count of -1 never runs out. Real time is set on the sequence and its steps follow it,
    // so they advance even at time scale 0.
    Sequence s = tweens.CreateSequence(&cube).SetLoops(-1).SetRealtime();
    s.Append(tweens.Scale(cube, 1.2f, 0.2f))
        .Append(tweens.Scale(cube, 1.0f, 0.2f))
        .AppendCallback([&] { trace.push_back("pass"); });
    world.GetTime().timeScale = 0.0f;
    StepFor(2.05);
    EXPECT_EQ(trace.size(), 5u) << "five passes of 0.4 s in real time";
    EXPECT_TRUE(tweens.IsTweening(cube));
    // The count is 1: the sequence is one entry for cube, and its two scale steps are not counted
    // on top of it.
    EXPECT_EQ(tweens.Kill(cube), 1);
    EXPECT_FALSE(s.IsActive());
    StepFor(1.0);
    EXPECT_EQ(trace.size(), 5u);
}

TEST_F(SequenceTest, ADestroyedStepTargetEndsOnlyThatStep) {
    SceneObject& other = world.CreateObject("Other");
    // This sequence has no target of its own, so losing the object of one step does not end it.
    // The joined move still reaches its end and OnComplete runs.
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.Move(other, {1, 0, 0}, 0.5f))
        .Join(tweens.Move(cube, {0, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .OnComplete([&] { trace.push_back("complete"); });
    StepFor(0.1);
    world.Destroy(other);
    StepFor(0.5);
    EXPECT_NEAR(cube.GetTransform().Position().y, 1.0f, kEps);
    EXPECT_EQ(trace, (std::vector<std::string>{"complete"}));

    SceneObject& owner = world.CreateObject("Owner");
    Sequence owned = tweens.CreateSequence(&owner);
    // The step moves cube, which stays alive; only the owner of the sequence is destroyed.
    owned.Append(tweens.Move(cube, {0, 5, 0}, 1.0f));
    Step();
    world.Destroy(owner);
    StepFor(0.1);
    EXPECT_FALSE(owned.IsActive()) << "a sequence dies with its own target";
}

TEST_F(SequenceTest, ItemsAddedAfterTheStartAreRefused) {
    Sequence s = TwoSteps();
    Step();
    // Created as a tween in its own right. As the sequence refuses it, the duration stays at 1.0,
    // and the tween ends by itself within the 0.2 s stepped below.
    Tween late = tweens.Value(nullptr, 0.0f, 1.0f, 0.1f, [](float) {});
    s.Append(late);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already started"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    StepFor(0.2);
    EXPECT_FALSE(late.IsActive()) << "the refused tween plays on its own";
}

}  // namespace
