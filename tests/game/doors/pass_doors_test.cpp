// The animated doors between inside and outside: the volume at the door opens it and switches
// its objects on, the volume beyond it closes it and switches the others off, walking characters
// are sent on through it, and the scripted pass walks the player through and gives control back.
#include <gtest/gtest.h>

#include "door_fixture.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/doors/door_manager.hpp"
#include "game/doors/inside_disables.hpp"
#include "game/doors/inside_door.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"
#include "support/scene_json.hpp"

namespace doors_test {
namespace {

using nlohmann::json;
using testing_support::At;
using testing_support::Comp;

// "open" and "Open" differ by case alone and are separate parameters: the volumes set "open",
// while the scripted pass on an inside door sets "Open", so both have to be declared. The
// controllers list no transitions, which is why the tests read the bools and not the state being
// played.
const char* const kAssets = R"({"assets": [
  {"kind": "animationController", "name": "AnimatedDoor",
   "parameters": [{"name": "open", "type": "bool"}, {"name": "openIn", "type": "bool"},
                  {"name": "Open", "type": "bool"}],
   "states": [{"name": "Closed", "length": 1, "loop": true}]},
  {"kind": "animationController", "name": "Person",
   "parameters": [{"name": "walk", "type": "bool"}],
   "states": [{"name": "Idle", "length": 1, "loop": true},
              {"name": "Walk", "length": 1, "loop": true}]}
]})";

// The components come in by value, so adding the collider leaves the caller's JSON as it was. The
// box is raised by 1 and reaches 0.5 either way in z: a volume at z = 1 covers 0.5 to 1.5, one at
// z = -2 covers -2.5 to -1.5. The two do not overlap, and a character waiting at z = 4 is outside
// both.
json Trigger(const std::string& name, glm::vec3 at, json components, bool active = true) {
    components.insert(
        components.begin(),
        Comp("BoxCollider", {{"size", {2, 2, 1}}, {"center", {0, 1, 0}}, {"isTrigger", true}}));
    return At(testing_support::Obj(name, components, json::array(), active), {at.x, at.y, at.z});
}

// A test lays out the door with Build, moves characters with Put and reads the outcome through
// DoorBool and Active. These find objects by fixed paths, so a test that builds more than once has
// to destroy the earlier set first.
class PassDoorTest : public DoorTest {
  protected:
    // The controllers are loaded before any Build, because the leaf there names "AnimatedDoor".
    // ADD_FAILURE marks the test as failed but lets it run on.
    PassDoorTest() {
        for (const auto& e : engine::content::LoadAssetText(world, kAssets, "pass.json"))
            ADD_FAILURE() << e.message;
    }

    // A door volume at z = 1 (the door's own side), the volume beyond it at z = -2, the animated
    // leaf, and the objects the pass switches.
    void Build(const std::string& door, const std::string& beyond, const std::string& other) {
        // The volumes refer to each other: onColide names the one the door arms, Coliderof leads
        // back to the door. Lamp and Beyond start inactive, Street and Other active, so each
        // switch shows up as a change. The key for Other is a parameter because the two components
        // beyond spell it differently, pColide and pcolide.
        Load({At(testing_support::Obj(
                     "Leaf", {Comp("AnimationController", {{"controller", "AnimatedDoor"}})}),
                 {0.65f, 0, 0}),
              testing_support::Obj("Lamp", json::array(), json::array(), false),
              testing_support::Obj("Street"), testing_support::Obj("Other"),
              Trigger("DoorVolume", {0.65f, 0, 1},
                      {Comp(door, {{"Enables", {"/Lamp"}},
                                   {"Disables", {"/Street"}},
                                   {"DoorAnim", "/Leaf"},
                                   {"onColide", "/Beyond"}})}),
              Trigger("Beyond", {0.65f, 0, -2},
                      {Comp(beyond, {{"Coliderof", "/DoorVolume"}, {other, "/Other"}})}, false)});
    }
    // Reads the parameter and not a pose, so a value set by a direct call can be checked without a
    // step in between.
    bool DoorBool(const char* name) {
        return Obj("/Leaf").GetComponent<engine::AnimationController>()->GetBool(name);
    }
    bool Active(const std::string& path) { return Obj(path).ActiveSelf(); }
    // Puts a character somewhere and lets the physics see it there.
    void Put(engine::SceneObject& who, glm::vec3 at) {
        // This is a jump, not a walk: nothing between the old and the new place is touched. A
        // character sent straight from z = 4 to z = -2 would miss the door volume, so the tests
        // stop at z = 1 first.
        who.GetTransform().SetPosition(at);
        Step(2);
    }
};

TEST_F(PassDoorTest, ThePlayerOpensTheDoorAndThePassBeyondClosesItThenSwitchesTheRestOff) {
    struct Case {
        const char* door;
        const char* beyond;
        const char* other;
    };
    // Both kinds of door have to behave alike here, so the same checks run on each pair of
    // components.
    for (const Case& c : {Case{"InsideDoor", "InsideDisables", "pColide"},
                          Case{"OutsideDoor", "OutSideDisbale", "pcolide"}}) {
        SCOPED_TRACE(c.door);
        Build(c.door, c.beyond, c.other);
        engine::SceneObject& mother = Character({0.65f, 0, 4});
        Put(mother, {0.65f, 0, 1});
        EXPECT_TRUE(DoorBool("open"));
        EXPECT_TRUE(Active("/Lamp"));
        EXPECT_TRUE(Active("/Beyond")) << "the volume beyond is armed";
        // Entering the second volume closes the door and switches Beyond and Other off at once,
        // while the door's own Disables list waits. The checks after 1.9 s and after another 0.2 s
        // bracket the 2 s delay for Street.
        Put(mother, {0.65f, 0, -2});
        EXPECT_FALSE(DoorBool("open")) << "closed once she is through";
        EXPECT_FALSE(Active("/Beyond"));
        EXPECT_FALSE(Active("/Other"));
        EXPECT_TRUE(Active("/Street"));
        StepFor(1.9);
        EXPECT_TRUE(Active("/Street"));
        StepFor(0.2);
        EXPECT_FALSE(Active("/Street")) << "2 s after the pass";

        // A closing started again with the pass already complete does nothing.
        Obj("/Street").SetActive(true);
        // Street and the leaf's bool are put back by hand, so a closing that still did anything
        // would show in one of them. The 2.5 s wait is longer than the 2 s delay.
        game::SetAnimatorBool(Obj("/Leaf"), "open", true);
        if (auto* inside = Obj("/DoorVolume").GetComponent<game::InsideDoor>())
            inside->DoorClose();
        else
            Obj("/DoorVolume").GetComponent<game::OutsideDoor>()->DoorClose();
        StepFor(2.5);
        EXPECT_TRUE(DoorBool("open"));
        EXPECT_TRUE(Active("/Street"));
        // The next round builds the same paths again, so the old objects have to go or the lookups
        // could find them.
        for (const char* path : {"/Leaf", "/Lamp", "/Street", "/Other", "/DoorVolume", "/Beyond"})
            world.Destroy(Obj(path));
        world.Destroy(mother);
        Step();
    }
}

// The 3 s wait outlasts the 2 s delay after a pass, so a close started by merely leaving the first
// volume would be noticed. Beyond stays armed for a later pass.
TEST_F(PassDoorTest, TurningBackLeavesTheDoorOpen) {
    Build("InsideDoor", "InsideDisables", "pColide");
    engine::SceneObject& mother = Character({0.65f, 0, 4});
    Put(mother, {0.65f, 0, 1});
    Put(mother, {0.65f, 0, 4});
    StepFor(3.0);
    EXPECT_TRUE(DoorBool("open"));
    EXPECT_TRUE(Active("/Beyond"));
}

TEST_F(PassDoorTest, AWalkerStoppedAtTheDoorIsSentOnAndTheDoorClosesASecondLater) {
    Build("InsideDoor", "InsideDisables", "pColide");
    engine::SceneObject& dad = Character({0.65f, 0, 4}, "OtherPlayers");
    world.BeginBatch();
    auto* agent = dad.AddComponent<engine::NavMeshAgent>();
    // Agent and walker start disabled, as for someone halted at the door, so finding them enabled
    // later shows that the door sent him on.
    agent->SetEnabled(false);
    auto* walker = dad.AddComponent<game::NavMeshTest>();
    walker->SetEnabled(false);
    world.EndBatch();
    walker->Destination = &Obj("/Street");
    Put(dad, {0.65f, 0, 1});
    EXPECT_TRUE(DoorBool("open"));
    EXPECT_TRUE(Active("/Lamp"));
    EXPECT_EQ(Obj("/DoorVolume").GetComponent<game::InsideDoor>()->LastCharacter().Get(), &dad);
    // The waits add up from his entry: at 0.4 s he is still held, at 0.55 s released, at 1.45 s
    // the door is still open and at 1.6 s closed. That brackets the release at 0.5 s and the close
    // 1 s after it.
    StepFor(0.4);
    EXPECT_FALSE(walker->Enabled());
    StepFor(0.15);
    EXPECT_TRUE(walker->Enabled()) << "0.5 s after he came in";
    EXPECT_TRUE(agent->Enabled());
    StepFor(0.9);
    EXPECT_TRUE(DoorBool("open"));
    StepFor(0.15);
    EXPECT_FALSE(DoorBool("open")) << "1 s later, whatever he does";
    EXPECT_FALSE(Active("/Beyond")) << "a character does not arm the pass";
}

TEST_F(PassDoorTest, AShotsCameraOpensAnInsideDoorForFourSeconds) {
    for (const char* door : {"InsideDoor", "OutsideDoor"}) {
        SCOPED_TRACE(door);
        Build(door, door[0] == 'I' ? "InsideDisables" : "OutSideDisbale",
              door[0] == 'I' ? "pColide" : "pcolide");
        engine::SceneObject& shot = Character({0.65f, 0, 4}, "came");
        Put(shot, {0.65f, 0, 1});
        // The first letter of the component name tells the two doors apart. An inside door opens
        // for the tag "came" and is still open after 3.9 s but shut by 4.1 s; an outside door
        // stays shut at all three checks.
        EXPECT_EQ(DoorBool("open"), door[0] == 'I');
        StepFor(3.9);
        EXPECT_EQ(DoorBool("open"), door[0] == 'I');
        StepFor(0.2);
        EXPECT_FALSE(DoorBool("open"));
        for (const char* path : {"/Leaf", "/Lamp", "/Street", "/Other", "/DoorVolume", "/Beyond"})
            world.Destroy(Obj(path));
        world.Destroy(shot);
        Step();
    }
}

TEST_F(PassDoorTest, AShotPassingAnOutsideDoorLeavesTheOtherVolumeAlone) {
    Build("OutsideDoor", "OutSideDisbale", "pcolide");
    engine::SceneObject& shot = Character({0.65f, 0, 4}, "cutCame");
    // Beyond starts inactive, so it is switched on by hand to give the shot something to enter.
    // The door volume then has to remember the shot, since the pass ends differently for it:
    // Beyond goes off and Street follows after 2 s, but Other stays on.
    Obj("/Beyond").SetActive(true);
    Put(shot, {0.65f, 0, 1});
    EXPECT_EQ(Obj("/DoorVolume").GetComponent<game::OutsideDoor>()->LastShot().Get(), &shot);
    Put(shot, {0.65f, 0, -2});
    EXPECT_FALSE(Active("/Beyond"));
    EXPECT_TRUE(Active("/Other"));
    StepFor(2.1);
    EXPECT_FALSE(Active("/Street")) << "the pass is complete all the same";
}

TEST_F(PassDoorTest, TheScriptedPassOpensTheDoorAndGivesThePlayerControlBack) {
    for (const char* door : {"InsideDoor", "OutsideDoor"}) {
        SCOPED_TRACE(door);
        Build(door, door[0] == 'I' ? "InsideDisables" : "OutSideDisbale",
              door[0] == 'I' ? "pColide" : "pcolide");
        world.BeginBatch();
        engine::SceneObject& manager = world.CreateObject("Manager");
        auto* gm = manager.AddComponent<game::GameManager>();
        gm->SetEnabled(false);
        engine::SceneObject& joystick = world.CreateObject("Joystick");
        // The joystick starts inactive and the three player components below start disabled, so
        // finding them on at the end proves that the pass handed control back.
        joystick.SetActive(false);
        engine::SceneObject& camera = world.CreateObject("MainCamera");
        auto* orbit = camera.AddComponent<game::RPGCamera>();
        engine::SceneObject& mother = world.CreateObject("Mother");
        mother.SetTag("Player");
        mother.AddComponent<engine::AnimationController>()->controller =
            world.Get<engine::Assets>().Find<engine::AnimationControllerAsset>("Person");
        // The list spells out its element type because the three pointers have different types and
        // none could be deduced from them.
        for (engine::Component* c : std::initializer_list<engine::Component*>{
                 mother.AddComponent<game::PlayerMove>(),
                 mother.AddComponent<game::PlayerInputControllerC>(),
                 mother.AddComponent<game::PlayerAnimationC>()})
            c->SetEnabled(false);
        engine::SceneObject& passObject = world.CreateObject("Pass");
        auto* pass = passObject.AddComponent<game::DoorManager>();
        pass->Player = &mother;
        pass->DoorAnim = Obj("/Leaf").GetComponent<engine::AnimationController>();
        pass->DoorCollider = &Obj("/DoorVolume");
        world.EndBatch();
        gm->Joystick = &joystick;
        gm->MainCamera = &camera;
        orbit->target = &mother;
        Step();
        auto& volume = *Obj("/DoorVolume").GetComponent<engine::BoxCollider>();
        // The checks straight after this call take no step: the door volume's collider is off, the
        // bool is set and the volume's lists are applied within the call itself. With the collider
        // off, the player can walk through without setting off the volume.
        pass->OpenDoorProccess();
        EXPECT_FALSE(volume.Enabled());
        EXPECT_TRUE(DoorBool(door[0] == 'I' ? "Open" : "open"));
        EXPECT_TRUE(Active("/Lamp")) << "the door volume's lists";
        EXPECT_FALSE(Active("/Street"));
        // At 0.55 s she is walking, and by 1.65 s the pass is over: the walk has stopped, her
        // controls are back and the door volume's collider is on again.
        StepFor(0.55);
        EXPECT_TRUE(game::GetAnimatorBool(mother, "walk"));
        StepFor(1.1);
        EXPECT_TRUE(joystick.ActiveSelf());
        EXPECT_FALSE(game::GetAnimatorBool(mother, "walk"));
        EXPECT_TRUE(mother.GetComponent<game::PlayerMove>()->Enabled());
        EXPECT_TRUE(mother.GetComponent<game::PlayerInputControllerC>()->Enabled());
        EXPECT_TRUE(mother.GetComponent<game::PlayerAnimationC>()->Enabled());
        EXPECT_FLOAT_EQ(orbit->xSpeed, 120.0f) << "and it stays so";
        EXPECT_TRUE(volume.Enabled());
        EXPECT_FALSE(DoorBool("open"));
        EXPECT_EQ(DoorBool("Open"), door[0] == 'I') << "nothing clears the scripted pass's bool";
        // The list is complete before the loop starts, so each path is looked up while its object
        // still exists. The manager, player and the rest go too, as the next round creates them
        // under the same names.
        for (engine::SceneObject* o :
             {&manager, &joystick, &camera, &mother, &passObject, &Obj("/Leaf"), &Obj("/Lamp"),
              &Obj("/Street"), &Obj("/Other"), &Obj("/DoorVolume"), &Obj("/Beyond")})
            world.Destroy(*o);
        Step();
    }
}

}  // namespace
}  // namespace doors_test
