// Every tree or list change that a hook can make, made from inside every hook, over a small tree:
// each component gets each hook at most once per frame, the lifecycle stays consistent, and (under
// AddressSanitizer) no walk of the engine reads freed or moved memory.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"

using namespace engine;

namespace {

// The values index the table in HookName, so a new hook must be put at the same place in both.
enum class Hook { Create, Enable, Start, Update, Late, Disable, Destroy };
const char* HookName(Hook h) {
    static const char* names[] = {"OnCreate",   "OnEnable",  "OnStart",  "Update",
                                  "LateUpdate", "OnDisable", "OnDestroy"};
    return names[static_cast<int>(h)];
}

// What happened to one probe, kept outside it so that it can be read after the world is gone.
struct Record {
    // The counts are compared in pairs: enables minus disables is 1 while a probe is enabled and 0
    // otherwise.
    int creates = 0, enables = 0, starts = 0, disables = 0, destroys = 0;
    // -1 means that the hook hasn't run yet, so the first call isn't taken for a repeat.
    int lastUpdateFrame = -1, lastLateFrame = -1;
    std::vector<std::string> faults;
};
// Grows whenever a probe is made, even in the middle of another probe's hook, so probes hold an
// index into it and not a pointer.
std::vector<Record> gRecords;
std::function<void()> gMutation;  // run once, from the probe named "actor"
Hook gTrigger = Hook::Create;

// Each hook first updates its record and checks the rules, and calls Act last, because the
// mutation may disable or destroy this very probe or run further hooks on it.
struct Probe : Component {
    size_t id = New();
    bool actor = false;

    Probe() = default;
    // A copy gets a record of its own and leaves actor false. Otherwise a clone would count its
    // hooks in the original's record, and a clone of the actor could act too.
    Probe(const Probe& other) : Component(other), id(New()) {}
    static size_t New() {
        gRecords.emplace_back();
        return gRecords.size() - 1;
    }
    // Looked up afresh on each call, since a reference kept across a mutation would dangle once
    // new probes make the vector reallocate.
    Record& R() { return gRecords[id]; }
    void Fault(const std::string& what) { R().faults.push_back(what); }

    void Check(Hook h) {
        if (R().destroys > 0) Fault(std::string(HookName(h)) + " after OnDestroy");
    }
    void Act(Hook h) {
        // The exchange empties gMutation before the call, so hooks set off by the mutation, even
        // this same one on the actor, can't start it again.
        if (actor && h == gTrigger && gMutation) std::exchange(gMutation, nullptr)();
    }
    int Frame() const { return GetWorld().GetTime().frameCount; }

    void OnCreate() override {
        Check(Hook::Create);
        if (++R().creates > 1) Fault("OnCreate twice");
        if (!Object().ActiveInHierarchy()) Fault("OnCreate while inactive");
        Act(Hook::Create);
    }
    void OnEnable() override {
        Check(Hook::Enable);
        // After the increment the difference is 1 for a proper enable; 2 means that a second
        // OnEnable came with no OnDisable between.
        if (++R().enables - R().disables > 1) Fault("OnEnable twice without OnDisable");
        if (!Object().ActiveInHierarchy()) Fault("OnEnable while inactive");
        Act(Hook::Enable);
    }
    void OnStart() override {
        Check(Hook::Start);
        if (++R().starts > 1) Fault("OnStart twice");
        if (!IsActiveAndEnabled()) Fault("OnStart while not enabled");
        Act(Hook::Start);
    }
    void Update() override {
        Check(Hook::Update);
        if (R().lastUpdateFrame == Frame()) Fault("Update twice in a frame");
        R().lastUpdateFrame = Frame();
        if (!IsActiveAndEnabled()) Fault("Update while not enabled");
        Act(Hook::Update);
    }
    void LateUpdate() override {
        Check(Hook::Late);
        if (R().lastLateFrame == Frame()) Fault("LateUpdate twice in a frame");
        R().lastLateFrame = Frame();
        if (!IsActiveAndEnabled()) Fault("LateUpdate while not enabled");
        Act(Hook::Late);
    }
    void OnDisable() override {
        Check(Hook::Disable);
        if (++R().disables > R().enables) Fault("OnDisable without OnEnable");
        Act(Hook::Disable);
    }
    void OnDestroy() override {
        Check(Hook::Destroy);
        if (++R().destroys > 1) Fault("OnDestroy twice");
        // A live probe must have been disabled first, so the counts are equal here; a probe that
        // was created but not enabled passes with 0 and 0.
        if (R().enables != R().disables) Fault("OnDestroy while enabled");
        Act(Hook::Destroy);
    }
};

// root ─ a ─ a1 (the actor)
//      │   └ a2
//      └ b (inactive)
struct Tree {
    World& w;
    SceneObject *root = nullptr, *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr;
    // Plain pointers, good only until a mutation destroys what they name. The mutation runs just
    // once, so it can still use them all.
    Probe *rootProbe = nullptr, *actor = nullptr, *p2 = nullptr;
};

struct Mutation {
    const char* name;
    std::function<void(Tree&)> run;
};

// Built once and then shared: a test case stores an index into this list, and its name is made
// from the entry at that index.
const std::vector<Mutation>& Mutations() {
    static const std::vector<Mutation> m = {
        {"activate an inactive object", [](Tree& t) { t.b->SetActive(true); }},
        {"deactivate its own parent", [](Tree& t) { t.a->SetActive(false); }},
        {"deactivate a sibling", [](Tree& t) { t.a2->SetActive(false); }},
        {"deactivate and reactivate the root",
         [](Tree& t) {
             // Both calls reach the actor below the root, so its OnDisable and OnEnable can run
             // while one of its hooks is still on the stack.
             t.root->SetActive(false);
             t.root->SetActive(true);
         }},
        {"destroy a sibling", [](Tree& t) { t.w.Destroy(*t.a2); }},
        {"destroy its parent", [](Tree& t) { t.w.Destroy(*t.a); }},
        {"destroy itself", [](Tree& t) { t.w.Destroy(*t.a1); }},
        {"create a child of its parent",
         [](Tree& t) { t.w.CreateObject("New", t.a).AddComponent<Probe>(); }},
        {"create many children of its parent",
         [](Tree& t) {
             // Forty additions make it likely that the child list being walked outgrows its
             // storage and moves.
             for (int i = 0; i < 40; ++i)
                 t.w.CreateObject("New", t.a).AddComponent<Probe>();
         }},
        {"clone a sibling under its parent", [](Tree& t) { t.w.Clone(*t.a2, t.a); }},
        {"clone its parent under itself", [](Tree& t) { t.w.Clone(*t.a, t.a); }},
        {"move a sibling to the roots", [](Tree& t) { t.a2->SetParent(nullptr); }},
        {"move a sibling under the inactive object", [](Tree& t) { t.a2->SetParent(t.b); }},
        {"move itself to the roots", [](Tree& t) { t.a1->SetParent(nullptr); }},
        {"move a sibling first", [](Tree& t) { t.a2->SetAsFirstSibling(); }},
        {"switch components before and after it off and on",
         [](Tree& t) {
             // The root's probe stands before the actor in tree order and the one on A2 after it,
             // so a walk is changed both behind and ahead of its position.
             for (Probe* p : {t.rootProbe, t.p2}) {
                 p->SetEnabled(false);
                 p->SetEnabled(true);
             }
         }},
        {"switch its own component off and on",
         [](Tree& t) {
             t.actor->SetEnabled(false);
             t.actor->SetEnabled(true);
         }},
        {"switch a sibling's component off", [](Tree& t) { t.p2->SetEnabled(false); }},
        {"add components to a sibling",
         [](Tree& t) {
             for (int i = 0; i < 20; ++i)
                 t.a2->AddComponent<Probe>();
         }},
        {"remove a sibling's component", [](Tree& t) { t.w.Destroy(*t.p2); }},
        {"unload the scene at once", [](Tree& t) { t.w.UnloadSceneObjects(); }},
    };
    return m;
}

struct Case {
    Hook hook;
    size_t mutation;
};

class Traversal : public testing::TestWithParam<Case> {};

// An enabled component of an active object is live, and only then.
void ExpectConsistent(const std::vector<Ref<Probe>>& probes, const char* when) {
    for (const Ref<Probe>& p : probes) {
        Probe* c = p.Get();
        // An empty reference is a destroyed probe. One that isn't created yet, such as that of the
        // inactive B, or is on its way out has no settled state to compare.
        if (!c || !c->Created() || c->IsDestroying()) continue;
        EXPECT_EQ(c->IsActiveAndEnabled(), c->Enabled() && c->Object().ActiveInHierarchy())
            << c->Object().Path() << " " << when;
    }
}

TEST_P(Traversal, EachHookAtMostOncePerFrameWhateverTheHooksDo) {
    const Case c = GetParam();
    // Cleared while no world is alive, so no existing probe holds an index into the old records.
    gRecords.clear();
    gTrigger = c.hook;
    bool ran = false;
    {
        WorldOptions options;
        options.logToStderr = false;
        World w(options);
        std::vector<Ref<Probe>> probes;
        auto probe = [&](SceneObject& o) {
            Probe* p = o.AddComponent<Probe>();
            probes.push_back(p);
            return p;
        };
        // The batch holds back the creation hooks until EndBatch. The actor has to be marked and
        // gMutation set before the first hook, or the OnCreate and OnEnable cases would miss their
        // trigger.
        w.BeginBatch();
        Tree t{w, &w.CreateObject("Root")};
        t.a = &w.CreateObject("A", t.root);
        t.a1 = &w.CreateObject("A1", t.a);
        t.a2 = &w.CreateObject("A2", t.a);
        t.b = &w.CreateObject("B", t.root);
        t.b->SetActive(false);
        for (SceneObject* o : {t.root, t.a, t.a1, t.a2, t.b})
            probe(*o);
        t.rootProbe = t.root->GetComponent<Probe>();
        t.actor = t.a1->GetComponent<Probe>();
        t.actor->actor = true;
        t.p2 = t.a2->GetComponent<Probe>();
        // Refers to the local tree, so it has to run before this block ends; the deactivation and
        // destruction further down bring on the OnDisable and OnDestroy cases.
        gMutation = [&t, &ran, m = c.mutation] {
            ran = true;
            Mutations()[m].run(t);
        };
        // Taken before any hook can run. A mutation may unload the whole scene, after which t.root
        // dangles while this reference reads as empty.
        const Ref<SceneObject> root = t.root;
        w.EndBatch();
        ExpectConsistent(probes, "after the build");

        for (int frame = 0; frame < 3; ++frame) {
            w.Step(1.0f / 60);
            ExpectConsistent(probes, "after a frame");
        }
        // Deactivation, reactivation and destruction, with their hooks.
        if (root) {
            // For the OnDisable cases in which nothing has disabled the actor so far, this is
            // where the mutation runs.
            t.root->SetActive(false);
            t.root->SetActive(true);
            ExpectConsistent(probes, "after reactivation");
            w.Destroy(*t.root);
        }
        w.Step(1.0f / 60);
        ExpectConsistent(probes, "after destruction");
        w.Step(1.0f / 60);
    }  // the world's end destroys what is left
    EXPECT_TRUE(ran) << "the mutation never ran";
    // Covers the probes added or cloned by the mutation as well, which aren't in the probes list.
    for (size_t i = 0; i < gRecords.size(); ++i) {
        const Record& r = gRecords[i];
        for (const std::string& f : r.faults)
            ADD_FAILURE() << "probe " << i << ": " << f;
        // Compared with creates and not with 1: the probe on B, if never activated, is neither
        // created nor destroyed and passes with 0 and 0.
        EXPECT_EQ(r.destroys, r.creates) << "probe " << i << ": created, so destroyed, once";
        EXPECT_EQ(r.enables, r.disables) << "probe " << i;
    }
    // If the mutation didn't run, the function would still refer to the tree and flag of this
    // finished test.
    gMutation = nullptr;
}

std::vector<Case> AllCases() {
    // Seven hooks by 21 mutations give 147 cases.
    std::vector<Case> out;
    for (Hook h : {Hook::Create, Hook::Enable, Hook::Start, Hook::Update, Hook::Late, Hook::Disable,
                   Hook::Destroy})
        for (size_t m = 0; m < Mutations().size(); ++m)
            out.push_back({h, m});
    return out;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = std::string(HookName(info.param.hook)) + "_";
    // GoogleTest accepts only letters, digits and underscores in parameter names, so "destroy
    // itself" under OnStart becomes OnStart_destroy_itself. The cast is needed because isalnum is
    // undefined for negative char values.
    for (char ch : std::string(Mutations()[info.param.mutation].name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllHooksAllMutations, Traversal, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
