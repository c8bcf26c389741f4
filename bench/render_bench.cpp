// The camera registry at the size of the game and beyond: one camera switched off and on again
// among 500 and among 50,000 cameras listed on one object, both measured in the same run. The
// cost of a toggle should not follow the number of cameras: `ratio` is the 50,000 case over the
// 500 one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"

namespace {

using Clock = std::chrono::steady_clock;

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

// A world with `count` enabled cameras on one object.
struct Rig {
    explicit Rig(int count) : world(Quiet()) {
        engine::SceneObject& o = world.CreateObject("Rig");
        for (int i = 0; i < count; ++i)
            cameras.push_back(o.AddComponent<engine::Camera>());
    }
    // Toggles the next camera (a stride, so removals land all over the list).
    void Toggle() {
        engine::Camera* c = cameras[next];
        next = (next + 7919) % cameras.size();
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    engine::World world;
    std::vector<engine::Camera*> cameras;
    size_t next = 0;
};

void BM_CameraToggle(benchmark::State& state) {
    Rig small(500), large(50000);
    double smallSeconds = 0, largeSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        small.Toggle();
        auto t1 = Clock::now();
        large.Toggle();
        auto t2 = Clock::now();
        smallSeconds += std::chrono::duration<double>(t1 - t0).count();
        largeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ns_500"] = smallSeconds * 1e9 / state.iterations();
    state.counters["ns_50000"] = largeSeconds * 1e9 / state.iterations();
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_CameraToggle);

}  // namespace
