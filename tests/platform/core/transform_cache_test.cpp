/*
 * Checks that cached world poses agree with matrices multiplied out by hand after changes higher
 * up the tree, and that observers hear of the right changes. The first test brings the cache up to
 * date, makes one change and compares the leaf with the hand-made product. The observer test logs
 * events as strings and depends on whether a pose was read since the last change. In both tables
 * the cases share one tree and build on each other, so their order matters.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "support/world_fixture.hpp"

using namespace engine;

namespace {

using TransformCache = testing_support::WorldTest;

// The world matrix worked out from scratch: the product of the local matrices up the chain.
glm::mat4 FromScratch(const SceneObject& o) {
    // Each ancestor is multiplied on the left, so Grand > Parent > Leaf gives G * P * L. Only
    // local matrices are read, which keeps the expected value independent of the world cache under
    // test.
    glm::mat4 m = o.GetTransform().LocalMatrix();
    for (const SceneObject* p = o.Parent(); p; p = p->Parent())
        m = p->GetTransform().LocalMatrix() * m;
    return m;
}

void ExpectSameMatrix(const glm::mat4& a, const glm::mat4& b) {
    // glm stores matrices by column, so the first index is the column and the second the row.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

TEST_F(TransformCache, AWorldPoseReadAfterAnyChangeAboveIsTheFreshOne) {
    // Grand > Parent > Leaf, and a second tree to move the parent into.
    SceneObject& grand = world.CreateObject("Grand");
    SceneObject& parent = world.CreateObject("Parent", &grand);
    SceneObject& leaf = world.CreateObject("Leaf", &parent);
    SceneObject& other = world.CreateObject("Other");
    grand.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalEulerAngles({0, 30, 0});
    leaf.GetTransform().SetLocalPosition({0, 0, 2});
    other.GetTransform().SetLocalPosition({-5, 0, 0});
    other.GetTransform().SetLocalScale({2, 2, 2});

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The tree isn't reset between cases: "and back" needs the parent to be under Other, and later
    // cases start from the poses that earlier ones left.
    const Case cases[] = {
        {"the grandparent moves",
         [&] {
             grand.GetTransform().SetLocalPosition({4, 0, 0});
         }},
        {"the grandparent turns",
         [&] {
             grand.GetTransform().SetEulerAngles({0, 0, 45});
         }},
        {"the parent is scaled",
         [&] {
             parent.GetTransform().SetLocalScale({1, 3, 1});
         }},
        {"two changes before a read",
         [&] {
             // No read comes between these two changes, so a single refresh has to take in both.
             grand.GetTransform().SetLocalPosition({7, 0, 0});
             parent.GetTransform().SetLocalPosition({0, 1, 0});
         }},
        {"the parent is placed in world space",
         [&] {
             // Grand is by now moved to (7, 0, 0) and turned by 45 degrees, so the world position
             // has to be converted into a different local one.
             parent.GetTransform().SetPosition({0, 10, 0});
         }},
        {"the parent moves to another tree keeping its local pose",
         [&] { parent.SetParent(&other, false); }},
        {"and back keeping its world pose", [&] { parent.SetParent(&grand, true); }},
        {"the parent goes to the roots", [&] { parent.SetParent(nullptr); }},
        {"the leaf turns itself",
         [&] {
             leaf.GetTransform().Rotate({10, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)leaf.GetTransform().Position();  // the cache is up to date before the change
        c.change();
        ExpectSameMatrix(leaf.GetTransform().LocalToWorldMatrix(), FromScratch(leaf));
        const glm::vec3 p = leaf.GetTransform().Position();
        // The fourth column of an affine matrix holds its translation, here the leaf's world
        // position.
        const glm::vec3 expected = glm::vec3(FromScratch(leaf)[3]);
        EXPECT_NEAR(glm::distance(p, expected), 0.0f, 1e-4f);
        // The inverse follows as well.
        const glm::vec3 back = leaf.GetTransform().InverseTransformPoint(p);
        // The leaf's own world position is the origin of its local space, so the point must come
        // back with a length near zero.
        EXPECT_NEAR(glm::length(back), 0.0f, 1e-4f);
    }
    // A world pose set under a changed parent lands where it was asked for.
    grand.GetTransform().SetLocalPosition({3, 3, 3});
    leaf.GetTransform().SetPosition({1, 1, 1});
    EXPECT_NEAR(glm::distance(leaf.GetTransform().Position(), glm::vec3(1, 1, 1)), 0.0f, 1e-4f);
}

TEST_F(TransformCache, ADeepChainIsWorkedOutWithoutRecursion) {
    SceneObject* o = &world.CreateObject("Root");
    // 100000 links of 0.001 each add up to 100. A recursive walk would need a stack frame per
    // link; the tolerance of 0.05 leaves room for the rounding of so many float sums.
    for (int i = 0; i < 100000; ++i) {
        o = &world.CreateObject("Link", o);
        o->GetTransform().SetLocalPosition({0, 0.001f, 0});
    }
    EXPECT_NEAR(o->GetTransform().Position().y, 100.0f, 0.05f);
}

// Notes what it hears, by object name.
struct Listener : TransformObserver {
    // Pose changes are logged as the bare name and the other two with a prefix, so one list shows
    // both the kind and the order of events.
    std::vector<std::string> heard;
    void OnTransformChanged(SceneObject& o) override { heard.push_back(o.Name()); }
    void OnSiblingOrderChanged(SceneObject& o) override { heard.push_back("order " + o.Name()); }
    void OnParentChanged(SceneObject& o) override { heard.push_back("parent " + o.Name()); }
};

TEST_F(TransformCache, ObserversHearOfTheFirstChangeSinceAPoseWasRead) {
    Listener listener;
    // The returned bit stands for this observer; SetObserved uses it to mark the objects whose
    // changes it wants to hear about.
    const int bit = world.AddTransformObserver(listener);
    SceneObject& root = world.CreateObject("Root");
    SceneObject& watched = world.CreateObject("Watched", &root);
    SceneObject& sibling = world.CreateObject("Sibling", &root);
    watched.SetObserved(bit, true);
    (void)watched.GetTransform().Position();

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"its parent moves",
         [&] {
             root.GetTransform().SetLocalPosition({1, 0, 0});
         },
         {"Watched"}},
        {"it moves again before anything read it",
         [&] {
             // Nothing has read the pose since the last report, so the observer already knows it
             // is out of date and isn't told again.
             watched.GetTransform().SetLocalPosition({0, 1, 0});
         },
         {}},
        {"read, then moved",
         [&] {
             (void)watched.GetTransform().Rotation();
             watched.GetTransform().SetLocalScale({2, 2, 2});
         },
         {"Watched"}},
        {"set to the pose it has",
         [&] {
             (void)watched.GetTransform().Position();
             // The pose was read just before, so the silence comes from the value being equal and
             // not from an earlier unread change.
             watched.GetTransform().SetLocalScale({2, 2, 2});
         },
         {}},
        {"an unwatched sibling moves",
         [&] {
             sibling.GetTransform().SetLocalPosition({3, 0, 0});
         },
         {}},
        {"it is moved to the roots",
         [&] { watched.SetParent(nullptr); },
         {"Watched", "parent Watched"}},
        {"it is put back",
         [&] {
             (void)watched.GetTransform().Position();
             // The read before this makes the next pose change reportable again; the pose event
             // then comes before the parent event.
             watched.SetParent(&root);
         },
         {"Watched", "parent Watched"}},
        {"it takes another place among its siblings",
         [&] { watched.SetAsFirstSibling(); },
         {"order Watched"}},
        {"an unwatched object changes parents",
         [&] { sibling.SetParent(nullptr); },
         {"parent Sibling"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener.heard.clear();
        c.change();
        // The whole list is compared, so an extra event or a swapped order fails as well as a
        // missing one.
        EXPECT_EQ(listener.heard, c.heard);
    }

    // A watched parent hears when its children are reordered; a removed observer hears nothing.
    sibling.SetParent(&root);
    // Sibling itself isn't observed, so it is the mark on its parent that brings the order event.
    root.SetObserved(bit, true);
    listener.heard.clear();
    sibling.SetAsFirstSibling();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"order Sibling"});
    world.RemoveTransformObserver(listener);
    listener.heard.clear();
    (void)watched.GetTransform().Position();
    // The pose was read just before, so a listener still registered would have been told of this
    // move.
    watched.GetTransform().SetLocalPosition({9, 9, 9});
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
