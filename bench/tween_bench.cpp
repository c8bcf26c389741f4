// The tween engine against hand-written equivalents, measured in the same run:
//   float_tweens:   64,000 float tweens (linear, looping so none ends) advanced by the World's
//                   frame, against a plain loop that lerps 64,000 floats by their own clocks;
//   tween_churn:    64,000 float tweens with a completion callback made, played to their end and
//                   made again, frame after frame: bytes allocated per tween once warm;
//   sequence_churn: the same with three-step sequences (move, scale joined, callback).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCount = 64000;
constexpr float kDt = 1.0f / 60.0f;

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

// What a game would write by hand: a start, an end, a length and a clock per value.
struct PlainLerp {
    float from, to, duration, elapsed;
};

void BM_FloatTweens(benchmark::State& state) {
    engine::World world(Quiet());
    engine::Tweens& tweens = world.Get<engine::Tweens>();
    std::vector<float> tweened(kCount, 0.0f), plain(kCount, 0.0f);
    std::vector<PlainLerp> lerps(kCount);
    for (int i = 0; i < kCount; ++i) {
        const float duration = 1.0f + static_cast<float>(i % 7) * 0.1f;
        tweens.Value(nullptr, 0.0f, 1.0f, duration, [p = &tweened[i]](float x) { *p = x; })
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
        lerps[i] = {0.0f, 1.0f, duration, 0.0f};
    }
    world.Step(kDt);

    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Step(kDt);
        auto t1 = Clock::now();
        for (int i = 0; i < kCount; ++i) {
            PlainLerp& l = lerps[i];
            l.elapsed += kDt;
            if (l.elapsed >= l.duration) l.elapsed -= l.duration;
            plain[i] = l.from + (l.to - l.from) * (l.elapsed / l.duration);
        }
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(plain.data());
    benchmark::DoNotOptimize(tweened.data());
    state.counters["tweens_us"] = engineSeconds * 1e6 / state.iterations();
    state.counters["lerp_us"] = plainSeconds * 1e6 / state.iterations();
    state.counters["ratio"] = engineSeconds / plainSeconds;
    state.counters["ns_per_tween"] = engineSeconds * 1e9 / state.iterations() / kCount;
}
BENCHMARK(BM_FloatTweens)->Unit(benchmark::kMicrosecond);

// Makes `kCount` short tweens and plays them to their end.
void ChurnRound(engine::World& world, std::vector<float>& values, int& completed) {
    engine::Tweens& tweens = world.Get<engine::Tweens>();
    for (int i = 0; i < kCount; ++i)
        tweens.Value(nullptr, 0.0f, 1.0f, 0.05f, [p = &values[i]](float x) { *p = x; })
            .SetEase(engine::Ease::OutQuad)
            .OnComplete([&completed] { ++completed; });
    for (int f = 0; f < 5; ++f)
        world.Step(kDt);
}

void BM_TweenChurn(benchmark::State& state) {
    engine::World world(Quiet());
    std::vector<float> values(kCount, 0.0f);
    int completed = 0;
    ChurnRound(world, values, completed);  // warm-up: the pool and the update list grow here
    const size_t bytesBefore = bench::AllocatedBytes();
    const size_t countBefore = bench::AllocationCount();
    const int completedBefore = completed;
    for (auto _ : state)
        ChurnRound(world, values, completed);
    const double made = static_cast<double>(completed - completedBefore);
    state.counters["bytes_per_tween"] =
        made > 0 ? static_cast<double>(bench::AllocatedBytes() - bytesBefore) / made : 0.0;
    state.counters["allocs_per_tween"] =
        made > 0 ? static_cast<double>(bench::AllocationCount() - countBefore) / made : 0.0;
    state.counters["pool_records"] =
        static_cast<double>(world.Get<engine::Tweens>().PoolCapacity());
    state.SetItemsProcessed(static_cast<int64_t>(made));
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMillisecond);

void SequenceRound(engine::World& world, std::vector<engine::SceneObject*>& objects, int& done) {
    engine::Tweens& tweens = world.Get<engine::Tweens>();
    for (engine::SceneObject* o : objects) {
        engine::Sequence s = tweens.CreateSequence(o);
        s.Append(tweens.Move(*o, {1, 2, 3}, 0.03f))
            .Join(tweens.Scale(*o, 1.3f, 0.03f))
            .AppendCallback([&done] { ++done; });
    }
    for (int f = 0; f < 4; ++f)
        world.Step(kDt);
}

void BM_SequenceChurn(benchmark::State& state) {
    engine::World world(Quiet());
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < kCount / 8; ++i)
        objects.push_back(&world.CreateObject("Coin"));
    int done = 0;
    SequenceRound(world, objects, done);
    const size_t bytesBefore = bench::AllocatedBytes();
    const int doneBefore = done;
    for (auto _ : state)
        SequenceRound(world, objects, done);
    const double made = static_cast<double>(done - doneBefore);
    state.counters["bytes_per_sequence"] =
        made > 0 ? static_cast<double>(bench::AllocatedBytes() - bytesBefore) / made : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(made));
}
BENCHMARK(BM_SequenceChurn)->Unit(benchmark::kMillisecond);

}  // namespace
