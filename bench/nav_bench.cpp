// Navigation on a house-sized scene: a 40 x 30 m lot with a 20 x 14 m house on it (outer and
// inner walls with doorways, 40 pieces of furniture):
//   nav_build:  building the navigation mesh from the scene's colliders (Navigation::Rebuild);
//   nav_path:   FindPath between random places on the mesh, with the 50th and 99th percentile
//               and the slowest query of all queries of the run as counters (microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/core/world.hpp"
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
