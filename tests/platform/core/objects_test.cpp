/*
 * Builds small object trees and checks what holds between their members: references that notice
 * destruction, clones whose references point into the copy, transforms that combine through
 * parents, and lookups by name, path, tag and component type. Destroy only marks an object until
 * the next Step, and several checks look at the state in between. The tests of seeded random
 * numbers, type names and the log switch make no objects at all.
 */
#include <boost/describe.hpp>

#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

struct Door : Component {
    float angle = 0;
};

// A plain struct held in a vector, which puts references one level below the component's own
// fields; a clone must find these too. The description lists the members for generic code to walk.
struct Link {
    Ref<SceneObject> object;
    Ref<Door> door;
    BOOST_DESCRIBE_CLASS(Link, (), (object, door), (), ())
};

struct Wiring : Component {
    Ref<SceneObject> self;
    Ref<Door> childDoor;
    Ref<SceneObject> outside;
    std::vector<Link> links;
    // Counts for all instances together and is not reset between tests, so a test that reads it
    // sets it to zero first.
    static inline int creates = 0;
    void OnCreate() override { ++creates; }
    BOOST_DESCRIBE_CLASS(Wiring, (), (self, childDoor, outside, links), (), ())
};

using Objects = testing_support::WorldTest;

TEST_F(Objects, RefToADestroyedObjectTestsFalseAndItsSlotIsNotConfused) {
    SceneObject& a = world.CreateObject("A");
    Ref<SceneObject> ref = &a;
    Ref<Door> door = a.AddComponent<Door>();
    EXPECT_TRUE(ref);
    EXPECT_TRUE(door);
    world.Destroy(a);
    EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(door);
    // If the slot is reused, the old reference must still test false and not point to B.
    SceneObject& b = world.CreateObject("B");  // may reuse the slot
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<SceneObject>(&b).Get(), &b);
    EXPECT_THROW(ref->Name(), MissingReference);
    EXPECT_FALSE(Ref<SceneObject>());
}

TEST_F(Objects, CloneCopiesTheTreeAndRemapsReferencesInsideIt) {
    Wiring::creates = 0;
    // The batch delays the source's OnCreate until its references are set.
    world.BeginBatch();
    SceneObject& tpl = world.CreateObject("Template");
    tpl.SetTag("Pickup");
    tpl.GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject& child = world.CreateObject("Hinge", &tpl);
    child.SetActive(false);
    Door* door = child.AddComponent<Door>();
    door->angle = 90;
    SceneObject& outside = world.CreateObject("Outside");
    auto* w = tpl.AddComponent<Wiring>();
    w->self = &tpl;
    w->childDoor = door;
    w->outside = &outside;
    // The first entry points into the tree and must be remapped; the second points outside it and
    // has an empty door.
    w->links = {{&child, door}, {&outside, {}}};
    world.EndBatch();

    SceneObject& copy = world.Clone(tpl);
    auto* cw = copy.GetComponent<Wiring>();
    ASSERT_NE(cw, nullptr);
    SceneObject* copyChild = copy.Find("Hinge");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_NE(copyChild, &child);
    EXPECT_FALSE(copyChild->ActiveSelf());
    EXPECT_EQ(copy.Tag(), "Pickup");
    EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));

    EXPECT_EQ(cw->self.Get(), &copy);
    EXPECT_EQ(cw->childDoor.Get(), copyChild->GetComponent<Door>());
    EXPECT_EQ(cw->childDoor->angle, 90);
    EXPECT_EQ(cw->outside.Get(), &outside) << "references out of the tree stay";
    EXPECT_EQ(cw->links[0].object.Get(), copyChild);
    EXPECT_EQ(cw->links[0].door.Get(), copyChild->GetComponent<Door>());
    EXPECT_EQ(cw->links[1].object.Get(), &outside);
    // One call for the source at EndBatch and one for the copy.
    EXPECT_EQ(Wiring::creates, 2) << "the copy runs its own lifecycle, once";
    EXPECT_EQ(w->childDoor.Get(), door) << "the source is untouched";
}

TEST_F(Objects, ACloneUnderItsOwnSourceCopiesTheSourceAsItWas) {
    SceneObject& shelf = world.CreateObject("Shelf");
    world.CreateObject("Book", &world.CreateObject("Row", &shelf));
    // The copy becomes a child of the tree being copied. If children were read while the copy was
    // already attached, it would be copied into itself. Instead the copy has one child, Row, and
    // the shelf has two, Row and the copy.
    SceneObject& copy = world.Clone(shelf, &shelf);
    EXPECT_EQ(copy.Path(), "/Shelf/Shelf");
    ASSERT_EQ(copy.ChildCount(), 1u);
    EXPECT_NE(copy.Find("Row/Book"), nullptr);
    EXPECT_EQ(shelf.ChildCount(), 2u);
}

TEST_F(Objects, FindByNamePathAndTag) {
    SceneObject& canvas = world.CreateObject("Canvas");
    SceneObject& win = world.CreateObject("Win", &canvas);
    win.SetTag("Panel");
    SceneObject& lose = world.CreateObject("Lose", &canvas);
    lose.SetTag("Panel");
    lose.SetActive(false);
    EXPECT_EQ(world.FindByPath("/Canvas/Win"), &win);
    // Paths reach inactive objects; the tag searches below skip them, so only Win is counted.
    EXPECT_EQ(world.FindByPath("/Canvas/Lose"), &lose);
    EXPECT_EQ(world.FindByPath("/Canvas/Nope"), nullptr);
    EXPECT_EQ(canvas.Find("Win"), &win);
    EXPECT_EQ(world.FindByName("Win"), &win);
    EXPECT_EQ(world.FindWithTag("Panel"), &win);
    EXPECT_EQ(world.FindAllWithTag("Panel").size(), 1u);

    lose.SetAsFirstSibling();
    EXPECT_EQ(canvas.Child(0), &lose);
    lose.SetAsLastSibling();
    EXPECT_EQ(canvas.Child(1), &lose);
    EXPECT_EQ(lose.GetSiblingIndex(), 1);
}

TEST_F(Objects, TransformsComposeThroughParents) {
    SceneObject& parent = world.CreateObject("P");
    SceneObject& child = world.CreateObject("C", &parent);
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    child.GetTransform().SetLocalPosition({0, 0, 1});  // one metre ahead of the parent
    // The child's offset (0, 0, 1) is turned by the parent's yaw to (1, 0, 0) and added to (10, 0,
    // 0), which gives x = 11 and z = 0.
    const glm::vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    const glm::vec3 f = parent.GetTransform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5) << "a yaw of 90 degrees turns forward (+Z) to the right (+X)";

    child.SetParent(nullptr);  // keeps the world pose
    // Without a parent the local position equals the world position, so it changes from (0, 0, 1)
    // to x = 11.
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 11, 1e-5);
    const glm::vec3 e = QuatToEuler(EulerToQuat({30, 200, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    // The yaw must come back as 200, not as the equal angle -160.
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST_F(Objects, SeededRandomRepeats) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(x, b.Range(-1.0f, 1.0f));
        EXPECT_GE(x, -1.0f);
        EXPECT_LE(x, 1.0f);
        // The integer range leaves out its upper end, giving 0, 1 or 2, while the float range
        // above may include it.
        const int n = a.Range(0, 3);
        // Each draw from a is matched by one from b, or the two sequences would fall out of step
        // and the equality above would fail in the next round.
        b.Range(0, 3);
        EXPECT_TRUE(n >= 0 && n < 3);
        differs |= c.Value() != a.Value();
        b.Value();
    }
    EXPECT_TRUE(differs);
}

struct Lamp : Component {};
// A derived type, to show that a search for Lamp finds it too.
struct DeskLamp : Lamp {};

TEST_F(Objects, FindComponentSearchesTheTreeInOrderSkippingInactiveAndDestroyedObjects) {
    SceneObject& room = world.CreateObject("Room");
    SceneObject& shelf = world.CreateObject("Shelf", &room);
    shelf.SetActive(false);
    Lamp* hidden = world.CreateObject("Hidden", &shelf).AddComponent<Lamp>();
    Lamp* off = room.AddComponent<DeskLamp>();
    off->SetEnabled(false);
    SceneObject& hall = world.CreateObject("Hall");
    Lamp* hallLamp = hall.AddComponent<Lamp>();
    SceneObject& gone = world.CreateObject("Gone");
    gone.AddComponent<Lamp>();
    // No Step follows, so the object still exists but is marked for destruction; the searches must
    // skip it already, even when they include inactive objects.
    world.Destroy(gone);

    EXPECT_EQ(world.FindComponent<Lamp>(), off) << "tree order; disabled components count";
    EXPECT_EQ(world.FindComponent<DeskLamp>(), off);
    EXPECT_EQ(world.FindComponents<Lamp>(), (std::vector<Lamp*>{off, hallLamp}));
    // Tree order puts Room's own lamp first, then the one under the inactive Shelf, then Hall's.
    EXPECT_EQ(world.FindComponents<Lamp>(true), (std::vector<Lamp*>{off, hidden, hallLamp}));
    EXPECT_EQ(world.FindComponent<Door>(), nullptr);
    room.SetActive(false);
    EXPECT_EQ(world.FindComponent<Lamp>(), hallLamp);
    EXPECT_EQ(world.FindComponent<Lamp>(true), off);
}

namespace alpha {
// Shares its short name with beta::Gizmo; the registry knows both simply as "Gizmo".
struct Gizmo : Component {};
}  // namespace alpha
namespace beta {
struct Gizmo : Component {};
}  // namespace beta

TEST(TypeRegistryNames, ASecondTypeUnderATakenNameIsRefusedNamingBoth) {
    TypeRegistry registry;
    // Add returns an empty string on success and the text of the conflict otherwise; that text is
    // also kept in Errors.
    EXPECT_EQ(registry.Add(&TypeOf<alpha::Gizmo>()), "");
    EXPECT_EQ(registry.Add(&TypeOf<alpha::Gizmo>()), "") << "the same type again is no conflict";
    const std::string error = registry.Add(&TypeOf<beta::Gizmo>());
    EXPECT_NE(error.find("beta::Gizmo not registered"), std::string::npos) << error;
    EXPECT_NE(error.find("taken by (anonymous namespace)::alpha::Gizmo"), std::string::npos)
        << error;
    EXPECT_EQ(registry.Find("Gizmo"), &TypeOf<alpha::Gizmo>()) << "the first one stays";
    EXPECT_EQ(registry.Errors(), (std::vector<std::string>{error}));
}

TEST(LogSwitch, TheSwitchTurnsTheLogOff) {
    Log l;
    l.SetStderr(false);
    LogCapture cap(l);
    l.Info("one");
    l.SetEnabled(false);
    l.Error("two");
    l.SetEnabled(true);
    l.Debug("below the minimum level");
    // Only "one" is left: "two" was logged while the switch was off, although it is an error, and
    // the debug line falls below the minimum level even with the log on again.
    EXPECT_EQ(cap.Lines().size(), 1u);
    EXPECT_TRUE(cap.Contains("one"));
}

}  // namespace
