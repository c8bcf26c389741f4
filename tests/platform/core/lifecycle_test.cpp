/*
 * Records the hook calls of components as strings such as "a:create" and compares them, in order,
 * with what a series of world changes should bring. Recorder appends to one list shared by the
 * whole file; the fixture empties it for each test, and Take hands it over and leaves it empty, so
 * the next look covers only newer calls. Outside a batch, create, enable and disable hooks run at
 * once, while start, the updates and destruction wait for Step. The later tests use small
 * components that change the world from inside their own hooks.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

std::vector<std::string> gEvents;

// The id is read when a hook runs, so a hook that runs before the id is set logs "?".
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
    // The list outlives the fixture, so calls left over from an earlier test are dropped here.
    Lifecycle() { gEvents.clear(); }

    // The batch holds back OnCreate and OnEnable until the id is set; without it they would run
    // inside AddComponent and log "?:create". On an inactive object they wait further, until it is
    // activated.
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
    // Each phase finishes for all components before the next begins: both starts, both updates,
    // then both late updates.
    EXPECT_EQ(Take(), (Events{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));

    world.Destroy(a);
    EXPECT_TRUE(gEvents.empty()) << "destruction waits for the end of the frame";
    Step();
    // The doomed objects still get the whole frame. Then every OnDisable runs, parent first,
    // before any OnDestroy, which goes child first.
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

    // Both calls take effect at once, outside any frame, so the pair is logged without a Step.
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
    // Inside the batch this comes before OnCreate, so the component is disabled from the start and
    // logs neither enable nor disable.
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
    // The disable came from SetEnabled itself; the step after it adds no update.
    EXPECT_EQ(Take(), (Events{"r:disable"}));

    SceneObject& never = world.CreateObject("Never");
    never.SetActive(false);
    Add(never, "n");
    world.Destroy(never);
    Step();
    EXPECT_TRUE(Take().empty()) << "no OnDestroy without OnCreate";
}

TEST_F(Lifecycle, UpdateListsHoldOnlyTypesWithHooks) {
    // Silent overrides no hook and Recorder overrides both, so the flags depend on the type, not
    // on any instance.
    EXPECT_FALSE(TypeOf<Silent>().hasUpdate);
    EXPECT_FALSE(TypeOf<Silent>().hasLateUpdate);
    EXPECT_TRUE(TypeOf<Recorder>().hasUpdate);
    EXPECT_TRUE(TypeOf<Recorder>().hasLateUpdate);
}

struct Thrower : Component {
    Ref<SceneObject> target;
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number tells how often Update was entered.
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
    // A component that throws is not switched off: it is called again in the second frame.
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
    // The object's own active flag is untouched; it goes inactive through its new parent, and
    // OnDisable runs within the call.
    o.SetParent(&off);
    EXPECT_EQ(Take(), (Events{"r:disable"}));
    EXPECT_EQ(o.Path(), "/Off/O");
    EXPECT_EQ(world.FindByPath("/Off/O"), &o);
    EXPECT_EQ(world.FindByName("O"), nullptr) << "by name finds active objects only";
    EXPECT_EQ(world.FindByName("O", true), &o);
}

}  // namespace

// --- changes made by hooks -----------------------------------------------------------------------

struct Unparenter : Component {
    // A Ref, so that Unparent can tell whether the camera is still there.
    Ref<SceneObject> camera;
    bool inDestroy = false;
    void Unparent() {
        if (camera) camera->SetParent(nullptr);
    }
    void OnDisable() override {
        if (!inDestroy) Unparent();
    }
    void OnDestroy() override {
        if (inDestroy) Unparent();
    }
};

TEST_F(Lifecycle, ACameraUnparentedWhileItsSceneGoesSurvivesUnlessItWasDestroyedFirst) {
    struct Case {
        const char* name;
        bool inDestroy;
        bool cameraFirst;  // the camera is destroyed before its sibling that unparents it
        bool survives;
    };
    // All OnDisable calls come before the first OnDestroy, so a camera moved out in OnDisable
    // escapes in either order. In OnDestroy it escapes only if its turn has not come yet: as the
    // first child it is already destroyed when Controller's hook runs, and the move is refused.
    for (const Case c : {Case{"in OnDisable, camera first", false, true, true},
                         Case{"in OnDisable, camera last", false, false, true},
                         Case{"in OnDestroy, camera last", true, false, true},
                         Case{"in OnDestroy, camera first", true, true, false}}) {
        SCOPED_TRACE(c.name);
        world.BeginBatch();
        SceneObject& player = world.CreateObject("Player");
        SceneObject* camera = nullptr;
        if (c.cameraFirst) camera = &world.CreateObject("Camera", &player);
        auto* u = world.CreateObject("Controller", &player).AddComponent<Unparenter>();
        if (!c.cameraFirst) camera = &world.CreateObject("Camera", &player);
        camera->AddComponent<Recorder>()->id = "cam";
        u->camera = camera;
        u->inDestroy = c.inDestroy;
        world.EndBatch();
        // Held as a Ref because in the last case the camera is gone after the unload, and a plain
        // pointer could not show that.
        const Ref<SceneObject> cam = camera;
        Step();
        Take();

        // The result is checked without a Step, so the unload does its work before it returns.
        world.UnloadSceneObjects();
        EXPECT_EQ(bool(cam), c.survives);
        if (c.survives) {
            EXPECT_EQ(world.FindByPath("/Camera"), cam.Get());
            EXPECT_TRUE(cam->ActiveInHierarchy());
            EXPECT_TRUE(cam->GetComponent<Recorder>()->IsActiveAndEnabled());
            Step();
            const Events e = Take();
            EXPECT_EQ(std::count(e.begin(), e.end(), "cam:destroy"), 0);
            EXPECT_EQ(std::count(e.begin(), e.end(), "cam:update"), 1) << "it goes on living";
            // A camera that got away is no longer part of the unloaded tree and has to be
            // destroyed here, so that the next case starts with an empty world.
            world.Destroy(*cam);
            Step();
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "/Player/Camera not moved"));
            EXPECT_EQ(world.FindByName("Camera", true), nullptr);
        }
        Take();
        EXPECT_TRUE(world.Roots().empty());
    }
}

struct Spawner : Component {
    // Static, because the Spawner itself is gone by the time the test looks at it.
    static inline Ref<SceneObject> made;
    void OnDestroy() override {
        // A refused creation still returns a usable object, so the hook can go on to add a
        // component to it. That object goes away with its parent.
        SceneObject& child = GetWorld().CreateObject("Late", &Object());
        child.AddComponent<Recorder>()->id = "late";
        made = &child;
    }
};

TEST_F(Lifecycle, AChildMadeUnderAnObjectBeingDestroyedIsRefusedAndNeverRuns) {
    SceneObject& parent = world.CreateObject("Parent");
    world.CreateObject("Child", &parent).AddComponent<Spawner>();
    Step();
    Take();
    world.Destroy(parent);
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "object 'Late' not made under /Parent/Child: that object is being "
                             "destroyed"));
    EXPECT_TRUE(Take().empty()) << "no hook of the refused child runs";
    EXPECT_FALSE(Spawner::made) << "it went with its parent";
    EXPECT_TRUE(world.Roots().empty());
}

struct SelfDeactivator : Component {
    void OnEnable() override { Object().SetActive(false); }
};

TEST_F(Lifecycle, AnObjectThatDeactivatesItselfWhenActivatedLeavesItsChildrenUntouched) {
    SceneObject& panel = world.CreateObject("Panel");
    panel.SetActive(false);
    panel.AddComponent<SelfDeactivator>();
    Add(world.CreateObject("Card", &panel), "card");
    // Activation enables the panel's own components before it turns to the children. By then the
    // panel is inactive again, so Card must get neither enable nor a later disable.
    panel.SetActive(true);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(Take().empty()) << "the child never became active";
    Step();
    EXPECT_TRUE(Take().empty());
}

struct Toggler : Component {
    std::vector<Component*> targets;
    void Update() override {
        // Each switch happens while the update pass is running, and the list may hold the toggler
        // itself.
        for (Component* t : targets) {
            t->SetEnabled(false);
            t->SetEnabled(true);
        }
    }
};

TEST_F(Lifecycle, AComponentSwitchedOffAndOnDuringTheUpdatePassIsUpdatedOnce) {
    SceneObject& o = world.CreateObject("O");
    Recorder& before = Add(o, "before");
    auto* toggler = o.AddComponent<Toggler>();
    Recorder& after = Add(o, "after");
    // The targets cover each position in the running pass: one already updated, one still to come,
    // and the toggler being updated now. Coming back on must not bring a second update to the
    // first or cost the second its turn.
    toggler->targets = {&before, &after, toggler};
    Step();
    Take();
    Step();
    const Events e = Take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "before:update"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "after:update"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "before:late"), 1);
}

TEST_F(Lifecycle, ComponentsRemovedTogetherLeaveTheRestInOrder) {
    SceneObject& o = world.CreateObject("Rig");
    // Refs instead of pointers, so entries for destroyed components can be tested afterwards.
    std::vector<Ref<Recorder>> all;
    for (int i = 0; i < 1000; ++i)
        all.push_back(o.AddComponent<Recorder>());
    // Keeps indices 0, 3, 6 up to 999, which makes 334 survivors; the survivor at place k is
    // number 3k of the original list.
    for (int i = 0; i < 1000; ++i)
        if (i % 3 != 0) world.Destroy(*all[i]);
    Step();
    ASSERT_EQ(o.Components().size(), 334u);
    for (size_t k = 0; k < o.Components().size(); ++k)
        EXPECT_EQ(o.Components()[k].get(), all[k * 3].Get());
    EXPECT_FALSE(all[1]);

    // Siblings the same way, and a tree too deep to free by recursion.
    SceneObject& parent = world.CreateObject("Parent");
    std::vector<Ref<SceneObject>> kids;
    for (int i = 0; i < 1000; ++i)
        kids.push_back(&world.CreateObject("Kid", &parent));
    // Destroys the even indices, so 500 odd ones stay and place k holds number 2k + 1: 1, 3, 5 and
    // so on.
    for (int i = 0; i < 1000; i += 2)
        world.Destroy(*kids[i]);
    SceneObject* deep = &world.CreateObject("Deep");
    // The variable deep moves down with each level made below, so the root is kept here to destroy
    // the chain from its top.
    const Ref<SceneObject> top = deep;
    for (int i = 0; i < 100000; ++i)
        deep = &world.CreateObject("Level", deep);
    world.Destroy(*top);
    Step();
    ASSERT_EQ(parent.ChildCount(), 500u);
    for (size_t k = 0; k < parent.ChildCount(); ++k)
        EXPECT_EQ(parent.Child(k), kids[k * 2 + 1].Get());
    EXPECT_FALSE(top);
    // Rig and Parent are left.
    EXPECT_EQ(world.Roots().size(), 2u);
}

struct LateCaller : Component {
    Component* other = nullptr;  // destroyed in the same frame, before this one
    int* calls = nullptr;
    void OnDestroy() override {
        // By now the other component has been through its own destruction, and this call relies on
        // its memory still being there. The lambda copies the pointer to the counter, so it does
        // not depend on this component, which is going away too.
        other->Invoke("Later", 0.0f, [c = calls] { ++*c; });
    }
};

TEST_F(Lifecycle, ADelayedCallOnAnAlreadyDestroyedComponentIsNotMade) {
    int calls = 0;
    SceneObject& first = world.CreateObject("First");
    Recorder& gone = Add(first, "gone");
    SceneObject& second = world.CreateObject("Second");
    auto* caller = second.AddComponent<LateCaller>();
    caller->other = &gone;
    caller->calls = &calls;
    world.Destroy(first);
    world.Destroy(second);
    // The first step destroys both objects; the others give a call with no delay every chance to
    // run.
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "delayed call 'Later' not made: /First Recorder is destroyed"));
}
