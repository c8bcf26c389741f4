// Scene content against hand-written equivalents, measured in the same run, on a generated
// scene of 5,000 objects (50 groups of 99 children, each child with one component holding an
// int, a float, a vector, an array, a reference to an object and one to a component):
//   load_scene:     LoadSceneText (parse, check, create, set fields, bind references, run
//                   OnCreate/OnEnable) against building the same objects and fields in code in
//                   one batch; check_ms is parsing and checking alone, parse_ms the JSON
//                   parser alone;
//   instantiate:    cloning the scene's 5,000-object template (Templates::Instantiate, with its
//                   references remapped) against building the same objects in code;
//   async_switch:   the same scene as a content scene, loaded with LoadSceneAsync over a loaded
//                   copy of itself, one 1/60 s frame after another (stepped as fast as they go)
//                   until it is done: the longest frame, the frames and their total, against a
//                   synchronous LoadScene of it (the whole switch in one frame) measured in the
//                   same run; with the scene file touched before each load (changed/1: it must
//                   be read again, and the frames that go by while it is read are counted too)
//                   or not (changed/0);
//   restart:        LoadScene of the scene that is playing (a restart): the frame that switches,
//                   against reading and building it from its file (LoadSceneFile) after the old
//                   scene is gone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <fmt/format.h>
#include <boost/describe.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/content_library.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/world.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGroups = 50;
constexpr int kPerGroup = 99;  // 50 * (1 + 99) = 5,000 objects
constexpr int kObjects = kGroups * (1 + kPerGroup);

engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.logToStderr = false;
    return o;
}

struct BenchMarker : engine::Component {
    int id = 0;
    float weight = 1.0f;
    glm::vec3 offset{0.0f};
    std::vector<int> codes;
    engine::Ref<engine::SceneObject> next;
    engine::Ref<BenchMarker> partner;
    int created = 0;
    void OnCreate() override { ++created; }
    BOOST_DESCRIBE_CLASS(BenchMarker, (), (id, weight, offset, codes, next, partner), (), ())
};
ENGINE_REGISTER_COMPONENT(BenchMarker);

// The group objects, as a list of objects under `prefix` ("" for roots).
std::string Groups(const std::string& prefix) {
    std::string out;
    for (int g = 0; g < kGroups; ++g) {
        const std::string group = fmt::format("{}/G{}", prefix, g);
        out += fmt::format(R"({}{{"name": "G{}", "transform": {{"position": [{}, 0, 0]}},
             "children": [)",
                           g ? "," : "", g, g);
        for (int i = 0; i < kPerGroup; ++i)
            out += fmt::format(
                R"({}{{"name": "M{}", "components": [{{"type": "BenchMarker", "fields": {{
                  "id": {}, "weight": {}, "offset": [{}, 1, 0], "codes": [1, 2, 3],
                  "next": "{}/M{}", "partner": "{}/M0"}}}}]}})",
                i ? "," : "", i, g * 1000 + i, 0.5 + i, i, group, (i + 1) % kPerGroup, group);
        out += "]}";
    }
    return out;
}

const std::string& SceneText() {
    static const std::string text = R"({"objects": [)" + Groups("") + "]}";
    return text;
}

const std::string& TemplateText() {
    static const std::string text = R"({"objects": [], "templates": [{"name": "Big",
        "children": [)" + Groups("/[Templates]/Big") +
                                    "]}]}";
    return text;
}

// The same objects and fields as the generated scene, built in code.
void BuildInCode(engine::World& world) {
    world.BeginBatch();
    for (int g = 0; g < kGroups; ++g) {
        engine::SceneObject& group = world.CreateObject(fmt::format("G{}", g));
        group.GetTransform().SetLocalPosition({float(g), 0, 0});
        std::vector<engine::SceneObject*> children;
        std::vector<BenchMarker*> markers;
        for (int i = 0; i < kPerGroup; ++i) {
            engine::SceneObject& o = world.CreateObject(fmt::format("M{}", i), &group);
            auto* m = o.AddComponent<BenchMarker>();
            m->id = g * 1000 + i;
            m->weight = 0.5f + i;
            m->offset = {float(i), 1, 0};
            m->codes = {1, 2, 3};
            children.push_back(&o);
            markers.push_back(m);
        }
        for (int i = 0; i < kPerGroup; ++i) {
            markers[i]->next = children[(i + 1) % kPerGroup];
            markers[i]->partner = markers[0];
        }
    }
    world.EndBatch();
}

void BM_LoadScene5000(benchmark::State& state) {
    double loadSeconds = 0, checkSeconds = 0, parseSeconds = 0, codeSeconds = 0;
    for (auto _ : state) {
        double load = 0;
        {
            engine::World world(Quiet());
            const auto t0 = Clock::now();
            const auto r = engine::content::LoadSceneText(world, SceneText());
            load = std::chrono::duration<double>(Clock::now() - t0).count();
            if (!r.Ok() || world.Objects().LiveCount() != 2 * kObjects - kGroups) {
                state.SkipWithError(r.Report().c_str());
                return;
            }
        }
        {
            engine::World world(Quiet());
            const auto t0 = Clock::now();
            const auto errors = engine::content::SceneLoader(world).CheckText(SceneText());
            checkSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            benchmark::DoNotOptimize(errors.data());
        }
        {
            const auto t0 = Clock::now();
            auto doc = nlohmann::json::parse(SceneText());
            parseSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            benchmark::DoNotOptimize(doc);
        }
        {
            engine::World world(Quiet());
            const auto t0 = Clock::now();
            BuildInCode(world);
            codeSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        loadSeconds += load;
        state.SetIterationTime(load);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loadSeconds * 1e3 / n;
    state.counters["check_ms"] = checkSeconds * 1e3 / n;
    state.counters["parse_ms"] = parseSeconds * 1e3 / n;
    state.counters["code_ms"] = codeSeconds * 1e3 / n;
    state.counters["ratio"] = loadSeconds / codeSeconds;
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_LoadScene5000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Instantiate5000(benchmark::State& state) {
    engine::World world(Quiet());
    const auto r = engine::content::LoadSceneText(world, TemplateText());
    if (!r.Ok()) {
        state.SkipWithError(r.Report().c_str());
        return;
    }
    auto& templates = world.Get<engine::content::Templates>();
    double cloneSeconds = 0, codeSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::SceneObject* copy = templates.Instantiate("Big");
        const double clone = std::chrono::duration<double>(Clock::now() - t0).count();
        auto* first = copy->Child(0)->Child(0)->GetComponent<BenchMarker>();
        if (first->next.Get() != copy->Child(0)->Child(1) || first->created != 1) {
            state.SkipWithError("the clone's references were not remapped");
            return;
        }
        engine::World codeWorld(Quiet());
        const auto t1 = Clock::now();
        BuildInCode(codeWorld);
        codeSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
        world.Destroy(*copy);
        world.Step(0.0f);
        cloneSeconds += clone;
        state.SetIterationTime(clone);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["clone_ms"] = cloneSeconds * 1e3 / n;
    state.counters["code_ms"] = codeSeconds * 1e3 / n;
    state.counters["ratio"] = cloneSeconds / codeSeconds;
}
BENCHMARK(BM_Instantiate5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A content folder holding the generated scene as "Big", removed at the end.
struct BigContent {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hearthwick-bench-" + std::to_string(::getpid()));
    BigContent() {
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Big"]})";
        std::ofstream(dir / "scenes" / "Big.json") << SceneText();
    }
    ~BigContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// One frame of the world, timed.
double TimedStep(engine::World& world) {
    const auto t0 = Clock::now();
    world.Step(1.0f / 60.0f);
    return Seconds(t0);
}

void BM_AsyncSwitch5000(benchmark::State& state) {
    BigContent content;
    engine::World world(Quiet());
    if (!engine::content::RegisterContentScenes(world, content.dir).empty() ||
        !world.Scenes().LoadSceneNow("Big")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    const bool changed = state.range(0) != 0;
    const auto file = content.dir / "scenes" / "Big.json";
    int touches = 0;
    auto touch = [&] {
        if (changed)
            std::filesystem::last_write_time(
                file, std::filesystem::last_write_time(file) + std::chrono::seconds(++touches));
    };
    double longest = 0, total = 0, frames = 0, syncFrame = 0;
    for (auto _ : state) {
        touch();
        auto op = world.Scenes().LoadSceneAsync("Big");
        double longestHere = 0, totalHere = 0;
        int n = 0;
        while (!op->isDone && totalHere < 10.0) {
            const double dt = TimedStep(world);
            longestHere = std::max(longestHere, dt);
            totalHere += dt;
            ++n;
        }
        if (!op->isDone || world.Objects().LiveCount() < 2 * kObjects - kGroups) {
            state.SkipWithError("the scene was not built");
            return;
        }
        state.SetIterationTime(longestHere);
        longest += longestHere;
        total += totalHere;
        frames += n;
        touch();
        world.Scenes().LoadScene("Big");
        syncFrame += TimedStep(world);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["longest_ms"] = longest * 1e3 / n;
    state.counters["total_ms"] = total * 1e3 / n;
    state.counters["frames"] = frames / n;
    state.counters["sync_frame_ms"] = syncFrame * 1e3 / n;
}
BENCHMARK(BM_AsyncSwitch5000)
    ->ArgName("changed")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(30)  // the manual time is one frame, so the default would run thousands
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Restart5000(benchmark::State& state) {
    BigContent content;
    engine::World world(Quiet());
    if (!engine::content::RegisterContentScenes(world, content.dir).empty() ||
        !world.Scenes().LoadSceneNow("Big")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    double restart = 0, fromFile = 0;
    for (auto _ : state) {
        world.Scenes().ReloadActiveScene();
        const double frame = TimedStep(world);
        if (world.Objects().LiveCount() < 2 * kObjects - kGroups) {
            state.SkipWithError("the scene was not built");
            return;
        }
        restart += frame;
        state.SetIterationTime(frame);
        world.UnloadSceneObjects();
        const auto t0 = Clock::now();
        const auto r = engine::content::LoadSceneFile(world, content.dir / "scenes" / "Big.json");
        fromFile += Seconds(t0);
        benchmark::DoNotOptimize(r.roots.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["restart_ms"] = restart * 1e3 / n;
    state.counters["from_file_ms"] = fromFile * 1e3 / n;
    state.counters["ratio"] = restart / fromFile;
}
BENCHMARK(BM_Restart5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
