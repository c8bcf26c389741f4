// Walkers: non-player characters that walk to their destinations on the navigation mesh with the
// walk and run animations, their delayed starts, the destination picked by level, the volumes that
// stop them on their way, the plain walker of the footprint trail and the constant-speed mover.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "game/characters/nav_mesh_move.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/navmes_destination_assigner.hpp"
#include "game/characters/scripttochange_directions.hpp"
#include "game/characters/target_move.hpp"
#include "game/characters/walk_start.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "support/world_fixture.hpp"

namespace characters_test {
namespace {

using engine::SceneObject;
using game::NavMeshTest;

// Character() looks this controller up by the name "Family". The tests read its three bools, which
// carry the walker's decisions; the single looping Idle state plays no part in the checks.
const char* const kAssets = R"({"assets": [
  {"kind": "animationController", "name": "Family",
   "parameters": [{"name": "walk", "type": "bool"}, {"name": "run", "type": "bool"},
                  {"name": "tray", "type": "bool"}],
   "states": [{"name": "Idle", "length": 1, "loop": true}]}
]})";

// GoogleTest builds a new fixture for each test, so the world, the floor and the log start fresh
// every time. Tests with a loop share them between passes and clean up by hand.
class WalkerTest : public testing_support::WorldTest {
  protected:
    WalkerTest() {
        // Load problems are reported with ADD_FAILURE because the fatal ASSERT macros return from
        // the function, which a constructor does not allow.
        for (const auto& e : engine::content::LoadAssetText(world, kAssets, "walkers.json"))
            ADD_FAILURE() << e.message;
        // A 30 m floor with its top at y = 0.
        SceneObject& floor = world.CreateObject("Floor");
        // The box is 1 m high, so its top lies at -0.5 + 0.5 = 0. It reaches 15 m from the origin
        // along x and z, which holds the walkers' starts and goals in these tests.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>()->size = {30, 1, 30};
    }

    // Yaw is in degrees; the tests compare it directly with EulerAngles().y.
    SceneObject& Place(const std::string& name, glm::vec3 at, float yaw = 0.0f) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPositionAndRotation(at, engine::EulerToQuat({0, yaw, 0}));
        return o;
    }

    // A family member as the shipped ones are: tagged "OtherPlayers", with a character collider,
    // an animation controller, and a disabled agent and walker.
    SceneObject& Character(glm::vec3 at, bool tray = false) {
        // Everything is configured before EndBatch(). The tray test relies on this: isPickTray is
        // set after AddComponent, yet the "tray" bool must be true as soon as this method returns,
        // without a step.
        world.BeginBatch();
        SceneObject& o = Place("Dad", at);
        o.SetTag("OtherPlayers");
        auto* cc = o.AddComponent<engine::CharacterController>();
        cc->radius = 0.28f;
        cc->height = 1.8f;
        cc->center = {0, 0.92f, 0};
        o.AddComponent<engine::AnimationController>()->controller =
            world.Get<engine::Assets>().Find<engine::AnimationControllerAsset>("Family");
        auto* agent = o.AddComponent<engine::NavMeshAgent>();
        agent->speed = 2.2f;
        agent->radius = 0.28f;
        // Agent and walker stay off so that a test can first set the destination and options.
        // Start() or one of the delayed-start components then enables them.
        agent->SetEnabled(false);
        auto* walker = o.AddComponent<NavMeshTest>();
        walker->isPickTray = tray;
        walker->SetEnabled(false);
        world.EndBatch();
        return o;
    }

    // Dereferences without a check, so pass an object that Character() made. Agent() below has the
    // same precondition.
    static NavMeshTest& Walker(SceneObject& o) { return *o.GetComponent<NavMeshTest>(); }
    static engine::NavMeshAgent& Agent(SceneObject& o) {
        return *o.GetComponent<engine::NavMeshAgent>();
    }
    static bool Bool(SceneObject& o, const char* name) { return game::GetAnimatorBool(o, name); }
    static glm::vec3 Pos(const SceneObject& o) { return o.GetTransform().Position(); }
    // Counts matching lines rather than merely finding one, so a test can require that a message
    // comes once and not on each frame. A line that holds the fragment twice still counts once.
    int Logged(std::string_view fragment) const {
        int n = 0;
        for (const engine::LogLine& line : log.Lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // Starting a walker the way the level set-up does.
    static void Start(SceneObject& character, SceneObject& destination) {
        // The destination goes in before the walker is enabled, since an enabled walker without
        // one stands still and logs a message.
        Walker(character).Destination = &destination;
        Agent(character).SetEnabled(true);
        Walker(character).SetEnabled(true);
    }

    game::GameManager& Manager(int level) {
        world.BeginBatch();
        SceneObject& o = world.CreateObject("Manager");
        auto* gm = o.AddComponent<game::GameManager>();
        gm->SetEnabled(false);  // no level lists here: only its level number is read
        world.EndBatch();
        gm->CurrentLevelID = level;
        return *gm;
    }
};

// Runs the same trip twice, changing only the race flag, which must select exactly one of the two
// animation bools.
TEST_F(WalkerTest, AWalkerWalksOrRunsToItsDestinationAndStopsThere) {
    for (const bool race : {false, true}) {
        SCOPED_TRACE(race ? "race" : "walk");
        SceneObject& dad = Character({0, 0, -6});
        SceneObject& goal = Place("Goal", {3, 0, 6});
        Walker(dad).race = race;
        Start(dad, goal);

        StepFor(1.0);
        EXPECT_EQ(Bool(dad, "run"), race);
        EXPECT_EQ(Bool(dad, "walk"), !race);
        // The straight way is sqrt(3² + 12²), about 12.4 m. At the 2.2 m/s set in Character() some
        // 10 m are left after one second, so the bound of 3 has ample room.
        EXPECT_GT(Walker(dad).distance, 3.0f) << "on the way";
        // A walker disables itself on arrival, so this flag is the arrival signal. The trip takes
        // about 12.4 / 2.2 = 5.6 s at the agent's set speed, well inside the 20 s limit.
        ASSERT_TRUE(StepUntil([&] { return !Walker(dad).Enabled(); }, 20.0));
        EXPECT_FALSE(Bool(dad, "walk"));
        EXPECT_FALSE(Bool(dad, "run"));
        EXPECT_FALSE(Agent(dad).Enabled());
        EXPECT_LE(Walker(dad).distance, NavMeshTest::kArrivalDistance);
        // Measured from the real positions as well, because the walker's own distance field could
        // be stale and still pass the check above.
        EXPECT_LE(glm::distance(Pos(dad), Pos(goal)), NavMeshTest::kArrivalDistance);
        // Clears the first pass away and gives the world a frame before the next one puts another
        // character on the same spot.
        world.Destroy(dad);
        world.Destroy(goal);
        Step();
    }
}

// The goal is 0.05 m from the start, so a single Step() has to cover the whole arrival: switch off
// walker and agent, leave "walk" false, and jump about 0.7 m to the pose with its yaw of 90
// degrees.
TEST_F(WalkerTest, AWalkerAlreadyAtItsDestinationStopsOnItsFirstFrameAndTakesItsPose) {
    SceneObject& dad = Character({2, 0, 2});
    SceneObject& goal = Place("Goal", {2.05f, 0, 2});
    SceneObject& pose = Place("Pose", {2.5f, 0, 2.5f}, 90);
    Walker(dad).changePlayerPos = true;
    Walker(dad).setNewPosition = &pose;
    Start(dad, goal);
    Step();
    EXPECT_FALSE(Walker(dad).Enabled());
    EXPECT_FALSE(Agent(dad).Enabled());
    EXPECT_FALSE(Bool(dad, "walk"));
    EXPECT_NEAR(glm::distance(Pos(dad), Pos(pose)), 0.0f, 1e-4f);
    EXPECT_NEAR(dad.GetTransform().EulerAngles().y, 90.0f, 0.01f);
}

TEST_F(WalkerTest, ADogOnlySteersAndNeverStopsItselfNorTouchesTheAnimation) {
    SceneObject& dog = Character({0, 0, -2});
    SceneObject& goal = Place("Goal", {0, 0, 2});
    Walker(dog).dog = true;
    // Set by hand before the start so that interference shows in both directions: a walker that
    // drove the animation would clear "run" or set "walk".
    game::SetAnimatorBool(dog, "run", true);
    Start(dog, goal);
    ASSERT_TRUE(StepUntil([&] { return glm::distance(Pos(dog), Pos(goal)) < 0.05f; }, 10.0));
    // Half a second more at the goal gives a wrongly triggered stop time to happen before the
    // flags are checked.
    StepFor(0.5);
    EXPECT_TRUE(Walker(dog).Enabled());
    EXPECT_TRUE(Agent(dog).Enabled());
    EXPECT_TRUE(Bool(dog, "run"));
    EXPECT_FALSE(Bool(dog, "walk"));
}

// With KeepGoing set, arrival is a state and not an end: the walker stays enabled, drops "walk"
// while it is at the goal and picks it up again once the goal moves off.
TEST_F(WalkerTest, AWalkerThatKeepsGoingFollowsAMovingDestinationAndTakesItsPoseEachFrame) {
    SceneObject& dad = Character({0, 0, -3});
    SceneObject& goal = Place("Goal", {0, 0, 0});
    SceneObject& pose = Place("Pose", {0, 0, 0}, 45);
    Walker(dad).KeepGoing = true;
    Walker(dad).changePlayerPos = true;
    Walker(dad).setNewPosition = &pose;
    Start(dad, goal);
    Step();
    ASSERT_TRUE(StepUntil([&] { return Walker(dad).distance <= 0.1f; }, 10.0));
    // StepUntil returns as soon as the distance is in range; one more frame makes sure the pose
    // has been applied.
    Step();
    EXPECT_TRUE(Walker(dad).Enabled()) << "it keeps going";
    EXPECT_NEAR(dad.GetTransform().EulerAngles().y, 45.0f, 0.01f);
    EXPECT_FALSE(Bool(dad, "walk"));

    // Goal and pose move together, because the last check wants the walker at the pose's exact
    // place, within 1 mm, which is far tighter than the 0.1 m waited for below.
    goal.GetTransform().SetPosition({4, 0, 0});
    pose.GetTransform().SetPosition({4, 0, 0});
    Step(2);
    EXPECT_TRUE(Bool(dad, "walk"));
    ASSERT_TRUE(StepUntil([&] { return Walker(dad).distance <= 0.1f; }, 10.0));
    Step();
    EXPECT_NEAR(glm::distance(Pos(dad), glm::vec3(4, 0, 0)), 0.0f, 1e-3f);
}

// The distance to the destination includes height. The agent stops on the floor right below the
// goal, where 0.5 m still remain, so the arrival never comes and the walker stays enabled. Place
// destinations at floor height.
TEST_F(WalkerTest, ADestinationAboveTheFloorIsNeverReached) {
    SceneObject& dad = Character({0, 0, -2});
    SceneObject& goal = Place("Goal", {0, 0.5f, 2});  // a shelf, say
    Start(dad, goal);
    // The 4 m take about 1.8 s at 2.2 m/s, so after 6 s the walker has long come as near as it
    // can.
    StepFor(6.0);
    EXPECT_NEAR(glm::distance(glm::vec2(Pos(dad).x, Pos(dad).z), glm::vec2(0, 2)), 0.0f, 0.1f);
    EXPECT_GT(Walker(dad).distance, 0.4f);
    EXPECT_TRUE(Walker(dad).Enabled());
    EXPECT_TRUE(Bool(dad, "walk")) << "still on its way as far as the animation goes";
}

TEST_F(WalkerTest, ATrayCarrierHoldsItsTrayFromCreation) {
    SceneObject& waiter = Character({0, 0, 0}, true);
    EXPECT_TRUE(Bool(waiter, "tray"));
    EXPECT_FALSE(Bool(Character({1, 0, 0}), "tray"));
}

TEST_F(WalkerTest, AWalkerWithoutADestinationStandsStillAndSaysSo) {
    SceneObject& dad = Character({0, 0, 0});
    Agent(dad).SetEnabled(true);
    Walker(dad).SetEnabled(true);
    StepFor(1.0);
    EXPECT_NEAR(glm::length(Pos(dad)), 0.0f, 1e-3f);
    // Exactly one line after a full second of frames: the message must not repeat on each update.
    EXPECT_EQ(Logged("has no Destination"), 1);
}

// Both components wait after activation and then enable walker, agent and character controller
// together. walkStart is given no time here and is expected to wait 1 s, while AIEnable takes its
// wait from its time field.
TEST_F(WalkerTest, DelayedStartsEnableTheWalkerWhenTheCharacterBecomesActive) {
    struct Case {
        const char* name;
        bool walkStart;
        float delay;
    };
    for (const Case& c : {Case{"walkStart", true, 1.0f}, Case{"AIEnable", false, 2.5f}}) {
        SCOPED_TRACE(c.name);
        SceneObject& dad = Character({0, 0, 0});
        auto* cc = dad.GetComponent<engine::CharacterController>();
        // Character() leaves the controller on, so it is switched off here to show that the
        // delayed start enables it too.
        cc->SetEnabled(false);
        Walker(dad).Destination = &Place("Goal", {0, 0, 5});
        // The character is inactive while the component is added and its time set, so the wait is
        // counted from the SetActive(true) below.
        dad.SetActive(false);
        if (c.walkStart)
            dad.AddComponent<game::walkStart>();
        else
            dad.AddComponent<game::AIEnable>()->time = c.delay;
        dad.SetActive(true);
        // Looks 0.1 s before and 0.1 s after the delay. For AIEnable that is at 2.4 s, still off,
        // and at 2.6 s, on.
        StepFor(c.delay - 0.1);
        EXPECT_FALSE(Walker(dad).Enabled());
        EXPECT_FALSE(Agent(dad).Enabled());
        EXPECT_FALSE(cc->Enabled());
        StepFor(0.2);
        EXPECT_TRUE(Walker(dad).Enabled());
        EXPECT_TRUE(Agent(dad).Enabled());
        EXPECT_TRUE(cc->Enabled());
        EXPECT_TRUE(Bool(dad, "walk")) << "walkStart sets it; the walker keeps it on the way";
        world.Destroy(dad);
        Step();
    }
}

// walkStart waits 1 s. A wait that ran on while the character is inactive would end during the 1 s
// pause, and one that resumed would reach 0.5 + 0.5 = 1 s at the end. The walker is still off, so
// the wait was cancelled and started over.
TEST_F(WalkerTest, ADeactivationBeforeTheDelayCancelsTheStart) {
    SceneObject& dad = Character({0, 0, 0});
    dad.SetActive(false);
    dad.AddComponent<game::walkStart>();
    dad.SetActive(true);
    StepFor(0.5);
    dad.SetActive(false);
    StepFor(1.0);
    dad.SetActive(true);
    StepFor(0.5);
    EXPECT_FALSE(Walker(dad).Enabled()) << "the wait begins again with each activation";
}

// The level number is used directly as an index from zero: level 2 takes the third entry. With two
// entries index 2 is out of range, so the walker's Destination stays null and one message is
// logged.
TEST_F(WalkerTest, TheDestinationIsPickedByTheLevelBeingPlayed) {
    Manager(2);
    std::vector<SceneObject*> places;
    // The places share one position, so the check goes by object and not by where it stands.
    for (int i = 0; i < 3; ++i)
        places.push_back(&Place("Spot" + std::to_string(i), {1, 0, 1}));
    for (const int entries : {3, 2}) {
        SCOPED_TRACE(entries);
        SceneObject& dad = Character({0, 0, 0});
        dad.SetActive(false);
        auto* assigner = dad.AddComponent<game::NavmesDestinationAssigner>();
        // Filled while the character is inactive, so the list is complete when activation lets the
        // assigner run.
        for (int i = 0; i < entries; ++i)
            assigner->Destinations.emplace_back(places[i]);
        dad.SetActive(true);
        Step();
        if (entries == 3) {
            EXPECT_EQ(Walker(dad).Destination.Get(), places[2]);
        } else {
            EXPECT_EQ(Walker(dad).Destination.Get(), nullptr);
            EXPECT_EQ(Logged("no destination for level 2 (Destinations has 2 entries)"), 1);
        }
        world.Destroy(dad);
        Step();
    }
}

class DirectionVolumeTest : public WalkerTest {
  protected:
    // A trigger volume across the walker's way, turned to face east.
    game::scripttochangeDirections& Volume(glm::vec3 at) {
        world.BeginBatch();
        SceneObject& o = Place("Volume", at, 90);
        auto* box = o.AddComponent<engine::BoxCollider>();
        // With the yaw of 90 degrees the 4 m side lies along world z. Placed at the origin, the
        // volume covers z from -2 to 2 and y from 0 to 2, so a walker coming from z = -4 meets it
        // at about z = -2, less its own radius.
        box->size = {4, 2, 1};
        box->center = {0, 1, 0};
        box->isTrigger = true;
        auto* volume = o.AddComponent<game::scripttochangeDirections>();
        world.EndBatch();
        return *volume;
    }
};

// The basic effect needs no options: walker and agent go off, "walk" is cleared, the volume's yaw
// is copied to the walker, and the volume deactivates itself so that it cannot act again.
TEST_F(DirectionVolumeTest, AWalkerEnteringIsStoppedAndTurnedEvenWithNoSwitchSet) {
    SceneObject& dad = Character({0, 0, -4});
    game::scripttochangeDirections& volume = Volume({0, 0, 0});
    Start(dad, Place("Goal", {0, 0, 6}));
    ASSERT_TRUE(StepUntil([&] { return !Walker(dad).Enabled(); }, 10.0));
    EXPECT_FALSE(Agent(dad).Enabled());
    EXPECT_FALSE(Bool(dad, "walk"));
    EXPECT_NEAR(dad.GetTransform().EulerAngles().y, 90.0f, 0.01f);
    EXPECT_LT(Pos(dad).z, -0.2f) << "stopped where it met the volume, not moved to it";
    EXPECT_FALSE(volume.Object().ActiveSelf()) << "one walker per volume";
    // Kept to show that the stop is lasting: a second later the walker must not have drifted on
    // towards its old goal.
    const glm::vec3 at = Pos(dad);
    StepFor(1.0);
    EXPECT_NEAR(glm::distance(Pos(dad), at), 0.0f, 1e-4f);
}

TEST_F(DirectionVolumeTest, AVolumeCanMoveTheWalkerHandItANewDestinationAndSwitchObjects) {
    Manager(20);
    SceneObject& waiter = Character({0, 0, -4}, true);
    SceneObject& next = Place("Kitchen", {5, 0, 5});
    SceneObject& on = Place("On", {0, 0, 0});
    on.SetActive(false);
    SceneObject& off = Place("Off", {0, 0, 0});
    game::scripttochangeDirections& volume = Volume({0, 0, 0});
    // Set before the walker starts, so the options and their objects are in place when it reaches
    // the volume.
    volume.cp = volume.dest = volume.en = volume.dis = true;
    volume.newdestni = &next;
    volume.Enable = &on;
    volume.disbale = &off;
    // The handle can tell whether the object still exists. The plain volume reference must not be
    // used once the object has been removed.
    const engine::Ref<SceneObject> volumeObject(&volume.Object());
    Start(waiter, Place("Goal", {0, 0, 6}));
    ASSERT_TRUE(StepUntil([&] { return !Walker(waiter).Enabled(); }, 10.0));
    // Unlike in the test before, the walker now stands at the volume's own position and not at the
    // edge where it entered.
    EXPECT_NEAR(glm::distance(Pos(waiter), glm::vec3(0, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(Walker(waiter).Destination.Get(), &next);
    EXPECT_FALSE(Bool(waiter, "tray")) << "level 20 puts the tray down here";
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    // The removal is checked a frame later, since the object need not be gone during the contact
    // itself.
    Step();
    EXPECT_FALSE(volumeObject) << "a volume that hands on a destination is removed";
    StepFor(0.5);
    EXPECT_FALSE(Walker(waiter).Enabled()) << "the walker waits for something to start it";
}

// NavMeshMove overwrites the agent's speed with its own and keeps the remaining distance up to
// date, starting from the 8 m between z = -4 and z = 4.
TEST_F(WalkerTest, ThePlainWalkerTakesItsSpeedAndMeasuresTheWayLeft) {
    world.BeginBatch();
    SceneObject& marker = Place("Marker", {0, 0, -4});
    auto* agent = marker.AddComponent<engine::NavMeshAgent>();
    auto* move = marker.AddComponent<game::NavMeshMove>();
    move->Destination = &Place("Goal", {0, 0, 4});
    move->speed = 1.5f;
    move->StoppingDistance = 0.3f;
    world.EndBatch();
    Step();
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    EXPECT_NEAR(move->distance, 8.0f, 0.1f);
    // Movement starts only once the navigation mesh is ready, so the timing below begins from a
    // known point, 7.5 m left, and not from the first frame.
    ASSERT_TRUE(StepUntil([&] { return move->distance < 7.5f; }));  // the mesh is in
    StepFor(2.0);
    // Two seconds at 1.5 m/s cover 3 m, and 7.5 - 3 = 4.5. The tolerance takes up the part of a
    // frame by which the wait above overshoots.
    EXPECT_NEAR(move->distance, 4.5f, 0.2f) << "1.5 m/s";
    ASSERT_TRUE(StepUntil([&] { return move->distance <= move->StoppingDistance; }, 10.0));
}

TEST_F(WalkerTest, TheConstantMoverMovesAlongItsOwnAxes) {
    const std::string scene = R"({"objects": [
      {"name": "Cloud", "transform": {"rotation": [0, 90, 0], "scale": [3, 3, 3]},
       "components": [{"type": "TargetMove", "fields":
         {"forwardSpeed": 2, "backSpeed": 0.5, "rightSpeed": 1, "upSpeed": 0.25}}]}]})";
    ASSERT_TRUE(engine::content::LoadSceneText(world, scene, "cloud.json").Ok());
    // Uses 0.02 s steps, so the 2 s are 100 frames.
    StepFor(2.0, 0.02f);
    // Local (1, 0.25, 1.5) per second, turned by the yaw of 90 degrees: world (1.5, 0.25, -1).
    const glm::vec3 at = world.FindByPath("/Cloud")->GetTransform().Position();
    // The velocity worked out above times 2 s gives (3, 0.5, -2). The object's scale of 3 must not
    // enter, or x would come out as 9.
    EXPECT_NEAR(at.x, 3.0f, 0.05f);
    EXPECT_NEAR(at.y, 0.5f, 0.02f);
    EXPECT_NEAR(at.z, -2.0f, 0.05f);
}

}  // namespace
}  // namespace characters_test
