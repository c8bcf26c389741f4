// The engine core against hand-written equivalents, measured in the same run:
//   update_dispatch: Update() sent to 10,000 components by the World's frame (a whole frame,
//                    with its other phases idle), against a plain loop of virtual calls over the
//                    same components;
//   routines:        10,000 routines that each wait and resume every frame, against 10,000
//                    hand-written timer callbacks;
//   bytes_per_wait:  bytes allocated per wait once the routines are running;
//   remove_components: 100,000 components destroyed one by one on one object and released at
//                    the end of the frame, against freeing the same components from a plain
//                    vector;
//   destroy_siblings: 100,000 children of one parent destroyed one by one, against freeing the
//                    same objects from a plain vector;
//   destroy_tree:    one tree of 100,000 objects (100 branches of 999, each with a component)
//                    destroyed at once, against freeing the same objects from a plain vector.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/core/world.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCount = 10000;
constexpr float kDt = 0.01f;

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_UpdateDispatch(benchmark::State& state) {
    engine::World world(Quiet());
    // The baseline calls the same components through a plain loop of virtual calls.
    std::vector<engine::Component*> plain;
    for (int i = 0; i < kCount; ++i)
        plain.push_back(world.CreateObject("T").AddComponent<Ticker>());
    world.Step(kDt);  // starts them

    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Step(kDt);
        auto t1 = Clock::now();
        for (engine::Component* c : plain)
            c->Update();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["engine_us"] = engineSeconds * 1e6 / state.iterations();
    state.counters["plain_us"] = plainSeconds * 1e6 / state.iterations();
    state.counters["ratio"] = engineSeconds / plainSeconds;
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

struct Host : engine::Component {};

engine::Routine Loop(int& counter) {
    for (;;) {
        co_await engine::Wait(kDt);
        ++counter;
    }
}

// The hand-written equivalent: each timer keeps a due time and a callback that re-arms it.
struct Timer {
    double due;
    void (*fn)(Timer&, double now);
    int* counter;
};
void Rearm(Timer& t, double now) {
    ++*t.counter;
    t.due = now + kDt;
}

void BM_Routines(benchmark::State& state) {
    engine::World world(Quiet());
    Host& host = *world.CreateObject("Host").AddComponent<Host>();
    int routineCount = 0, timerCount = 0;
    for (int i = 0; i < kCount; ++i)
        host.StartRoutine(Loop(routineCount));
    std::vector<Timer> timers(kCount, Timer{kDt, &Rearm, &timerCount});
    double now = 0;
    for (int i = 0; i < 3; ++i)
        world.Step(kDt);  // warm up the queues

    double engineSeconds = 0, plainSeconds = 0;
    const size_t bytesBefore = bench::AllocatedBytes();
    const int resumesBefore = routineCount;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Step(kDt);
        auto t1 = Clock::now();
        now += kDt;
        for (auto& t : timers)
            if (t.due <= now + 1e-6) t.fn(t, now);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double waits = routineCount - resumesBefore;
    state.counters["engine_us"] = engineSeconds * 1e6 / state.iterations();
    state.counters["callbacks_us"] = plainSeconds * 1e6 / state.iterations();
    state.counters["ratio"] = engineSeconds / plainSeconds;
    state.counters["bytes_per_wait"] =
        waits > 0 ? static_cast<double>(bench::AllocatedBytes() - bytesBefore) / waits : 0.0;
    benchmark::DoNotOptimize(timerCount);
}
BENCHMARK(BM_Routines)->Unit(benchmark::kMicrosecond);

constexpr int kMany = 100000;

struct Lens : engine::Component {
    float fov = 60.0f;
    void OnDestroy() override { fov = 0.0f; }
};

// Times `destroy` (engine) and `plain` (baseline) on fresh state made by `build` each iteration.
template <class Build, class Destroy, class Plain>
void TimeDestruction(benchmark::State& state, Build&& build, Destroy&& destroy, Plain&& plain) {
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        engine::World world(Quiet());
        auto made = build(world);
        std::vector<std::unique_ptr<Lens>> baseline;
        for (int i = 0; i < kMany; ++i)
            baseline.push_back(std::make_unique<Lens>());
        auto t0 = Clock::now();
        destroy(world, made);
        auto t1 = Clock::now();
        plain(baseline);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["engine_ms"] = engineSeconds * 1e3 / state.iterations();
    state.counters["plain_ms"] = plainSeconds * 1e3 / state.iterations();
    state.counters["ratio"] = engineSeconds / plainSeconds;
    state.counters["ns_per_item"] = engineSeconds * 1e9 / state.iterations() / kMany;
}

void FreeAll(std::vector<std::unique_ptr<Lens>>& v) {
    for (auto& p : v) {
        p->OnDestroy();
        p.reset();
    }
    v.clear();
}

void BM_RemoveComponents(benchmark::State& state) {
    TimeDestruction(
        state,
        [](engine::World& world) {
            std::vector<Lens*> lenses;
            engine::SceneObject& rig = world.CreateObject("Rig");
            for (int i = 0; i < kMany; ++i)
                lenses.push_back(rig.AddComponent<Lens>());
            return lenses;
        },
        [](engine::World& world, std::vector<Lens*>& lenses) {
            for (Lens* l : lenses)
                world.Destroy(*l);
            world.Step(kDt);
        },
        FreeAll);
}
BENCHMARK(BM_RemoveComponents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DestroySiblings(benchmark::State& state) {
    TimeDestruction(
        state,
        [](engine::World& world) {
            std::vector<engine::SceneObject*> kids;
            engine::SceneObject& parent = world.CreateObject("Parent");
            for (int i = 0; i < kMany; ++i)
                kids.push_back(&world.CreateObject("Kid", &parent));
            return kids;
        },
        [](engine::World& world, std::vector<engine::SceneObject*>& kids) {
            for (engine::SceneObject* k : kids)
                world.Destroy(*k);
            world.Step(kDt);
        },
        FreeAll);
}
BENCHMARK(BM_DestroySiblings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DestroyTree(benchmark::State& state) {
    TimeDestruction(
        state,
        [](engine::World& world) {
            engine::SceneObject* root = &world.CreateObject("Root");
            for (int b = 0; b < 100; ++b) {
                engine::SceneObject& branch = world.CreateObject("Branch", root);
                branch.AddComponent<Lens>();
                for (int i = 0; i < kMany / 100 - 1; ++i)
                    world.CreateObject("Leaf", &branch).AddComponent<Lens>();
            }
            return root;
        },
        [](engine::World& world, engine::SceneObject* root) {
            world.Destroy(*root);
            world.Step(kDt);
        },
        FreeAll);
}
BENCHMARK(BM_DestroyTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
