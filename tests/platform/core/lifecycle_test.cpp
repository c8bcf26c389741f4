#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

std::vector<std::string> gEvents;

struct Recorder : Component {
    std::string id = "?";
    void OnCreate() override { gEvents.push_back(id + ":create"); }
    void OnEnable() override { gEvents.push_back(id + ":enable"); }
    void OnStart() override { gEvents.push_back(id + ":start"); }
    void Update() override { gEvents.push_back(id + ":update"); }
    void LateUpdate() override { gEvents.push_back(id + ":late"); }
    void OnDisable() override { gEvents.push_back(id + ":disable"); }
    void OnDestroy() override { gEvents.push_back(id + ":destroy"); }
};

struct Silent : Component {};

class Lifecycle : public testing_support::WorldTest {
  protected:
    Lifecycle() { gEvents.clear(); }

    Recorder& Add(SceneObject& o, std::string id) {
        world.BeginBatch();
        auto* r = o.AddComponent<Recorder>();
        r->id = std::move(id);
        world.EndBatch();
        return *r;
    }
    std::vector<std::string> Take() { return std::exchange(gEvents, {}); }
};

using Events = std::vector<std::string>;

TEST_F(Lifecycle, SceneObjectsAllCreateAndEnableBeforeAnyStart) {
    world.BeginBatch();
    SceneObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>()->id = "a";
    SceneObject& b = world.CreateObject("B", &a);
    b.AddComponent<Recorder>()->id = "b";
    EXPECT_TRUE(gEvents.empty()) << "nothing runs while the scene is being built";
    world.EndBatch();
    EXPECT_EQ(Take(), (Events{"a:create", "a:enable", "b:create", "b:enable"}));

    Step();
    EXPECT_EQ(Take(), (Events{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));

    world.Destroy(a);
    EXPECT_TRUE(gEvents.empty()) << "destruction waits for the end of the frame";
    Step();
    EXPECT_EQ(Take(), (Events{"a:update", "b:update", "a:late", "b:late", "a:disable", "b:disable",
                              "b:destroy", "a:destroy"}));
}

TEST_F(Lifecycle, ObjectActivatedLaterRunsItsLifecycleThen) {
    SceneObject& o = world.CreateObject("O");
    o.SetActive(false);
    Add(o, "r");
    Step();
    EXPECT_TRUE(Take().empty()) << "an inactive object's components wait";

    o.SetActive(true);
    EXPECT_EQ(Take(), (Events{"r:create", "r:enable"}));
    Step();
    EXPECT_EQ(Take(), (Events{"r:start", "r:update", "r:late"}));

    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(Take(), (Events{"r:disable", "r:enable"})) << "OnCreate runs once";
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartsNextFrame) {
    SceneObject& o = world.CreateObject("O");
    Step();
    auto* r = o.AddComponent<Recorder>();  // id is still "?" during its OnCreate
    r->id = "r";
    EXPECT_EQ(Take(), (Events{"?:create", "?:enable"}));
    Step();
    EXPECT_EQ(Take(), (Events{"r:start", "r:update", "r:late"}));
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    SceneObject& o = world.CreateObject("O");
    world.BeginBatch();
    auto* r = o.AddComponent<Recorder>();
    r->id = "r";
    r->SetEnabled(false);
    world.EndBatch();
    EXPECT_EQ(Take(), (Events{"r:create"})) << "OnCreate runs even when disabled";
    Step(3);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Events{"r:enable"}));
    Step();
    EXPECT_EQ(Take(), (Events{"r:start", "r:update", "r:late"}));
}

TEST_F(Lifecycle, DisabledComponentIsSkippedAndDestroyedWithoutCreateHasNoOnDestroy) {
    SceneObject& o = world.CreateObject("O");
    Recorder& r = Add(o, "r");
    Step();
    Take();
    r.SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Events{"r:disable"}));

    SceneObject& never = world.CreateObject("Never");
    never.SetActive(false);
    Add(never, "n");
    world.Destroy(never);
    Step();
    EXPECT_TRUE(Take().empty()) << "no OnDestroy without OnCreate";
}

TEST_F(Lifecycle, UpdateListsHoldOnlyTypesWithHooks) {
    EXPECT_FALSE(TypeOf<Silent>().hasUpdate);
    EXPECT_FALSE(TypeOf<Silent>().hasLateUpdate);
    EXPECT_TRUE(TypeOf<Recorder>().hasUpdate);
    EXPECT_TRUE(TypeOf<Recorder>().hasLateUpdate);
}

struct Thrower : Component {
    Ref<SceneObject> target;
    int updates = 0;
    void Update() override {
        ++updates;
        target->SetActive(false);  // target was never set
    }
};

TEST_F(Lifecycle, MissingReferenceIsLoggedAndTheFrameGoesOn) {
    SceneObject& o = world.CreateObject("Broken");
    auto* t = o.AddComponent<Thrower>();
    t->target.SetFieldName("target");
    Add(world.CreateObject("After"), "after");
    Take();
    Step(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(Take(),
              (Events{"after:start", "after:update", "after:late", "after:update", "after:late"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MissingReference in /Broken Thrower.Update"));
    EXPECT_TRUE(log.Contains("'target'"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
    SceneObject& off = world.CreateObject("Off");
    off.SetActive(false);
    SceneObject& o = world.CreateObject("O");
    Add(o, "r");
    Take();
    o.SetParent(&off);
    EXPECT_EQ(Take(), (Events{"r:disable"}));
    EXPECT_EQ(o.Path(), "/Off/O");
    EXPECT_EQ(world.FindByPath("/Off/O"), &o);
    EXPECT_EQ(world.FindByName("O"), nullptr) << "by name finds active objects only";
    EXPECT_EQ(world.FindByName("O", true), &o);
}

}  // namespace
