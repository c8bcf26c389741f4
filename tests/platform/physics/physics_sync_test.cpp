// The physics world follows what moved: whatever moves an object (a setter on it or on a parent,
// a new parent, a tween, a character move, a body writing back) is seen by the next cast, and a
// sync hands Bullet only the poses of what moved.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/tween/tweens.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::BoxCollider;
using engine::RigidBody;
using engine::SceneObject;

class PhysicsSync : public testing_support::WorldTest {
  protected:
    engine::Physics& physics = world.Get<engine::Physics>();

    // The name of what a ray straight down at (x, z) hits first, or "" for nothing.
    std::string Below(float x, float z) {
        engine::RaycastHit hit;
        if (!physics.Raycast({x, 50, z}, {0, -1, 0}, 100, hit)) return "";
        return hit.object->Name();
    }
    SceneObject& Box(const std::string& name, SceneObject* parent, glm::vec3 local) {
        SceneObject& o = world.CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(local);
        o.AddComponent<BoxCollider>();
        return o;
    }
};

TEST_F(PhysicsSync, AColliderMovedThroughAnyPathIsHitByTheNextRayAndOnlyItIsReSynced) {
    // Room > Shelf > Crate (a 1 m box), a second parent, and a hundred boxes that stay put.
    SceneObject& room = world.CreateObject("Room");
    SceneObject& shelf = world.CreateObject("Shelf", &room);
    SceneObject& crate = Box("Crate", &shelf, {2, 0, 0});
    SceneObject& other = world.CreateObject("Other");
    other.GetTransform().SetLocalPosition({0, 0, 20});
    for (int i = 0; i < 100; ++i)
        Box("Still", nullptr, {-10.0f - 2.0f * (i % 10), 0, -10.0f - 2.0f * (i / 10)});
    physics.SyncTransforms();
    ASSERT_EQ(Below(2, 0), "Crate");

    struct Case {
        const char* what;
        std::function<void()> move;
        glm::vec2 at;  // where the crate's centre is now (x, z)
    };
    const Case cases[] = {
        {"the room moves",
         [&] {
             room.GetTransform().SetLocalPosition({5, 0, 0});
         },
         {7, 0}},
        {"the shelf turns a quarter",
         [&] {
             shelf.GetTransform().SetLocalEulerAngles({0, 90, 0});
         },
         {5, -2}},
        {"the crate is placed in world space",
         [&] {
             crate.GetTransform().SetPosition({1, 0, 1});
         },
         {1, 1}},
        {"the crate goes to another parent keeping its local pose",
         [&] {
             crate.GetTransform().SetLocalPosition({3, 0, 0});
             physics.SyncTransforms();
             crate.SetParent(&other, false);
         },
         {3, 20}},
        {"the crate goes to the roots keeping its world pose, and that parent moves",
         [&] {
             crate.SetParent(nullptr, true);
             other.GetTransform().SetLocalPosition({0, 0, 30});
         },
         {3, 20}},
        {"a tween carries it",
         [&] {
             world.Get<engine::Tweens>().Move(crate, {-3, 0, 4}, 0.1f);
             StepFor(0.2);
         },
         {-3, 4}},
    };
    glm::vec2 was{2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        const uint64_t before = physics.PoseSyncCount();
        EXPECT_EQ(Below(c.at.x, c.at.y), "Crate");
        if (was != c.at) {
            EXPECT_EQ(Below(was.x, was.y), "") << "nothing is left where it was";
        }
        // Only the crate went to Bullet (a tween's frames sync it at their steps).
        EXPECT_LE(physics.PoseSyncCount() - before, 1u);
        was = c.at;
    }
    EXPECT_LT(physics.PoseSyncCount(), 20u) << "the still boxes were never handed over again";

    // A scaled parent scales the shape: a ray 1.2 m off the centre now hits.
    crate.SetParent(&other, false);
    crate.GetTransform().SetLocalPosition({0, 0, 0});
    ASSERT_EQ(Below(1.2f, 30), "");
    other.GetTransform().SetLocalScale({3, 1, 1});
    EXPECT_EQ(Below(1.2f, 30), "Crate");
}

TEST_F(PhysicsSync, TogglingAColliderHandsOverNoOtherPose) {
    for (int i = 0; i < 50; ++i)
        Box("Box" + std::to_string(i), nullptr, {2.0f * i, 0, 0});
    physics.SyncTransforms();
    const uint64_t before = physics.PoseSyncCount();
    auto* box = world.FindByName("Box7")->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    EXPECT_EQ(Below(14, 0), "");
    box->SetEnabled(true);
    EXPECT_EQ(Below(14, 0), "Box7");
    EXPECT_EQ(physics.PoseSyncCount(), before);

    // A character's move is where the next ray looks.
    SceneObject& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition({0, 0, 10});
    auto* cc = walker.AddComponent<engine::CharacterController>();
    cc->center = {0, 1, 0};
    EXPECT_EQ(Below(0, 10), "Walker");
    cc->Move({3, 0, 0});
    EXPECT_EQ(Below(3, 10), "Walker");
    EXPECT_EQ(Below(0, 10), "");
}

TEST_F(PhysicsSync, AColliderPutUnderABodyBecomesPartOfItAndStandsAloneAgainOutside) {
    SceneObject& cart = world.CreateObject("Cart");
    auto* body = cart.AddComponent<RigidBody>();
    body->isKinematic = true;
    SceneObject& crate = Box("Crate", nullptr, {0, 0, 5});
    physics.SyncTransforms();
    auto* box = crate.GetComponent<BoxCollider>();
    ASSERT_EQ(box->AttachedRigidBody(), nullptr);

    crate.SetParent(&cart, true);
    physics.SyncTransforms();
    EXPECT_EQ(box->AttachedRigidBody(), body);
    EXPECT_EQ(Below(0, 5), "Crate") << "hit as a part of the cart";

    crate.SetParent(nullptr, true);
    physics.SyncTransforms();
    EXPECT_EQ(box->AttachedRigidBody(), nullptr);
    EXPECT_EQ(Below(0, 5), "Crate");
}

TEST_F(PhysicsSync, ATriggerCarriedByAFallingBodyFollowsIt) {
    SceneObject& ball = world.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 10, 0});
    ball.AddComponent<RigidBody>();
    ball.AddComponent<BoxCollider>();
    SceneObject& aura = Box("Aura", &ball, {0, 0, 3});
    aura.GetComponent<BoxCollider>()->isTrigger = true;
    StepFor(0.5);
    const float y = ball.GetTransform().Position().y;
    ASSERT_LT(y, 9.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(
        physics.Raycast({0, 20, 3}, {0, -1, 0}, 100, hit, engine::kDefaultRaycastLayers, true));
    EXPECT_EQ(hit.object, &aura);
    EXPECT_NEAR(hit.point.y, y + 0.5f, 0.05f);
}

}  // namespace
