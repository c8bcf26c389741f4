// Physics bookkeeping that must not grow with the square of the world:
//   collider_removal: switching off every one of N static colliders that stand in the physics
//                     world, in creation order; reported per collider, so that a cost that does
//                     not grow with N reads the same for every N;
//   world_teardown:   destroying a World of N objects with a static collider each (every object
//                     and service goes), per collider.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace {

using Clock = std::chrono::steady_clock;

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

// N unit boxes on a grid, joined to the physics world.
std::vector<engine::BoxCollider*> Boxes(engine::World& world, int n) {
    std::vector<engine::BoxCollider*> boxes;
    boxes.reserve(n);
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = world.CreateObject("Box");
        o.GetTransform().SetPosition({(i % 500) * 2.0f, 0.0f, (i / 500) * 2.0f});
        boxes.push_back(o.AddComponent<engine::BoxCollider>());
    }
    world.Get<engine::Physics>().SyncTransforms();
    return boxes;
}

void BM_ColliderRemoval(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Quiet());
        auto boxes = Boxes(*world, n);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        for (engine::BoxCollider* b : boxes)
            b->SetEnabled(false);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_collider"] =
        seconds * 1e6 / (static_cast<double>(n) * state.iterations());
}
BENCHMARK(BM_ColliderRemoval)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_WorldTeardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Quiet());
        Boxes(*world, n);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        world.reset();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["us_per_collider"] =
        seconds * 1e6 / (static_cast<double>(n) * state.iterations());
}
BENCHMARK(BM_WorldTeardown)->Arg(20000)->Arg(199000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
