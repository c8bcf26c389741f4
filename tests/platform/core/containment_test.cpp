// Whatever game code throws, at whichever entry point, is logged with its place and the frame
// goes on.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/event.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

// A table of places where game code runs is crossed with three kinds of throw. Each row of
// kEntryPoints arms one place to call Raise, and the first test steps three frames, then checks
// both the log line and that a Witness was reached in each frame. Those passes share one world and
// one log, so each pass clears the log and removes its objects. Two further tests cover a scene
// builder and an Event with several listeners.
enum class Throw { Missing, Std, Int };

void Raise(Throw kind) {
    switch (kind) {
        case Throw::Missing: {
            Ref<SceneObject> target;
            target.SetFieldName("target");
            // Going through the empty Ref is what throws, so the break is not reached; the field
            // name set above ends up in the message.
            target->SetActive(false);
            break;
        }
        case Throw::Std:
            throw std::runtime_error("boom");
        case Throw::Int:
            throw 7;
    }
}

struct Host : Component {};

struct Thrower : Component {
    Throw kind = Throw::Int;
    void Update() override { Raise(kind); }
};

// Counts the frames that reach its LateUpdate, after every other entry point of the frame.
struct Witness : Component {
    int frames = 0;
    void LateUpdate() override { ++frames; }
};

struct EntryPoint {
    const char* name;
    const char* where;  // as the log line names it
    std::function<void(World&, Host&, Throw)> arm;
};

const EntryPoint kEntryPoints[] = {
    {"hook", "/Host Thrower.Update",
     [](World&, Host& host, Throw k) { host.Object().AddComponent<Thrower>()->kind = k; }},
    {"routine", "routine of /Host Host",
     [](World&, Host& host, Throw k) {
         // The kind is a parameter, not a capture: parameters are copied into the coroutine's
         // frame, while captures would die with this temporary lambda before the routine resumes.
         host.StartRoutine([](Throw kind) -> Routine {
             co_await NextFrame();
             Raise(kind);
         }(k));
     }},
    {"wait condition", "wait condition of routine of /Host Host",
     [](World&, Host& host, Throw k) {
         host.StartRoutine([](Throw kind) -> Routine {
             auto raising = [kind] {
                 Raise(kind);
                 // Not reached, but it makes the lambda a bool condition.
                 return true;
             };
             co_await WaitUntil(raising);
         }(k));
     }},
    {"delayed call", "delayed call 'Boom' of /Host Host",
     [](World&, Host& host, Throw k) { host.Invoke("Boom", 0.0f, [k] { Raise(k); }); }},
    {"tween callback", "tween callback",
     [](World& w, Host&, Throw k) {
         w.Get<Tweens>().Value(nullptr, 0.0f, 1.0f, 0.5f, [k](float) { Raise(k); });
     }},
    {"event listener", "event listener",
     [](World&, Host& host, Throw k) {
         // Static, so that it outlives this call and the captureless lambda below can name it. All
         // three kinds share it, hence the clearing first: otherwise earlier listeners would raise
         // again.
         static Event clicked;
         clicked.RemoveAllListeners();
         clicked.AddListener([k] { Raise(k); });
         host.Invoke("Click", 0.0f, [] { clicked.Invoke(); });
     }},
};

class Containing : public testing_support::WorldTest {};

TEST_F(Containing, EveryEntryPointLogsWhatIsThrownWithItsPlaceAndTheFrameGoesOn) {
    const struct {
        Throw kind;
        const char* line;
    } kinds[] = {{Throw::Missing, "MissingReference in {}: missing reference 'target'"},
                 {Throw::Std, "exception in {}: boom"},
                 {Throw::Int, "unknown exception in {}"}};
    for (const EntryPoint& entry : kEntryPoints)
        for (const auto& kind : kinds) {
            // For example, the Std pattern with the hook's place gives "exception in /Host
            // Thrower.Update: boom".
            const std::string expected = fmt::format(fmt::runtime(kind.line), entry.where);
            SCOPED_TRACE(expected);
            // Without this, a line left by an earlier pass could satisfy the check.
            log.Clear();
            SceneObject& o = world.CreateObject("Host");
            Host& host = *o.AddComponent<Host>();
            auto& witness = *world.CreateObject("Witness").AddComponent<Witness>();
            entry.arm(world, host, kind.kind);
            EXPECT_NO_THROW(Step(3));
            EXPECT_TRUE(log.Contains(LogLevel::Error, expected));
            EXPECT_EQ(witness.frames, 3);
            world.Destroy(o);
            world.Destroy(witness.Object());
            Step();
        }
}

TEST_F(Containing, ASceneWhoseBuilderThrowsDoesNotLoad) {
    world.Scenes().Register("Broken", [](World& w) -> bool {
        w.CreateObject("Half");
        throw 7;
    });
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown exception in building scene 'Broken'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 'Broken' did not load"));
}

TEST_F(Containing, AThrowingListenerDoesNotKeepTheNextOneFromRunning) {
    Event e;
    int ran = 0;
    // Added ahead of the counting listener, so the throw comes before the count.
    e.AddListener([] { throw 7; });
    e.AddListener([&] { ++ran; });
    EXPECT_NO_THROW(e.Invoke());
    EXPECT_EQ(ran, 1);
}

}  // namespace
