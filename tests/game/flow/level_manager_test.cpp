// The level manager's set-up: other characters, the car, the cameras before the OK step, the
// seated player and the drag sequence.
#include "flow_fixture.hpp"
#include "game/activities/color_changer.hpp"
#include "game/characters/drag_objects_universal.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/economy/change_texture.hpp"
#include "game/flow/anim_params.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"

using game::LevelManager;
using nlohmann::json;

namespace flow_test {
namespace {

// Builds levels as JSON, loads them and reads the live scene that results. The cases edit the
// fields and children of level M0L0 and then call StartLevel; an edit made after that only counts
// for a later load. From there the manager runs through StepFor or through direct calls to
// LevelRequirement, LevelPositions, DragObjects and DoneDrag. A LevelBegin of "cutsceen" holds
// LevelRequirement back, so a case can call it at a moment of its own choosing.
class LevelManagerTest : public FlowTest {
  protected:
    // Adds objects below level M0L0 and returns the level's LevelManager fields.
    json& Level() { return LevelManagerFields(0, 0); }
    // Changes the level's description, not a running scene, so call it before StartLevel. The
    // object is then found at "/Levels/M0L0/" plus its name. Additions pile up within a case, so a
    // loop that reloads the level needs a new name for each round.
    void AddToLevel(json object) { LevelObject(0, 0)["children"].push_back(std::move(object)); }
    // The yaw is in degrees about the y axis: 90 gives the rotation {0, 90, 0}. Pass active =
    // false for an object that the manager is expected to switch on.
    static json At(const std::string& name, glm::vec3 p, float yaw = 0.0f, bool active = true) {
        return {{"name", name},
                {"active", active},
                {"transform", {{"position", {p.x, p.y, p.z}}, {"rotation", {0, yaw, 0}}}}};
    }
    glm::vec3 Pos(const std::string& path) { return Obj(path).GetTransform().Position(); }
    // Dereferences the running level's manager, so a level must have been started. Ask for it
    // again after a reload instead of keeping the reference.
    LevelManager& Lm() { return *Gm().LM; }
};

TEST_F(LevelManagerTest, OtherCharactersArePlacedOnCreationAndAgainInLevelRequirement) {
    json neighbour = At("Neighbour", {50, 0, 50}, 0, false);
    // The walker, the agent and the character controller start disabled, so finding them enabled
    // later proves that the manager did it. The animation controller holds the flags that sitAnim
    // and anyAnim name.
    neighbour["components"] = {
        {{"type", "NavMeshTest"}, {"enabled", false}},
        {{"type", "NavMeshAgent"}, {"enabled", false}},
        {{"type", "CharacterController"}, {"enabled", false}},
        {{"type", "changeTexture"}},
        {{"type", "AnimationController"}, {"fields", {{"controller", "Poses"}}}}};
    AddToLevel(neighbour);
    AddToLevel(At("NeighbourPos", {3, 0, 4}, 90));
    AddToLevel(At("Shop", {10, 0, 0}));
    // One entry of the list. In this list animT is the switch and anyAnim the name of the flag;
    // the player's BO block uses the same two keys the other way round.
    Level()["otherP"] = {{{"Model", "/Levels/M0L0/Neighbour"},
                          {"ModelPos", "/Levels/M0L0/NeighbourPos"},
                          {"sit", true},
                          {"sitAnim", "Sitting"},
                          {"animT", true},
                          {"anyAnim", "Wave"},
                          {"MAI", "Walk"},
                          {"Destination", "/Levels/M0L0/Shop"},
                          {"dressChnage", true},
                          {"dressNum", 3}}};
    // Open with a cutscene first, to see the placement of creation on its own.
    Level()["LevelBegin"] = "cutsceen";
    StartLevel(0, 0);
    engine::SceneObject& model = Obj("/Levels/M0L0/Neighbour");
    EXPECT_TRUE(model.ActiveSelf());
    EXPECT_EQ(model.Tag(), "OtherPlayers");
    // The model was described at (50, 0, 50), about 66 units from the marker at (3, 0, 4), so only
    // a real placement passes.
    EXPECT_NEAR(glm::distance(Pos("/Levels/M0L0/Neighbour"), glm::vec3(3, 0, 4)), 0.0f, 1e-4f);
    EXPECT_EQ(model.GetComponent<game::changeTexture>()->dressIndex, 3);
    EXPECT_TRUE(game::GetAnimatorBool(model, "Sitting"));
    EXPECT_TRUE(game::GetAnimatorBool(model, "Wave"));
    auto* walker = model.GetComponent<game::NavMeshTest>();
    EXPECT_EQ(walker->Destination.Get(), &Obj("/Levels/M0L0/Shop"));
    EXPECT_TRUE(walker->Enabled());
    EXPECT_TRUE(model.GetComponent<engine::NavMeshAgent>()->Enabled());
    EXPECT_TRUE(model.GetComponent<engine::CharacterController>()->Enabled());

    // The cutscene ends: LevelRequirement places them once more.
    model.GetTransform().SetPosition({40, 0, 40});
    // The JSON is already loaded, so the opening is changed on the live component. The model was
    // moved to (40, 0, 40) just before, which makes the return to (3, 0, 4) the work of this
    // second call.
    Lm().LevelBegin = LevelManager::LevelStart::Instruction;
    Lm().LevelRequirement();
    EXPECT_NEAR(glm::distance(Pos("/Levels/M0L0/Neighbour"), glm::vec3(3, 0, 4)), 0.0f, 1e-4f);
    EXPECT_TRUE(Active("/UI/Instruction")) << "an Instruction opening ends in the info box";
}

// The counterpart of the "Walk" entry above: with "AI" the destination is stored, but the walker
// and its agent stay disabled as they were described.
TEST_F(LevelManagerTest, AnAiCharacterOnlyGetsItsDestination) {
    json helper = At("Helper", {0, 0, 0}, 0, false);
    helper["components"] = {{{"type", "NavMeshTest"}, {"enabled", false}},
                            {{"type", "NavMeshAgent"}, {"enabled", false}}};
    AddToLevel(helper);
    AddToLevel(At("Dest", {5, 0, 5}));
    Level()["otherP"] = {
        {{"Model", "/Levels/M0L0/Helper"}, {"MAI", "AI"}, {"Destination", "/Levels/M0L0/Dest"}}};
    StartLevel(0, 0);
    auto* walker = Obj("/Levels/M0L0/Helper").GetComponent<game::NavMeshTest>();
    EXPECT_EQ(walker->Destination.Get(), &Obj("/Levels/M0L0/Dest"));
    EXPECT_FALSE(walker->Enabled());
    EXPECT_FALSE(Obj("/Levels/M0L0/Helper").GetComponent<engine::NavMeshAgent>()->Enabled());
}

TEST_F(LevelManagerTest, TheCarIsPlacedAgainHalfASecondAfterActivation) {
    // Both rounds add to the same level description, hence the separate names Car and Car2. The
    // update call overwrites the fields of the round before.
    for (bool carActive : {false, true}) {
        SCOPED_TRACE(carActive ? "CarActive" : "without CarActive");
        AddToLevel(At(carActive ? "Car2" : "Car", {30, 0, 30}, 0, false));
        AddToLevel(At(carActive ? "CarPos2" : "CarPos", {1, 0, 2}, 180));
        const std::string car = carActive ? "/Levels/M0L0/Car2" : "/Levels/M0L0/Car";
        Level().update({{"Vehical", true},
                        {"CarActive", carActive},
                        {"LevelCar", car},
                        {"CarPosition", carActive ? "/Levels/M0L0/CarPos2" : "/Levels/M0L0/CarPos"},
                        {"LevelBegin", "cutsceen"}});
        StartLevel(0, 0);
        EXPECT_EQ(Active(car), carActive);
        // The position right after the start is only pinned down with CarActive. In the other
        // round the tolerance of 1e9 accepts any place, and the timed check below decides.
        EXPECT_NEAR(glm::distance(Pos(car), glm::vec3(1, 0, 2)), 0.0f, carActive ? 1e-4f : 1e9f);
        Obj(car).GetTransform().SetPosition({20, 0, 20});  // the car's body slid it away
        // 0.4 s falls before the half-second placement, and 0.4 + 0.15 = 0.55 s falls after it.
        // The car must therefore stay at (20, 0, 20) first and be back at (1, 0, 2) next.
        StepFor(0.4);
        EXPECT_NEAR(glm::distance(Pos(car), glm::vec3(20, 0, 20)), 0.0f, 1e-4f);
        StepFor(0.15);
        EXPECT_NEAR(glm::distance(Pos(car), glm::vec3(1, 0, 2)), 0.0f, 1e-4f);
        EXPECT_EQ(Active(car), carActive) << "the second placement does not activate it";
        // Unlike the timed placement, this call also activates a car that was left inactive
        // without CarActive.
        Lm().LevelPositions();
        EXPECT_TRUE(Active(car));
    }
}

TEST_F(LevelManagerTest, TheCameraBeforeTheOkStep) {
    // The starting states are chosen so that each choice has something to change: "carCame" begins
    // with the main camera on and the driving camera off and must end reversed.
    struct Case {
        const char* choice;
        bool mainBefore, drivingBefore;
        bool main, driving;
    };
    for (const Case& c :
         {Case{"mainCame", false, false, true, false}, Case{"carCame", true, false, false, true},
          Case{"NonCamera", true, true, false, false}}) {
        SCOPED_TRACE(c.choice);
        Level()["BO"] = {{"selecCame", c.choice}};
        Level()["LevelBegin"] = "cutsceen";  // ShowInfoBox would turn the main camera on
        StartLevel(0, 0);
        // Set after StartLevel, because the start chooses cameras itself and would overwrite the
        // row's starting state.
        Obj("/MainCamera").SetActive(c.mainBefore);
        Obj("/DrivingCamera").SetActive(c.drivingBefore);
        Lm().LevelRequirement();
        EXPECT_EQ(Active("/MainCamera"), c.main);
        EXPECT_EQ(Active("/DrivingCamera"), c.driving);
    }
}

TEST_F(LevelManagerTest, LevelRequirementSwitchesObjectsAndASeatedPlayerCannotMove) {
    AddToLevel(At("Lamp", {0, 0, 0}, 0, false));
    AddToLevel(At("Clutter", {0, 0, 0}));
    // update merges these keys into the level's fields and leaves the others alone. In BO, anyAnim
    // is the switch and animT names the flag, here "Read".
    Level().update(
        {{"EnableObjects", {"/Levels/M0L0/Lamp"}},
         {"DisableObjects", {"/Levels/M0L0/Clutter"}},
         {"PlayerActice", true},
         {"BO", {{"sit", true}, {"sitAnim", "Sit"}, {"anyAnim", true}, {"animT", "Read"}}}});
    StartLevel(0, 0);  // an Instruction opening: LevelRequirement has run
    EXPECT_TRUE(Active("/Levels/M0L0/Lamp"));
    EXPECT_FALSE(Active("/Levels/M0L0/Clutter"));
    engine::SceneObject& wife = Obj("/Players/Wife");
    EXPECT_TRUE(wife.ActiveSelf());
    EXPECT_TRUE(game::GetAnimatorBool(wife, "Sit"));
    EXPECT_TRUE(game::GetAnimatorBool(wife, "Read"));
    // Sitting has to switch off movement, input, animation control and the character controller
    // together, while the player object itself stays active.
    EXPECT_FALSE(wife.GetComponent<game::PlayerMove>()->Enabled());
    EXPECT_FALSE(wife.GetComponent<game::PlayerInputControllerC>()->Enabled());
    EXPECT_FALSE(wife.GetComponent<game::PlayerAnimationC>()->Enabled());
    EXPECT_FALSE(wife.GetComponent<engine::CharacterController>()->Enabled());
}

TEST_F(LevelManagerTest, TheDragSequenceSwapsTheBoxesAndGivesControlBack) {
    json box = At("Box1", {0, 0, 0});
    box["components"] = {{{"type", "AnimationController"}, {"fields", {{"controller", "Poses"}}}}};
    AddToLevel(box);
    AddToLevel(At("Box2", {0, 0, 0}, 0, false));
    json drag = At("Drag", {0, 0, 0});
    // The collider, the drag script and the child's ColorChanger all start disabled, so the checks
    // after the swap show that DragObjects reaches the object and its child.
    drag["components"] = {{{"type", "BoxCollider"}, {"enabled", false}},
                          {{"type", "DragObjectsUniversal"}, {"enabled", false}}};
    drag["children"] = {
        {{"name", "Lid"}, {"components", {{{"type", "ColorChanger"}, {"enabled", false}}}}}};
    AddToLevel(drag);
    Level().update({{"LunchBox_1", "/Levels/M0L0/Box1"},
                    {"LunchBox_2", "/Levels/M0L0/Box2"},
                    {"DragObject", "/Levels/M0L0/Drag"},
                    {"AfterTask", true},
                    {"rot_value", 135.0f}});
    StartLevel(0, 0);
    // The Ok button only appears once the instruction has been typed, and typing begins after one
    // second, so the press has to wait.
    StepFor(1.3);
    ASSERT_TRUE(Press("/UI/Instruction/Ok"));
    // Takes the controls away first, so that their return further down can be credited to
    // DoneDrag.
    Gm().CharacterControlsOff();

    Lm().DragObjects();
    EXPECT_TRUE(Active("/UI/Fade")) << "the fade to black starts at once";
    // The swap happens behind the fade: at 0.65 s the first box is still there, and at 0.75 s the
    // second has replaced it.
    StepFor(0.65);
    EXPECT_TRUE(Active("/Levels/M0L0/Box1"));
    StepFor(0.1);
    EXPECT_FALSE(Active("/Levels/M0L0/Box1"));
    EXPECT_TRUE(Active("/Levels/M0L0/Box2"));
    EXPECT_TRUE(Obj("/Levels/M0L0/Drag").GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(Obj("/Levels/M0L0/Drag").GetComponent<game::DragObjectsUniversal>()->Enabled());
    EXPECT_TRUE(Obj("/Levels/M0L0/Drag/Lid").GetComponent<game::ColorChanger>()->Enabled());

    // Raised by hand so that there is something to clear. DoneDrag lowers it within the call,
    // before any frame is stepped.
    game::SetAnimatorBool(Obj("/Levels/M0L0/Box1"), "open", true);
    Lm().DoneDrag();
    EXPECT_FALSE(game::GetAnimatorBool(Obj("/Levels/M0L0/Box1"), "open"));
    auto* orbit = Obj("/MainCamera").GetComponent<game::RPGCamera>();
    // Disabled here so that the later Enabled check shows DoneDrag turning it back on.
    orbit->SetEnabled(false);
    // 0.9 s and 1.05 s lie on either side of the one-second delay before control returns.
    StepFor(0.9);
    EXPECT_FALSE(Active("/UI/Joystick"));
    StepFor(0.15);
    EXPECT_TRUE(Active("/UI/Joystick"));
    EXPECT_TRUE(Obj("/Players/Wife").GetComponent<game::PlayerMove>()->Enabled());
    EXPECT_TRUE(orbit->Enabled());
    EXPECT_TRUE(orbit->IsTransitioning()) << "the orbit camera glides behind the turned player";
    EXPECT_NEAR(Obj("/Players/Wife").GetTransform().EulerAngles().y, 135.0f, 1e-3f);
    // Long enough for the glide to finish. The camera's x then equals the player's yaw, the 135
    // given as rot_value.
    StepFor(2.1);
    EXPECT_FALSE(orbit->IsTransitioning());
    EXPECT_NEAR(orbit->x, 135.0f, 1e-3f);
}

// This case sets no boxes, no AfterTask and no rot_value. DoneDrag must cope with that, return the
// joystick after the same delay and start no camera glide.
TEST_F(LevelManagerTest, DoneDragWithoutTheLunchBoxStillRestoresTheControls) {
    StartLevel(0, 0);
    StepFor(1.3);
    ASSERT_TRUE(Press("/UI/Instruction/Ok"));
    Gm().CharacterControlsOff();
    Lm().DoneDrag();
    StepFor(1.05);
    EXPECT_TRUE(Active("/UI/Joystick"));
    EXPECT_FALSE(Obj("/MainCamera").GetComponent<game::RPGCamera>()->IsTransitioning());
}

}  // namespace
}  // namespace flow_test
