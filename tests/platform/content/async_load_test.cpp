// Asynchronous loads of content scenes (read on a worker thread, built in slices) and the cache
// of parsed scenes. These tests run threads: they belong to the ThreadSanitizer run.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content_fixture.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/scene_build.hpp"
#include "platform/content/scene_cache.hpp"
#include "platform/content/scene_writer.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/world.hpp"

using namespace engine;
using namespace engine::content;
using namespace content_test;
namespace fs = std::filesystem;

namespace {

// Records its lifecycle hooks as "id:hook" and counts its frames.
struct Probe : Component {
    // One journal is shared by the probes of every World in the process, so entries from an
    // earlier test or scene stay until someone clears it.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Filled from the scene's JSON before the hooks run. A "?" in the journal means a probe
    // without an id, or a hook that ran before its fields were set.
    std::string id = "?";
    Ref<Probe> next;
    int updates = 0;
    void OnCreate() override { Log().push_back(id + ":create"); }
    void OnEnable() override { Log().push_back(id + ":enable"); }
    void OnStart() override { Log().push_back(id + ":start"); }
    void Update() override { ++updates; }
    // Describing `id` and `next` is what lets the scene JSON set them by name. `updates` is left
    // out, so it starts at 0 on each new probe.
    BOOST_DESCRIBE_CLASS(Probe, (), (id, next), (), ())
};
ENGINE_REGISTER_COMPONENT(Probe);

constexpr int kGroups = 6;
constexpr int kChildren = 19;
// 6 * (1 + 19) = 120 objects. The tests below compute their frame and journal counts from this.
constexpr int kLevelObjects = kGroups * (1 + kChildren);

// Groups "/G<g>" of children "C<i>", each child's Probe naming the next child's (a reference that
// points forward, across slices), each group's Probe naming its last child's.
std::string LevelText() {
    // Doubled braces are fmt's escape for literal ones. The comma goes before each item except the
    // first. The modulo closes each group into a ring: C0 names C1, and C18 names C0, the one
    // reference among the children that points backward.
    std::string objects;
    for (int g = 0; g < kGroups; ++g) {
        std::string children;
        for (int i = 0; i < kChildren; ++i)
            children += fmt::format(
                R"({}{{"name": "C{}", "components": [{{"type": "Probe",
                    "fields": {{"id": "{}.{}", "next": "/G{}/C{}"}}}}]}})",
                i ? "," : "", i, g, i, g, (i + 1) % kChildren);
        objects += fmt::format(R"({}{{"name": "G{}", "components": [{{"type": "Probe",
            "fields": {{"id": "{}", "next": "/G{}/C{}"}}}}], "children": [{}]}})",
                               g ? "," : "", g, g, g, kChildren - 1, children);
    }
    return R"({"objects": [)" + objects + "]}";
}

// The order in which the level's objects are built: each group, then its children.
std::vector<std::string> BuildOrder() {
    // Gives "0", "0.0" to "0.18", then "1", "1.0" and so on: depth first, with the same ids that
    // LevelText writes.
    std::vector<std::string> ids;
    for (int g = 0; g < kGroups; ++g) {
        ids.push_back(std::to_string(g));
        for (int i = 0; i < kChildren; ++i)
            ids.push_back(fmt::format("{}.{}", g, i));
    }
    return ids;
}

std::string Lines(const LogCapture& log) {
    std::string out;
    for (const LogLine& l : log.Lines())
        out += l.text + "\n";
    return out;
}

class AsyncLoads : public ContentTest {
  protected:
    // Only writes files. Registration is left to Register, so a test can first replace a scene
    // file with its own.
    AsyncLoads() {
        Probe::Log().clear();
        dir.Write("build.json", R"({"scenes": ["Menu", "Level", "Every", "Broken"]})");
        dir.Write("scenes/Menu.json", R"({"objects": [{"name": "Menu",
            "components": [{"type": "Probe", "fields": {"id": "menu"}}]}]})");
        dir.Write("scenes/Level.json", LevelText());
        // Every scene of the build has a file; the tests that load these write them anew.
        dir.Write("scenes/Every.json", R"({"objects": []})");
        dir.Write("scenes/Broken.json", R"({"objects": []})");
        // Gem is a shared template, not one of a scene's own. The scene of every field kind refers
        // to it, and the scene with errors clashes with its name.
        dir.Write("templates/gems.json", R"({"templates": [
            {"name": "Gem", "components": [{"type": "ZooTarget"}]}]})");
    }
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    void Register() {
        const auto errors = RegisterContentScenes(world, dir.Path());
        ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    }
    // The objects built so far under the hidden root of a staged load (its templates folder
    // left out).
    size_t Staged() const {
        // A staging root that is already being destroyed is skipped, so an abandoned load counts
        // as 0. The name alone is not enough, because a scene object could have the same one,
        // hence the check that it is kept across loads.
        for (auto& r : world.Roots())
            if (r->Name() == SceneBuild::kStagingName && r->KeptAcrossLoads() &&
                !r->IsDestroying()) {
                // A std::function captured by reference, so that the lambda can call itself.
                std::function<size_t(const SceneObject&)> count = [&](const SceneObject& o) {
                    size_t n = 1;
                    for (auto& c : o.Children())
                        n += count(*c);
                    return n;
                };
                // The count includes the staging root and its templates folder, hence the 2: with
                // 7 level objects built it comes to 9. Templates inside the folder would be
                // counted too, so this suits scenes without templates of their own, such as Level.
                return count(*r) - 2;
            }
        return 0;
    }
    // The roots of the scene: those not kept across loads.
    size_t SceneRoots() const {
        size_t n = 0;
        for (auto& r : world.Roots())
            n += !r->KeptAcrossLoads();
        return n;
    }
    // Stricter than Staged: a root that is still waiting for its destruction also counts as left.
    bool StagingLeft() const {
        for (auto& r : world.Roots())
            if (r->Name() == SceneBuild::kStagingName) return true;
        return false;
    }
    // Returns null for a path that finds nothing, so a test can assert on it before using it.
    Probe* ProbeAt(const std::string& path) {
        SceneObject* o = world.FindByPath(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }
    ScratchDir dir;
};

TEST_F(AsyncLoads, NoFrameBuildsMoreThanItsBudgetWhileTheProgressClimbsAndTheOldScenePlays) {
    Register();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Menu"));
    Step();
    Probe* menu = ProbeAt("/Menu");
    ASSERT_TRUE(menu);
    // Drops the hooks of Menu, so that whatever the journal holds from here on comes from the new
    // load.
    Probe::Log().clear();

    // Chosen so that it does not divide 120: 17 frames build 7 objects each and the 18th builds
    // the last one. A budget that divides the total would make the remainder expected for the last
    // frame 0, and the check below would fail.
    constexpr size_t kBudget = 7;
    world.Scenes().SetBuildBudget(kBudget);
    auto op = world.Scenes().LoadSceneAsyncMutable("Level");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    // Without this wait the number of frames spent on reading would depend on the worker's timing,
    // and the exact counts below could not hold.
    world.Scenes().WaitForAsyncLoad();

    // The read is done: each frame builds its budget, and the progress shows the work.
    std::vector<size_t> built;
    std::vector<float> progress;
    const int updatesBefore = menu->updates;
    // The limit of 1000 frames turns a stalled load into a failed size check instead of an endless
    // loop.
    while (op->progress < 0.9f && progress.size() < 1000) {
        const size_t before = Staged();
        Step();
        built.push_back(Staged() - before);
        progress.push_back(op->progress);
    }
    // Rounded up: (120 + 6) / 7 = 18 frames.
    const size_t frames = (kLevelObjects + kBudget - 1) / kBudget;
    ASSERT_EQ(built.size(), frames);
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(built[i], i + 1 < frames ? kBudget : kLevelObjects % kBudget) << "frame " << i;
        if (i > 0) {
            EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
        }
    }
    // Progress stops at 0.9 until the switch, so half the work is 0.45, and the first slice must
    // already be past it.
    EXPECT_GT(progress.front(), 0.45f) << "reading and checking were half the work";
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_EQ(Staged(), static_cast<size_t>(kLevelObjects));
    // `menu` is still valid here because the old scene is destroyed only at the switch; each Step
    // adds one update.
    EXPECT_EQ(menu->updates, updatesBefore + static_cast<int>(frames)) << "the old scene plays on";
    EXPECT_TRUE(Probe::Log().empty()) << "nothing of the new scene runs before the switch";
    // Staged objects sit below the hidden root, so their final paths must not find them yet.
    EXPECT_EQ(world.FindByPath("/G0"), nullptr);

    Step(3);
    EXPECT_FALSE(op->isDone) << "held until activation is allowed";
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Menu");

    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Level");
    EXPECT_EQ(world.FindByPath("/Menu"), nullptr);
    std::vector<std::string> expected;
    // Each object is created and enabled before the next one is created, which gives 240 entries
    // for 120 objects.
    for (const std::string& id : BuildOrder()) {
        expected.push_back(id + ":create");
        expected.push_back(id + ":enable");
    }
    EXPECT_EQ(Probe::Log(), expected) << "every OnCreate and OnEnable, in build order, at once";

    Step();
    // 240 entries plus 120 starts make 360. The starts come a frame after the switch, which is why
    // the previous check could compare the whole journal.
    EXPECT_EQ(Probe::Log().size(), expected.size() + kLevelObjects) << "then every OnStart";
    EXPECT_EQ(Probe::Log()[expected.size()], "0:start");
    // Three kinds of reference. With objects numbered from 0 and 7 per slice, C5 and C6 of G2 are
    // 46 and 47, both in slice 6; C18 is 59 in slice 8 and points back to C0, 41 in slice 5; G5 is
    // 100 in slice 14 and points ahead to its C18, 119 in slice 17.
    EXPECT_EQ(ProbeAt("/G2/C5")->next.Get(), ProbeAt("/G2/C6"));
    EXPECT_EQ(ProbeAt("/G2/C18")->next.Get(), ProbeAt("/G2/C0"));
    EXPECT_EQ(ProbeAt("/G5")->next.Get(), ProbeAt("/G5/C18"));
    EXPECT_FALSE(StagingLeft());
}

// A scene with a field of every kind, an include, its own template and one shared template.
const char* const kEvery = R"({"objects": [
    {"name": "Targets", "children": [
        {"name": "A", "components": [{"type": "ZooTarget"}]},
        {"include": "parts/b.json"}]},
    {"name": "Zoo", "tag": "Player", "layer": 3, "active": false,
     "transform": {"position": [1, 2.5, -3], "rotation": [10, 20, 30], "scale": [2, 2, 0.5]},
     "components": [{"type": "FieldZoo", "enabled": false, "fields": {
        "count": -7, "label": "zoo", "turn": [0, 90, 0], "mood": "Angry",
        "home": {"marker": "/Targets/A", "codes": [1, 2]},
        "route": [{}, {"label": "second", "marker": "/Targets/B"}],
        "grid": [[1, 2], [], [3]], "other": "/[Templates]/Gem", "target": "/Targets/B",
        "targets": ["/Targets/A", null, "/[Templates]/Gem"],
        "clip": "Walk", "look": "Red",
        "onUse": [
          {"object": "/Targets/A", "component": "ZooTarget", "method": "Hit"},
          {"object": "/Targets/B", "component": "ZooTarget", "method": "Pick", "argument": "/Zoo"}
        ]}}]}],
  "templates": [
    {"name": "Coin", "components": [{"type": "ZooSpinner",
       "fields": {"blade": "/[Templates]/Coin/Blade", "counter": "/Targets/A"}}],
     "children": [{"name": "Blade"}]}]})";

TEST_F(AsyncLoads, ABuildInSlicesGivesTheSceneALoadAtOnceGives) {
    dir.Write("scenes/Every.json", kEvery);
    dir.Write("scenes/parts/b.json",
              R"({"objects": [{"name": "B", "components": [{"type": "ZooTarget"}]}]})");
    Register();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Every"));
    // The scene written back as JSON is the reference: any field, reference or template that a
    // sliced build sets differently shows up as a difference.
    const nlohmann::json atOnce = WriteSceneJson(world);
    // Only Coin is written; the shared Gem does not belong to the scene.
    ASSERT_EQ(atOnce["templates"].size(), 1u);

    // One object per frame, so that every reference crosses frames; over the scene itself, whose
    // template names stay taken until the switch. First from the cache, then read again.
    world.Scenes().SetBuildBudget(1);
    // The direct load above has already filled the cache, so the first pass needs no clearing.
    for (bool cached : {true, false}) {
        if (!cached) world.Get<SceneCache>().Clear();
        auto op = world.Scenes().LoadSceneAsync("Every");
        world.Scenes().WaitForAsyncLoad();
        ASSERT_TRUE(StepUntil([&] { return op->isDone; })) << "cached " << cached;
        EXPECT_EQ(WriteSceneJson(world), atOnce) << "cached " << cached;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << Lines(log);
    }
    // Looked up after the loop because each switch replaces the objects. The path finds Zoo
    // although the scene marks it inactive, and its event can be invoked although the component is
    // disabled.
    auto* zoo = world.FindByPath("/Zoo")->GetComponent<FieldZoo>();
    zoo->onUse.Invoke();
    EXPECT_EQ(world.FindByPath("/Targets/A")->GetComponent<ZooTarget>()->hits, 1);
    EXPECT_EQ(world.FindByPath("/Targets/B")->GetComponent<ZooTarget>()->lastObject,
              world.FindByPath("/Zoo"));
    EXPECT_TRUE(zoo->look);
    // The field refers to the shared template itself, not to a copy of it.
    EXPECT_EQ(zoo->other.Get(), world.Get<engine::content::Templates>().FindShared("Gem"));
    EXPECT_EQ(world.Get<engine::content::Templates>().SceneTemplates().size(), 1u)
        << "the old scene's went";
}

TEST_F(AsyncLoads, ASceneWithErrorsLogsThemAndBuildsNothing) {
    // Three independent mistakes: an unknown asset, an unknown component type and a template name
    // already taken by the shared Gem. One load must report them all instead of stopping at the
    // first.
    dir.Write("scenes/Broken.json", R"({"objects": [
        {"name": "X", "components": [{"type": "FieldZoo", "fields": {"look": "Green"}}]},
        {"name": "Y", "components": [{"type": "Nope"}]}],
        "templates": [{"name": "Gem"}]})");
    Register();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Menu"));
    auto op = world.Scenes().LoadSceneAsync("Broken");
    world.Scenes().WaitForAsyncLoad();
    // A load that fails still completes its operation, so code that waits for isDone does not
    // hang.
    ASSERT_TRUE(StepUntil([&] { return op->isDone; }));
    EXPECT_EQ(op->progress, 1.0f);
    for (const char* line :
         {"Broken.json:/objects/1/components/0/type: object /Y: unknown component type 'Nope'",
          "Broken.json:/objects/0/components/0/fields/look: object /X, component FieldZoo, field "
          "look: unknown material asset 'Green'",
          "Broken.json:/templates/0: object /[Templates]/Gem: a template named 'Gem' exists "
          "already",
          "scene 'Broken' did not load"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line << "\n" << Lines(log);
    EXPECT_EQ(SceneRoots(), 0u) << "the old scene went at the switch, nothing came";
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Broken");
}

TEST_F(AsyncLoads, ADirectLoadWinsAndWhatWasStagedGoes) {
    Register();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Menu"));
    // The baseline is taken before anything is staged, so that leftovers of the abandoned load
    // would show in the later count.
    const size_t menuObjects = world.Objects().LiveCount();
    world.Scenes().SetBuildBudget(10);
    auto op = world.Scenes().LoadSceneAsyncMutable("Level");
    op->allowSceneActivation = false;
    world.Scenes().WaitForAsyncLoad();
    Step(2);
    // Two frames at a budget of 10.
    EXPECT_EQ(Staged(), 20u);

    world.Scenes().LoadScene("Menu");
    Step(2);
    // The operation that lost is never marked done; code that waits for it must not count on
    // isDone.
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(world.Scenes().LoadPending());
    EXPECT_FALSE(StagingLeft());
    EXPECT_EQ(world.Objects().LiveCount(), menuObjects);
    // rfind with position 0 is a prefix test: it returns 0 only if the entry begins with "menu:".
    for (const std::string& hook : Probe::Log())
        EXPECT_EQ(hook.rfind("menu:", 0), 0u) << "only the menus ran, not " << hook;
}

TEST_F(AsyncLoads, TheWorldMayEndWhileALoadIsReadOrBuilt) {
    // With 0 frames there is no wait, so the World may end while the worker is still reading. With
    // 3 frames the read is finished and 15 of the 120 objects are staged. The World is local to
    // the loop, so it is destroyed at the end of each pass.
    for (int buildFrames : {0, 3}) {
        WorldOptions quiet;
        quiet.logToStderr = false;
        World w(quiet);
        ASSERT_TRUE(RegisterContentScenes(w, dir.Path()).empty());
        w.Scenes().SetBuildBudget(5);
        auto op = w.Scenes().LoadSceneAsyncMutable("Level");
        op->allowSceneActivation = false;
        if (buildFrames > 0) w.Scenes().WaitForAsyncLoad();
        for (int i = 0; i < buildFrames; ++i)
            w.Step(kFrame);
        EXPECT_FALSE(op->isDone);
    }  // the worker is stopped and joined; the staged objects go with the World
}

// Writes `text` over `file` keeping its modification time, as an edit that the cache cannot see.
void Overwrite(const fs::path& file, const std::string& text, bool keepTime) {
    // The time must be read before the write changes it. Without keepTime the file is set to
    // exactly one second past its old time, so the change shows however coarse the file system's
    // clock is.
    const auto time = fs::last_write_time(file);
    // The temporary stream closes at the end of this statement. If it were still open, a later
    // flush could replace the time set on the next line.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(file, keepTime ? time : time + std::chrono::seconds(1));
}

TEST_F(AsyncLoads, AReloadReadsNoFileUnlessOneChangedInSizeOrTime) {
    const auto scene = dir.Write("scenes/Every.json", R"({"objects": [
        {"name": "Holder", "children": [{"include": "parts/b.json"}]}]})");
    auto part = [](int n) {
        return fmt::format(
            R"({{"objects": [{{"name": "B", "components": [{{"type": "FieldZoo",
                "fields": {{"count": {}}}}}]}}]}})",
            n);
    };
    const auto include = dir.Write("scenes/parts/b.json", part(1));
    Register();
    // Returns -1 when there is no /Holder/B, a value that no version of the include writes.
    auto count = [&] {
        SceneObject* b = world.FindByPath("/Holder/B");
        return b ? b->GetComponent<FieldZoo>()->count : -1;
    };
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Every"));
    EXPECT_EQ(count(), 1);

    struct Case {
        const char* what;
        fs::path file;
        std::string text;
        bool keepTime;
        bool async;
        int expected;  // -1: no /Holder/B
    };
    // The order matters, since each case starts from the files and the cache the previous one
    // left. part(2) is as long as part(1), so with the time kept the load still gives 1. part(50)
    // is one character longer, so its size alone forces a read. The last case moves B out of
    // Holder, so the count is -1.
    const Case cases[] = {
        {"same size and time: the kept scene", include, part(2), true, false, 1},
        {"the same, loaded asynchronously", include, part(2), true, true, 1},
        {"a newer include", include, part(3), false, false, 3},
        {"a newer include, asynchronously", include, part(4), false, true, 4},
        {"an include of another size", include, part(50), true, false, 50},
        {"the scene file changed", scene,
         R"({"objects": [{"name": "Holder"}, {"include": "parts/b.json"}]})", true, true, -1},
    };
    for (const Case& c : cases) {
        Overwrite(c.file, c.text, c.keepTime);
        if (c.async) {
            auto op = world.Scenes().LoadSceneAsync("Every");
            world.Scenes().WaitForAsyncLoad();
            ASSERT_TRUE(StepUntil([&] { return op->isDone; })) << c.what;
        } else {
            world.Scenes().ReloadActiveScene();
            Step();
        }
        EXPECT_EQ(count(), c.expected) << c.what;
    }
    // A load that failed would also give -1 in the last case; finding B at the root tells the two
    // apart.
    EXPECT_NE(world.FindByPath("/B"), nullptr) << "the changed scene file was read";

    fs::remove(include);
    // Cleared so that the error found below can only come from this reload.
    log.Clear();
    world.Scenes().ReloadActiveScene();
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot include")) << Lines(log);
    EXPECT_EQ(SceneRoots(), 0u) << "a file that is gone is no longer kept";
}

}  // namespace
