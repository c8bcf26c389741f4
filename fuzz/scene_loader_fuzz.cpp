// libFuzzer target for the scene loader: any input is loaded as a scene file into one World.
// It must never crash, hang or leak. When an input loads, the loader's own output must load
// again (what tools write is content), its events are fired, and the scene is unloaded again.
// Includes resolve in a scratch folder holding a valid subtree, an include cycle and a broken
// file, so those paths are reached too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <boost/describe.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/scene_writer.hpp"
#include "platform/core/world.hpp"

namespace fuzz {

using namespace engine;

// Supplies one component with fields of many types and another whose methods take different
// arguments, then puts each input through load, events, write, unload and reload. All inputs share
// one World and one include folder, both made before the first input, so the unload after each
// load is what separates one input from the next.
enum class Mood { Calm, Happy, Angry };
// Boost.Describe finds this through the enum's own namespace, so it has to stay beside it. A new
// enumerator must be added here too, or reflection will not see it.
BOOST_DESCRIBE_ENUM(Mood, Calm, Happy, Angry)

struct Clip {
    std::string name;
    float length = 1.0f;
};
BOOST_DESCRIBE_STRUCT(Clip, (), (name, length))

struct FuzzTarget : Component {
    int hits = 0;
    int lastInt = 0;
    float lastFloat = 0;
    bool lastBool = false;
    std::string lastText;
    SceneObject* lastObject = nullptr;
    void Hit() { ++hits; }
    void Count(int n) { lastInt = n; }
    void Scale(float f) { lastFloat = f; }
    void Flag(bool b) { lastBool = b; }
    void Say(const std::string& s) { lastText = s; }
    void Pick(SceneObject* o) { lastObject = o; }
    // The `last...` fields are left out of this list, so reflection sees `hits` and the methods
    // but not what the other methods store.
    BOOST_DESCRIBE_CLASS(FuzzTarget, (), (hits, Hit, Count, Scale, Flag, Say, Pick), (), ())
};

struct Waypoint {
    std::string label;
    glm::vec3 at{0.0f};
    float wait = 0.5f;
    Ref<SceneObject> marker;
    std::vector<int> codes;
};
BOOST_DESCRIBE_STRUCT(Waypoint, (), (label, at, wait, marker, codes))

struct FuzzZoo : Component {
    bool flag = false;
    int count = 3;
    // The narrowest and widest integers here: 200 is valid JSON but does not fit in `small` (-128
    // to 127), and `huge` goes beyond the signed 64-bit range.
    int8_t small = 0;
    uint64_t huge = 0;
    float speed = 1.5f;
    double precise = 0.0;
    std::string label = "zoo";
    glm::vec2 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    Waypoint home;
    std::vector<Waypoint> route;
    // `std::vector<bool>` hands out proxies instead of `bool&`, so generic element code meets a
    // special case here.
    std::vector<bool> switches;
    std::vector<std::string> names;
    std::vector<Mood> moods;
    std::vector<std::vector<int>> grid;
    Ref<SceneObject> other;
    Ref<FuzzTarget> target;
    std::vector<Ref<FuzzTarget>> targets;
    Asset<Clip> clip;
    Event onUse;
    std::map<int, int> notAuthorable;
    BOOST_DESCRIBE_CLASS(FuzzZoo, (),
                         (flag, count, small, huge, speed, precise, label, size, offset, tint, turn,
                          mood, home, route, switches, names, moods, grid, other, target, targets,
                          clip, onUse, notAuthorable),
                         (), ())
};

ENGINE_REGISTER_COMPONENT(FuzzTarget);
ENGINE_REGISTER_COMPONENT(FuzzZoo);

std::filesystem::path gIncludes;
World* gWorld = nullptr;

void Write(const std::string& name, const std::string& text) {
    std::ofstream(gIncludes / name, std::ios::binary) << text;
}

void Setup() {
    gIncludes = std::filesystem::temp_directory_path() /
                ("hearthwick-fuzz-includes-" + std::to_string(::getpid()));
    // Creates both levels at once; the writes below need them, since an ofstream does not create
    // folders.
    std::filesystem::create_directories(gIncludes / "sub");
    Write("a.json", R"({"objects": [{"name": "Included", "components": [{"type": "FuzzTarget"}],
        "children": [{"include": "sub/b.json"}]}], "templates": [{"name": "FromInclude"}]})");
    Write("sub/b.json", R"({"objects": [{"name": "Deeper"}]})");
    Write("cycle1.json",
          R"({"objects": [{"name": "C1", "children": [{"include": "cycle2.json"}]}]})");
    Write("cycle2.json", R"({"objects": [{"include": "cycle1.json"}]})");
    Write("broken.json", R"({"objects": [{"name": )");
    // The handler is registered after `gIncludes` was constructed, so it runs before that path is
    // destroyed. The error_code overload keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gIncludes, ec);
    });

    AssetKinds::Instance().Add(content::RecordAssetKind<Clip>("clip"));
    WorldOptions options;
    options.logToStderr = false;
    // The global pointer keeps the World reachable, so the leak check at exit does not report it.
    gWorld = new World(options);  // lives for the whole run
    gWorld->GetLog().SetEnabled(false);
    gWorld->Get<Assets>().Add<Clip>("Walk", std::make_shared<Clip>(Clip{"Walk", 2.0f}));
    gWorld->Scenes().Register("Empty", [](World&) { return true; });
}

void Unload() {
    gWorld->Scenes().LoadSceneNow("Empty");
    gWorld->Step(0.0f);  // the scene's templates are destroyed at the end of a frame
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    // The input has no terminating zero, so its length must travel with it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    content::SceneLoader loader(*fuzz::gWorld);
    const content::LoadResult r = loader.LoadText(text, "<fuzz>", fuzz::gIncludes);
    if (r.Ok()) {
        for (SceneObject* root : r.roots)
            for (auto* zoo : root->GetComponentsInChildren<fuzz::FuzzZoo>(true))
                zoo->onUse.Invoke();
        // Written after the events have run, so it records the state they left. `dump()` throws on
        // invalid UTF-8, which would also end the run as a crash.
        const std::string written = content::WriteSceneJson(*fuzz::gWorld).dump();
        fuzz::Unload();
        const content::LoadResult again = loader.LoadText(written, "<written>", fuzz::gIncludes);
        if (!again.Ok()) {
            // libFuzzer saves the original input, not this derived text, so it is printed before
            // aborting.
            std::fprintf(stderr, "written scene does not load:\n%s\n%s\n", written.c_str(),
                         again.Report().c_str());
            std::abort();
        }
    }
    // Also reached when a load fails, so anything it left behind is cleared.
    fuzz::Unload();
    return 0;
}
