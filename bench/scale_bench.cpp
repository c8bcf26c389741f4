// Costs that should follow what changed, not the size of the world. Each case is measured on a
// small and a large world in the same run, and `ratio` is the large case over the small one:
//   ray:            one ray cast down onto a scene of 500 / 5,000 static box colliders, each six
//                   levels deep under parents that are offset and turned;
//   character_move: one small step of a character controller standing among those colliders;
//   ui_hit_test:    one hit test on a canvas of 500 / 5,000 images, each time over another image;
//   frame:          one frame (World::Step and the window's list of what to draw) of 500 / 5,000
//                   shapes with a static collider each, of which 50 move every frame; reported
//                   with the allocations per frame and the collider poses physics re-synced per
//                   frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "app/scene_draw_list.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

using Clock = std::chrono::steady_clock;

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// --- a deep static scene -----------------------------------------------------------------------

constexpr int kDepth = 6;  // a leaf has five ancestors

// `count` leaf objects six levels deep, spread over a square of about 2 m per leaf, each with a
// 1 m box collider (and, with `shapes`, a box shape). The groups above them are offset and turned
// a little, so that every world pose is a real product of six local ones.
struct DeepScene {
    DeepScene(int count, bool shapes) : world(Quiet()) {
        engine::SceneObject& root = world.CreateObject("Level");
        const int fan = static_cast<int>(std::ceil(std::pow(count, 1.0 / (kDepth - 1))));
        Grow(root, 2, fan, count, shapes);
        side = std::sqrt(static_cast<float>(count)) * 2.0f;
        engine::SceneObject& floor = world.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>()->size = {side * 4, 1, side * 4};
        world.Get<engine::Physics>().SyncTransforms();
        world.Step(0.02f);
    }

    void Grow(engine::SceneObject& parent, int depth, int fan, int count, bool shapes) {
        for (int i = 0; i < fan && static_cast<int>(leaves.size()) < count; ++i) {
            engine::SceneObject& o = world.CreateObject("Node", &parent);
            engine::Transform& t = o.GetTransform();
            if (depth < kDepth) {
                t.SetLocalPosition({0.01f * i, 0.0f, -0.01f * i});
                t.SetLocalEulerAngles({0.0f, 0.5f * i, 0.0f});
                Grow(o, depth + 1, fan, count, shapes);
                continue;
            }
            const int n = static_cast<int>(leaves.size());
            const int row = static_cast<int>(std::sqrt(static_cast<float>(count)));
            t.SetPosition({(n % row) * 2.0f, 0.5f, (n / row) * 2.0f});
            o.AddComponent<engine::BoxCollider>();
            if (shapes) o.AddComponent<engine::ShapeRenderer>();
            leaves.push_back(&o);
        }
    }

    engine::World world;
    std::vector<engine::SceneObject*> leaves;
    float side = 0.0f;
};

// Leaf k in a stride that visits the whole scene.
engine::SceneObject& Pick(DeepScene& s, size_t& next) {
    engine::SceneObject& o = *s.leaves[next];
    next = (next + 7919) % s.leaves.size();
    return o;
}

void BM_RayAmongStaticColliders(benchmark::State& state) {
    DeepScene small(500, false), large(5000, false);
    engine::Physics& ps = small.world.Get<engine::Physics>();
    engine::Physics& pl = large.world.Get<engine::Physics>();
    size_t ns = 0, nl = 0;
    double smallSeconds = 0, largeSeconds = 0;
    int hits = 0;
    for (auto _ : state) {
        const glm::vec3 a = Pick(small, ns).GetTransform().Position() + glm::vec3(0, 5, 0);
        const glm::vec3 b = Pick(large, nl).GetTransform().Position() + glm::vec3(0, 5, 0);
        engine::RaycastHit hit;
        const auto t0 = Clock::now();
        hits += ps.Raycast(a, {0, -1, 0}, 10.0f, hit);
        const auto t1 = Clock::now();
        hits += pl.Raycast(b, {0, -1, 0}, 10.0f, hit);
        const auto t2 = Clock::now();
        smallSeconds += Seconds(t0, t1);
        largeSeconds += Seconds(t1, t2);
    }
    if (hits != 2 * static_cast<int>(state.iterations())) state.SkipWithError("a ray missed");
    state.counters["us_500"] = smallSeconds * 1e6 / state.iterations();
    state.counters["us_5000"] = largeSeconds * 1e6 / state.iterations();
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_RayAmongStaticColliders);

// A character standing on the floor beside the first leaf, stepping back and forth.
struct Walker {
    explicit Walker(DeepScene& s) : scene(s) {
        engine::SceneObject& o = s.world.CreateObject("Walker");
        o.GetTransform().SetPosition({1.0f, 0.0f, 1.0f});
        cc = o.AddComponent<engine::CharacterController>();
        cc->radius = 0.3f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
        cc->Move({0, -0.1f, 0});
    }
    void Step() {
        cc->Move({forward ? 0.05f : -0.05f, -0.01f, 0.0f});
        forward = !forward;
    }
    DeepScene& scene;
    engine::CharacterController* cc = nullptr;
    bool forward = true;
};

void BM_CharacterMoveAmongStaticColliders(benchmark::State& state) {
    DeepScene small(500, false), large(5000, false);
    Walker ws(small), wl(large);
    double smallSeconds = 0, largeSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ws.Step();
        const auto t1 = Clock::now();
        wl.Step();
        const auto t2 = Clock::now();
        smallSeconds += Seconds(t0, t1);
        largeSeconds += Seconds(t1, t2);
    }
    if (!ws.cc->IsGrounded() || !wl.cc->IsGrounded()) state.SkipWithError("a walker fell");
    state.counters["us_500"] = smallSeconds * 1e6 / state.iterations();
    state.counters["us_5000"] = largeSeconds * 1e6 / state.iterations();
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_CharacterMoveAmongStaticColliders);

// --- the UI ------------------------------------------------------------------------------------

// A 1920 x 1080 canvas with `count` 16 x 16 images in rows, under a few panels.
struct Panels {
    explicit Panels(int count) : world(Quiet()) {
        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>();
        constexpr int kPanels = 10;
        for (int p = 0; p < kPanels; ++p) {
            engine::SceneObject& panel = world.CreateObject("Panel", &canvas);
            auto* rt = panel.AddComponent<engine::RectTransform>();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->sizeDelta = {0, 0};
            for (int i = p; i < count; i += kPanels) {
                engine::SceneObject& o = world.CreateObject("Icon", &panel);
                auto* r = o.AddComponent<engine::RectTransform>();
                r->anchorMin = r->anchorMax = {0, 0};
                r->sizeDelta = {16, 16};
                r->anchoredPosition = {12.0f + (i % 100) * 19.0f, 12.0f + (i / 100) * 19.0f};
                o.AddComponent<engine::Image>();
                centres.push_back(r->anchoredPosition);
            }
        }
        world.Step(1.0f / 60.0f);
    }
    engine::World world;
    std::vector<glm::vec2> centres;  // screen pixels (the canvas scale is 1)
};

void BM_UiHitTest(benchmark::State& state) {
    Panels small(500), large(5000);
    engine::Canvases& cs = small.world.Get<engine::Canvases>();
    engine::Canvases& cl = large.world.Get<engine::Canvases>();
    size_t ns = 0, nl = 0;
    double smallSeconds = 0, largeSeconds = 0;
    int hits = 0;
    for (auto _ : state) {
        const glm::vec2 a = small.centres[ns], b = large.centres[nl];
        ns = (ns + 7919) % small.centres.size();
        nl = (nl + 7919) % large.centres.size();
        const auto t0 = Clock::now();
        hits += cs.Raycast(a).has_value();
        const auto t1 = Clock::now();
        hits += cl.Raycast(b).has_value();
        const auto t2 = Clock::now();
        smallSeconds += Seconds(t0, t1);
        largeSeconds += Seconds(t1, t2);
    }
    if (hits != 2 * static_cast<int>(state.iterations())) state.SkipWithError("a hit test missed");
    state.counters["us_500"] = smallSeconds * 1e6 / state.iterations();
    state.counters["us_5000"] = largeSeconds * 1e6 / state.iterations();
    state.counters["ratio"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_UiHitTest);

// --- a frame -----------------------------------------------------------------------------------

// Moves its object a little every frame.
struct Mover : engine::Component {
    float phase = 0.0f;
    void Update() override {
        phase += 0.1f;
        engine::Transform& t = GetTransform();
        glm::vec3 p = t.LocalPosition();
        p.y = 0.5f + 0.25f * std::sin(phase);
        t.SetLocalPosition(p);
    }
};

struct FrameScene {
    explicit FrameScene(int count) : scene(count, true) {
        engine::World& w = scene.world;
        w.GetTime().fixedDeltaTime = kDt;  // one fixed step per frame
        engine::SceneObject& cam = w.CreateObject("Camera");
        cam.GetTransform().SetPosition({scene.side * 0.5f, 30.0f, -10.0f});
        cam.GetTransform().LookAt({scene.side * 0.5f, 0.0f, scene.side * 0.5f});
        cam.AddComponent<engine::Camera>();
        eye = cam.GetTransform().Position();
        for (size_t i = 0; i < 50; ++i)
            scene.leaves[i * scene.leaves.size() / 50]->AddComponent<Mover>();
        for (int i = 0; i < 3; ++i)
            Frame();  // starts the movers and warms every list up
    }
    void Frame() {
        scene.world.Step(kDt);
        items.Gather(scene.world, eye);
        benchmark::DoNotOptimize(items.Opaque().data());
    }
    static constexpr float kDt = 0.02f;
    DeepScene scene;
    glm::vec3 eye{0.0f};
    app::SceneDrawList items;
};

void BM_FrameOf5000ShapesWith50Moving(benchmark::State& state) {
    FrameScene small(500), large(5000);
    engine::Physics& physics = large.scene.world.Get<engine::Physics>();
    double smallSeconds = 0, largeSeconds = 0;
    size_t allocations = 0;
    const uint64_t syncsBefore = physics.PoseSyncCount();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        small.Frame();
        const auto t1 = Clock::now();
        const size_t before = bench::AllocationCount();
        large.Frame();
        allocations += bench::AllocationCount() - before;
        const auto t2 = Clock::now();
        smallSeconds += Seconds(t0, t1);
        largeSeconds += Seconds(t1, t2);
    }
    // A box draws its sides and its ends.
    if (large.items.Count() != 2 * 5000) state.SkipWithError("not every shape was gathered");
    state.counters["us_500"] = smallSeconds * 1e6 / state.iterations();
    state.counters["us_5000"] = largeSeconds * 1e6 / state.iterations();
    state.counters["ratio"] = largeSeconds / smallSeconds;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["resyncs_per_frame"] =
        static_cast<double>(physics.PoseSyncCount() - syncsBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameOf5000ShapesWith50Moving)->Unit(benchmark::kMicrosecond);

}  // namespace
