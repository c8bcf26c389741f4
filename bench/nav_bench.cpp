// Navigation on a house-sized scene: a 40 x 30 m lot with a 20 x 14 m house on it (outer and
// inner walls with doorways, 40 pieces of furniture):
//   nav_build:      building the whole navigation mesh from the scene's colliders at once
//                   (Navigation::Rebuild, the worker threads building its tiles side by side);
//   nav_first:      the mesh built in the background from the first frame with an agent, frames
//                   paced at 60 per second: the frames it takes and the longest frame meanwhile
//                   (the main thread's share);
//   nav_furniture:  a table moved by a task, paced the same way: the frames until its tile is
//                   rebuilt, the longest frame meanwhile and the time the rebuild took;
//   nav_too_large:  the first frame of a walking agent on a floor of 1, 3 and 1,000 km (sides),
//                   which no mesh may hold: it is refused in bounded time;
//   nav_path:       FindPath between random places on the mesh, with the 50th and 99th
//                   percentile and the slowest query of all queries of the run as counters
//                   (microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/collider.hpp"

namespace {

using Clock = std::chrono::steady_clock;

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

void Box(engine::World& world, glm::vec3 center, glm::vec3 size) {
    engine::SceneObject& o = world.CreateObject("Box");
    o.GetTransform().SetPosition(center);
    o.AddComponent<engine::BoxCollider>()->size = size;
}

// A wall from (x0, z0) to (x1, z1) along one axis, with doorways (centre positions along the
// wall, 1 m wide).
void Wall(engine::World& world, float x0, float z0, float x1, float z1,
          std::vector<float> doors = {}) {
    constexpr float kThick = 0.2f, kHeight = 2.8f, kDoor = 1.0f;
    const bool alongX = z0 == z1;
    const float a = alongX ? x0 : z0, b = alongX ? x1 : z1;
    std::sort(doors.begin(), doors.end());
    float from = a;
    auto piece = [&](float s, float e) {
        if (e - s < 0.05f) return;
        const float mid = (s + e) * 0.5f, len = e - s;
        if (alongX)
            Box(world, {mid, kHeight / 2, z0}, {len, kHeight, kThick});
        else
            Box(world, {x0, kHeight / 2, mid}, {kThick, kHeight, len});
    };
    for (float d : doors) {
        piece(from, d - kDoor / 2);
        from = d + kDoor / 2;
    }
    piece(from, b);
}

void BuildHouse(engine::World& world) {
    Box(world, {0, -0.5f, 0}, {40, 1, 30});  // the lot
    // Outer walls of a 20 x 14 m house, front and back doors.
    Wall(world, -10, -7, 10, -7, {0});
    Wall(world, -10, 7, 10, 7, {4});
    Wall(world, -10, -7, -10, 7);
    Wall(world, 10, -7, 10, 7, {-3});
    // Inner walls: a hall across the middle, three rooms on each side.
    Wall(world, -10, -1, 10, -1, {-6, 0, 6});
    Wall(world, -10, 1, 10, 1, {-6, 2, 6});
    Wall(world, -3.5f, -7, -3.5f, -1);
    Wall(world, 3.5f, -7, 3.5f, -1);
    Wall(world, -3.5f, 1, -3.5f, 7);
    Wall(world, 3.5f, 1, 3.5f, 7);
    // Furniture: beds, tables, sofas, counters, shelves and chairs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(0.4f, 1.8f), height(0.4f, 1.2f);
    const float roomX[3] = {-6.75f, 0.0f, 6.75f};
    const float roomZ[2] = {-4.0f, 4.0f};
    int placed = 0;
    for (float rz : roomZ)
        for (float rx : roomX)
            for (int i = 0; i < 6 && placed < 36; ++i, ++placed) {
                std::uniform_real_distribution<float> dx(-2.2f, 2.2f), dz(-1.8f, 1.8f);
                const float h = height(rng);
                Box(world, {rx + dx(rng), h / 2, rz + dz(rng)}, {size(rng), h, size(rng)});
            }
    // A garden bench, a shed and two planters outside.
    Box(world, {-15, 0.25f, -10}, {2, 0.5f, 0.6f});
    Box(world, {15, 1.2f, 10}, {3, 2.4f, 3});
    Box(world, {12, 0.4f, -11}, {1, 0.8f, 1});
    Box(world, {-13, 0.4f, 11}, {1, 0.8f, 1});
}

void BM_NavMeshBuild(benchmark::State& state) {
    engine::World world(Quiet());
    BuildHouse(world);
    auto& nav = world.Get<engine::Navigation>();
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.Rebuild());
    const auto& stats = nav.LastBuild();
    state.counters["triangles"] = stats.triangles;
    state.counters["polygons"] = stats.polygons;
    state.counters["tiles"] = stats.tiles;
    state.counters["build_ms"] = stats.milliseconds;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

constexpr float kFrame = 1.0f / 60.0f;

// Steps frames at the pace of the game (one every 1/60 s of real time) until the mesh is built;
// the number of frames and the longest one.
void StepUntilBuilt(engine::World& world, engine::Navigation& nav, int& frames, double& longest) {
    frames = 0;
    longest = 0.0;
    const auto frameTime = std::chrono::duration<double>(kFrame);
    do {
        const auto t0 = Clock::now();
        world.Step(kFrame);
        const auto t1 = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++frames;
        std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(frameTime));
    } while (nav.IsBuilding() && frames < 10000);
}

void BM_NavMeshFirstBuild(benchmark::State& state) {
    double frames = 0, longest = 0, buildMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Quiet());
        BuildHouse(*world);
        auto& nav = world->Get<engine::Navigation>();
        engine::SceneObject& walker = world->CreateObject("Walker");
        walker.GetTransform().SetPosition({-5, 0, -4});
        state.ResumeTiming();
        walker.AddComponent<engine::NavMeshAgent>();
        int n = 0;
        double worst = 0;
        StepUntilBuilt(*world, nav, n, worst);
        frames += n;
        longest = std::max(longest, worst);
        buildMs += nav.LastBuild().milliseconds;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / state.iterations();
    state.counters["longest_frame_ms"] = longest;
    state.counters["build_ms"] = buildMs / state.iterations();
}
BENCHMARK(BM_NavMeshFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NavMeshFurnitureMoved(benchmark::State& state) {
    engine::World world(Quiet());
    BuildHouse(world);
    auto& nav = world.Get<engine::Navigation>();
    nav.Rebuild();
    engine::SceneObject& table = world.CreateObject("Table");
    table.AddComponent<engine::BoxCollider>()->size = {1.6f, 0.8f, 0.9f};
    const glm::vec3 places[2] = {{-6.0f, 0.4f, -4.0f}, {-7.5f, 0.4f, -3.0f}};
    int next = 0, tiles = 0;
    double frames = 0, longest = 0, buildMs = 0;
    for (auto _ : state) {
        table.GetTransform().SetPosition(places[next++ % 2]);
        int n = 0;
        double worst = 0;
        StepUntilBuilt(world, nav, n, worst);
        frames += n;
        longest = std::max(longest, worst);
        buildMs += nav.LastBuild().milliseconds;
        tiles = nav.LastBuild().tiles;
    }
    state.counters["frames"] = frames / state.iterations();
    state.counters["longest_frame_ms"] = longest;
    state.counters["build_ms"] = buildMs / state.iterations();
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_NavMeshFurnitureMoved)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NavMeshTooLarge(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(Quiet());
        Box(*world, {0, -0.5f, 0}, {side, 1, side});
        world->CreateObject("Walker").AddComponent<engine::NavMeshAgent>();
        state.ResumeTiming();
        world->Step(kFrame);
        state.PauseTiming();
        benchmark::DoNotOptimize(world->Get<engine::Navigation>().HasMesh());
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavMeshTooLarge)->Arg(1000)->Arg(3000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_PathQuery(benchmark::State& state) {
    engine::World world(Quiet());
    BuildHouse(world);
    auto& nav = world.Get<engine::Navigation>();
    nav.Rebuild();

    // Random places on the mesh, in pairs.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-19.5f, 19.5f), z(-14.5f, 14.5f);
    std::vector<glm::vec3> places;
    while (places.size() < 1024) {
        glm::vec3 p;
        if (nav.SamplePosition({x(rng), 0.0f, z(rng)}, 0.3f, p)) places.push_back(p);
    }
    std::vector<double> micros;
    size_t next = 0, found = 0;
    for (auto _ : state) {
        const glm::vec3& a = places[next % places.size()];
        const glm::vec3& b = places[(next * 7 + 3) % places.size()];
        ++next;
        const auto t0 = Clock::now();
        auto path = nav.FindPath(a, b);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(path.data());
        found += path.empty() ? 0 : 1;
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    auto percentile = [&](double p) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(p * micros.size()))];
    };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["found_share"] = static_cast<double>(found) / micros.size();
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
