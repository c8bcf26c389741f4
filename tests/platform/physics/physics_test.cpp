// The physics world: triggers set off by characters and thrown bodies, casts, and the character
// mover against walls, floors and steps.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::BoxCollider;
using engine::CharacterController;
using engine::Collider;
using engine::CollisionFlags;
using engine::RigidBody;
using engine::SceneObject;

// Writes down every trigger event its object receives, with the other object's name and where
// this object stood at that moment.
struct Recorder : engine::Component {
    struct Entry {
        std::string what;
        glm::vec3 at;
    };
    std::vector<Entry> log;
    void OnTriggerEnter(Collider& other) override { Note("enter " + other.Object().Name()); }
    void OnTriggerExit(Collider& other) override { Note("exit " + other.Object().Name()); }
    void Note(std::string what) { log.push_back({std::move(what), GetTransform().Position()}); }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& e : log)
            out.push_back(e.what);
        return out;
    }
};

// Walks its character collider at a constant velocity, with a little gravity, every frame.
struct Walker : engine::Component {
    glm::vec3 velocity{0.0f};
    void Update() override {
        GetComponent<CharacterController>()->Move((velocity + glm::vec3(0, -2, 0)) *
                                                  GetTime().deltaTime);
    }
};

class PhysicsTest : public testing_support::WorldTest {
  protected:
    engine::Physics& physics = world.Get<engine::Physics>();

    SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                     bool trigger = false) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto* box = o.AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    SceneObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // A 2 m tall, 0.5 m radius character whose feet are at its object's origin.
    CharacterController& Character(glm::vec3 feet, const std::string& name = "Player") {
        SceneObject& o = world.CreateObject(name);
        o.SetTag("Player");
        o.GetTransform().SetPosition(feet);
        auto* cc = o.AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        return *cc;
    }
};

TEST_F(PhysicsTest, CharacterWalkingThroughAVolumeEntersAndExitsWhereTheShapesMeet) {
    Floor();
    SceneObject& volume = Box("Volume", {5, 1, 0}, {2, 2, 2}, true);  // x from 4 to 6
    auto* volumeLog = volume.AddComponent<Recorder>();
    CharacterController& cc = Character({0, 0, 0});
    auto* playerLog = cc.Object().AddComponent<Recorder>();
    cc.Object().AddComponent<Walker>()->velocity = {2, 0, 0};

    ASSERT_TRUE(StepUntil([&] { return cc.GetTransform().Position().x > 8; }, 10));

    // Both objects hear of both events, naming the other one.
    EXPECT_EQ(volumeLog->Events(), (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_EQ(playerLog->Events(), (std::vector<std::string>{"enter Volume", "exit Volume"}));
    // The capsule (radius 0.5) touches the volume at x = 3.5 and leaves it at x = 6.5; one
    // fixed step of walking is 4 cm.
    EXPECT_NEAR(playerLog->log[0].at.x, 3.5f, 0.06f);
    EXPECT_NEAR(playerLog->log[1].at.x, 6.5f, 0.06f);
}

TEST_F(PhysicsTest, ReEnabledTriggerReportsEnterAgainAndADisabledOneNoExit) {
    Floor();
    SceneObject& volume = Box("Volume", {0, 1, 0}, {3, 2, 3}, true);
    auto* log = volume.AddComponent<Recorder>();
    CharacterController& cc = Character({0, 0, 0});
    Step(3);
    ASSERT_EQ(log->Events(), (std::vector<std::string>{"enter Player"}));

    auto* trigger = volume.GetComponent<BoxCollider>();
    trigger->SetEnabled(false);
    Step(3);
    trigger->SetEnabled(true);
    Step(3);
    EXPECT_EQ(log->Events(), (std::vector<std::string>{"enter Player", "enter Player"}));

    // The same for the other side: a character deactivated inside leaves without an exit.
    cc.Object().SetActive(false);
    Step(3);
    cc.Object().SetActive(true);
    Step(3);
    EXPECT_EQ(log->Events(),
              (std::vector<std::string>{"enter Player", "enter Player", "enter Player"}));
}

TEST_F(PhysicsTest, LinecastStopsAtTheNearestEligibleCollider) {
    SceneObject& wall = Box("Wall", {0, 1, 5}, {4, 4, 0.5f});  // near face at z = 4.75
    wall.SetTag("Wall");
    Box("Sensor", {0, 1, 2}, {1, 1, 0.2f}, true);
    Box("Glass", {0, 1, 3}, {1, 1, 0.2f}).SetLayer(engine::kIgnoreRaycastLayer);
    Box("Crate", {0, 1, -3}, {1, 1, 1}).SetLayer(8);

    struct Case {
        const char* what;
        int mask;
        bool triggers;
        const char* hitName;
    };
    const Case cases[] = {
        {"defaults skip triggers and Ignore Raycast", engine::kDefaultRaycastLayers, false, "Wall"},
        {"triggers on request", engine::kDefaultRaycastLayers, true, "Sensor"},
        {"layer 2 when the mask names it", engine::kAllLayers, false, "Glass"},
        {"a mask without the wall's layer", engine::kDefaultRaycastLayers & ~engine::LayerBit(0),
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RaycastHit hit;
        const bool found = physics.Linecast({0, 1, 0}, {0, 1, 10}, hit, c.mask, c.triggers);
        ASSERT_EQ(found, c.hitName != nullptr);
        if (found) {
            EXPECT_EQ(hit.object->Name(), c.hitName);
        }
    }

    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Linecast({0.5f, 1.5f, 0}, {0.5f, 1.5f, 10}, hit));
    EXPECT_TRUE(hit.object->CompareTag("Wall"));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // A segment that ends short of the wall hits nothing; one that starts inside a box leaves
    // that box alone.
    EXPECT_FALSE(physics.Linecast({0, 1, 0}, {0, 1, 4.5f}, hit));
    ASSERT_TRUE(physics.Linecast({0, 1, -3}, {0, 1, 10}, hit, engine::kAllLayers));
    EXPECT_EQ(hit.object->Name(), "Glass");
    // A wall moved by code is found where it now stands.
    wall.GetTransform().SetPosition({0, 1, 7});
    ASSERT_TRUE(physics.Linecast({0, 1, 0}, {0, 1, 10}, hit));
    EXPECT_NEAR(hit.point.z, 6.75f, 1e-3f);
}

TEST_F(PhysicsTest, ASphereCastCatchesWhatALineOnlyGrazesAndPointsTellInsideFromOutside) {
    SceneObject& post = Box("Post", {0.3f, 1, 5}, {0.4f, 4, 0.4f});  // x from 0.1 to 0.5
    Box("Sensor", {0, 1, 2}, {3, 3, 0.2f}, true);
    CharacterController& cc = Character({0, 0, -2});

    engine::RaycastHit hit;
    EXPECT_FALSE(physics.Linecast({0, 1, 0}, {0, 1, 10}, hit)) << "the line passes the post";
    ASSERT_TRUE(physics.SphereCast({0, 1, 0}, 0.15f, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.object, &post) << "the sphere meets its edge; the trigger is not hit";
    // The sphere touches the post's near face (z = 4.8) with its side, 0.1 from the line.
    const float touch = 4.8f - std::sqrt(0.15f * 0.15f - 0.1f * 0.1f);
    EXPECT_NEAR(hit.distance, touch, 0.03f);  // Bullet sweeps are good to a few centimetres
    EXPECT_LT(hit.normal.z, 0.0f);
    EXPECT_FALSE(physics.SphereCast({0, 1, 0}, 0.05f, {0, 0, 1}, 10.0f, hit));
    EXPECT_FALSE(physics.SphereCast({0, 1, 0}, 0.15f, {0, 0, 1}, 4.0f, hit)) << "too short";
    // What is left out: the ignored object's colliders (a character and what it carries).
    ASSERT_TRUE(physics.SphereCast({0, 1, -5}, 0.2f, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.object, &cc.Object());
    ASSERT_TRUE(physics.SphereCast({0.1f, 1, -5}, 0.2f, {0, 0, 1}, 12.0f, hit,
                                   engine::kDefaultRaycastLayers, false, &cc.Object()));
    EXPECT_EQ(hit.object, &post);

    Collider* found = nullptr;
    EXPECT_TRUE(physics.CheckSphere({0.3f, 2.5f, 5}, 0.0f, engine::kDefaultRaycastLayers, false,
                                    nullptr, &found));
    EXPECT_EQ(found, post.GetComponent<BoxCollider>());
    EXPECT_FALSE(physics.CheckSphere({0.3f, 2.5f, 5.25f}, 0.0f)) << "just behind the post";
    EXPECT_TRUE(physics.CheckSphere({0.3f, 2.5f, 5.25f}, 0.1f)) << "a sphere reaches it";
    EXPECT_FALSE(physics.CheckSphere({0, 1, 2}, 0.0f)) << "inside a trigger";
    EXPECT_TRUE(physics.CheckSphere({0, 1, 2}, 0.0f, engine::kDefaultRaycastLayers, true));
    EXPECT_TRUE(physics.CheckSphere({0, 1, -2}, 0.0f)) << "inside the character";
    EXPECT_FALSE(
        physics.CheckSphere({0, 1, -2}, 0.0f, engine::kDefaultRaycastLayers, false, &cc.Object()));
    post.GetTransform().SetPosition({0.3f, 1, 8});
    EXPECT_FALSE(physics.CheckSphere({0.3f, 2.5f, 5}, 0.0f)) << "found where it stands now";
}

TEST_F(PhysicsTest, CapsuleSlidesAlongAWallStandsOnTheFloorAndClimbsSteps) {
    Floor();
    Box("Wall", {0, 1.5f, 3}, {20, 3, 1});  // face at z = 2.5
    CharacterController& cc = Character({0, 0, 0});
    engine::Transform& t = cc.GetTransform();

    // Diagonally into the wall: blocked in z, sliding on in x, standing on the floor.
    for (int i = 0; i < 60; ++i)
        cc.Move(glm::vec3(0.1f, -0.05f, 0.1f));
    EXPECT_NEAR(t.Position().z, 2.0f, 0.02f);  // radius 0.5 off the face
    EXPECT_NEAR(t.Position().x, 6.0f, 0.05f);
    EXPECT_NEAR(t.Position().y, 0.0f, 0.02f);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_TRUE(cc.GetCollisionFlags() & CollisionFlags::Sides);
    EXPECT_TRUE(cc.GetCollisionFlags() & CollisionFlags::Below);

    // Put into the floor by code, it is pushed back out on its next move.
    t.SetPosition({6, -0.3f, 0});
    cc.Move(glm::vec3(0, -0.01f, 0));
    EXPECT_NEAR(t.Position().y, 0.0f, 0.02f);

    // Lifted into the air it falls back without touching ground until it lands.
    t.SetPosition({6, 1, 0});
    EXPECT_FALSE(cc.Move(glm::vec3(0, -0.1f, 0)) & CollisionFlags::Below);
    for (int i = 0; i < 20; ++i)
        cc.Move(glm::vec3(0, -0.1f, 0));
    EXPECT_NEAR(t.Position().y, 0.0f, 0.02f);
    EXPECT_TRUE(cc.IsGrounded());

    // A 0.2 m step is climbed (step offset 0.3); a 0.6 m ledge stops it.
    Box("Step", {6, 0.1f, -3}, {2, 0.2f, 2});    // z from -4 to -2
    Box("Ledge", {10, 0.3f, -3}, {2, 0.6f, 2});  // x from 9 to 11
    for (int i = 0; i < 30; ++i)
        cc.Move(glm::vec3(0, -0.05f, -0.1f));
    EXPECT_NEAR(t.Position().y, 0.2f, 0.02f);
    t.SetPosition({7.5f, 0.2f, -3});
    for (int i = 0; i < 40; ++i)
        cc.Move(glm::vec3(0.1f, -0.05f, 0));
    EXPECT_NEAR(t.Position().x, 8.5f, 0.02f);
    EXPECT_NEAR(t.Position().y, 0.0f, 0.02f);
}

TEST_F(PhysicsTest, CharactersWalkThroughDoorLeavesThatCastsStillMeet) {
    Floor();
    SceneObject& leaf = Box("Leaf", {0, 1, 2}, {2, 2, 0.05f});
    leaf.SetLayer(engine::kIgnoreNavMeshLayer);
    CharacterController& cc = Character({0, 0, 0});
    for (int i = 0; i < 40; ++i)
        cc.Move(glm::vec3(0, -0.01f, 0.1f));
    EXPECT_NEAR(cc.GetTransform().Position().z, 4.0f, 0.02f) << "walked on through the leaf";
    EXPECT_FALSE(cc.GetCollisionFlags() & CollisionFlags::Sides);

    // Put into it, it is not pushed out either.
    cc.GetTransform().SetPosition({0, 0, 2});
    cc.Move(glm::vec3(0, -0.01f, 0));
    EXPECT_NEAR(cc.GetTransform().Position().z, 2.0f, 1e-4f);

    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Linecast({0, 1, 0}, {0, 1, 6}, hit, engine::kDefaultRaycastLayers, false,
                                 &cc.Object()));
    EXPECT_EQ(hit.object, &leaf);
}

TEST_F(PhysicsTest, ThrownBallEntersTheHoopTrigger) {
    SceneObject& hoop = Box("Hoop", {0, 3, 3}, {0.6f, 0.1f, 0.6f}, true);
    auto* hoopLog = hoop.AddComponent<Recorder>();
    SceneObject& ball = world.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 1, 0});
    ball.AddComponent<engine::SphereCollider>()->radius = 0.12f;
    auto* body = ball.AddComponent<RigidBody>();
    auto* ballLog = ball.AddComponent<Recorder>();

    // A plain force over one 0.02 s step: 3 m/s forward, 6.9 m/s up, so the ball comes down
    // through the hoop about a second later.
    body->AddForce(glm::vec3(0, 6.905f, 3) / 0.02f);
    ASSERT_TRUE(StepUntil([&] { return !hoopLog->log.empty(); }, 2.0));
    EXPECT_EQ(hoopLog->Events(), (std::vector<std::string>{"enter Ball"}));
    EXPECT_EQ(ballLog->Events(), (std::vector<std::string>{"enter Hoop"}));
    EXPECT_NEAR(world.GetTime().time, 1.0, 0.1);
    EXPECT_LT(body->Velocity().y, 0.0f);  // on the way down
    // Triggers do not stop what passes through them.
    StepFor(0.3);
    EXPECT_EQ(hoopLog->Events(), (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_LT(ball.GetTransform().Position().y, 2.5f);
}

}  // namespace

namespace {

// Writes down what static geometry listeners are told: the object's name and the box's middle.
struct StaticLog : engine::StaticColliderListener {
    std::vector<std::pair<std::string, glm::vec3>> told;
    void OnStaticColliderChanged(const Collider& c, const glm::vec3& min,
                                 const glm::vec3& max) override {
        told.push_back({c.Object().Name(), (min + max) * 0.5f});
    }
};

TEST_F(PhysicsTest, CollidersAndBodiesLeavingInAnyOrderLeaveTheRestInTheWorld) {
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(&Box("Box" + std::to_string(i), {2.0f * i, 0, 0}, {1, 1, 1}));
    std::vector<RigidBody*> balls;
    for (int i = 0; i < 3; ++i) {
        SceneObject& ball = world.CreateObject("Ball");
        ball.GetTransform().SetPosition({2.0f * i, 0, 10});
        ball.AddComponent<engine::SphereCollider>();
        balls.push_back(ball.AddComponent<RigidBody>());
    }
    Step();
    boxes[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    world.Destroy(*boxes[0]);
    boxes[3]->SetActive(false);
    balls[0]->SetEnabled(false);
    Step();
    EXPECT_EQ(physics.ColliderCount(), 6u);
    EXPECT_EQ(physics.BodyCount(), 2u);

    auto hitAt = [&](int i) {
        engine::RaycastHit hit;
        return physics.Raycast({2.0f * i, 5, 0}, {0, -1, 0}, 10, hit) &&
               hit.object->Name() == "Box" + std::to_string(i);
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(hitAt(i), i == 2 || i == 4 || i == 5) << "box " << i;
    boxes[1]->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(hitAt(1));
    // The bodies left in the world still fall; the one switched off stays where it was.
    StepFor(0.5);
    EXPECT_LT(balls[1]->GetTransform().Position().y, -0.5f);
    EXPECT_LT(balls[2]->GetTransform().Position().y, -0.5f);
    EXPECT_FLOAT_EQ(balls[0]->GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, StaticGeometryListenersHearOfStaticSolidCollidersOnly) {
    StaticLog listener;
    physics.AddStaticListener(listener);
    SceneObject& wall = Box("Wall", {1, 1, 0}, {2, 2, 2});
    Box("Volume", {5, 1, 0}, {2, 2, 2}, true);
    Box("Crate", {9, 1, 0}, {1, 1, 1}).AddComponent<RigidBody>();
    Character({12, 0, 0});
    physics.SyncTransforms();
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(listener.told[0].first, "Wall");

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<float> middles;  // x of each box told, in order
    };
    auto* box = wall.GetComponent<BoxCollider>();
    const Case cases[] = {
        {"moved: where it was and where it is",
         [&] {
             wall.GetTransform().SetPosition({3, 1, 0});
         },
         {1, 3}},
        {"grown: the old box and the new one",
         [&] {
             box->size = {4, 2, 2};
         },
         {3, 3}},
        {"made a trigger: it leaves", [&] { box->isTrigger = true; }, {3}},
        {"solid again: it joins", [&] { box->isTrigger = false; }, {3}},
        {"given a body: it leaves", [&] { wall.AddComponent<RigidBody>(); }, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener.told.clear();
        c.change();
        physics.SyncTransforms();
        ASSERT_EQ(listener.told.size(), c.middles.size());
        for (size_t i = 0; i < c.middles.size(); ++i)
            EXPECT_NEAR(listener.told[i].second.x, c.middles[i], 1e-3f);
    }

    // The overlap query sees the same colliders: none now, the wall once it is static again.
    std::vector<Collider*> found;
    physics.OverlapStaticColliders(glm::vec3(-100), glm::vec3(100), found);
    EXPECT_TRUE(found.empty());
    wall.GetComponent<RigidBody>()->SetEnabled(false);
    physics.SyncTransforms();
    physics.OverlapStaticColliders(glm::vec3(-100), glm::vec3(100), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], box);
    physics.OverlapStaticColliders(glm::vec3(-100), glm::vec3(0.5f), found);
    EXPECT_TRUE(found.empty());
    physics.RemoveStaticListener(listener);
}

}  // namespace
