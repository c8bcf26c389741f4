// Doors that open for whoever walks up: the leaf turns away from the person about each axis or
// slides, takes its time, turns round from where it is, never pushes a character, and its volume
// opens it for the player and the walking characters and closes it after them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "door_fixture.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/doors/door.hpp"
#include "game/doors/door_trigger.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "support/scene_json.hpp"

namespace doors_test {
namespace {

using nlohmann::json;
using testing_support::At;
using testing_support::Comp;

// Which side of the leaf's front a point lies on, seen from the pivot.
float Side(const game::Door& door, glm::vec3 point) {
    return glm::dot(door.Forward, point - door.StartPosition);
}

TEST_F(DoorTest, AHingedLeafTurnsAwayFromWhoeverOpensItAboutEachAxis) {
    struct Case {
        const char* axis;
        json door;  // the pivot, whose front (+x) faces the way the test names
    };
    const auto pivot = [](const char* axisField, std::vector<float> rotation, glm::vec3 panel) {
        json fields = json::object();
        if (axisField) fields[axisField] = true;
        json leaf = At(
            testing_support::Obj("Panel", {Comp("BoxCollider", {{"size", {0.05f, 1.2f, 1.0f}}})}),
            {panel.x, panel.y, panel.z});
        return At(testing_support::Obj("Door", {Comp("Door", fields)}, {leaf}), {0, 1.5f, 5},
                  rotation);
    };
    // y: an ordinary door; x: a flap hanging from a hinge along x, its front facing +z (a rest
    // turned by -90 degrees, which the open pose keeps); z: a hatch standing on a hinge along z.
    const Case cases[] = {{"y", pivot(nullptr, {0, -90, 0}, {0, 0, -0.5f})},
                          {"x", pivot("x_axis", {0, -90, 0}, {0, -0.6f, 0})},
                          {"z", pivot("z_axis", {0, 0, 0}, {0, 0.6f, 0})}};
    for (const Case& c : cases) {
        for (const float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(c.axis) + (side > 0 ? " from the front" : " from behind"));
            Load({c.door});
            game::Door& door = DoorAt("/Door");
            const glm::vec3 user = door.StartPosition + door.Forward * (2.0f * side);
            const engine::SceneObject& panel = Obj("/Door/Panel");
            EXPECT_NEAR(Side(door, Pos(panel)), 0.0f, 1e-4f) << "at rest the panel is in the plane";
            const glm::quat rest = Obj("/Door").GetTransform().Rotation();

            door.Open(user);
            EXPECT_TRUE(door.IsOpen);
            StepFor(1.1);
            EXPECT_LT(Side(door, Pos(panel)) * side, -0.45f) << "the panel swung to the far side";
            const glm::vec3 axis = c.axis[0] == 'y'   ? glm::vec3(0, 1, 0)
                                   : c.axis[0] == 'x' ? glm::vec3(1, 0, 0)
                                                      : glm::vec3(0, 0, 1);
            const glm::quat turn = Obj("/Door").GetTransform().Rotation() * glm::inverse(rest);
            EXPECT_NEAR(glm::degrees(glm::angle(turn)), 88.5f, 1.6f) << "just short of 90";
            EXPECT_NEAR(std::abs(glm::dot(glm::axis(turn), axis)), 1.0f, 1e-3f)
                << "turned about the world axis only, the rest's other angles kept";

            door.Close();
            EXPECT_FALSE(door.IsOpen);
            StepFor(1.25);
            const glm::quat back = Obj("/Door").GetTransform().Rotation();
            EXPECT_NEAR(std::abs(glm::dot(back, rest)), 1.0f, 1e-6f) << "closed exactly at rest";
            world.Destroy(Obj("/Door"));
            Step();
        }
    }
}

TEST_F(DoorTest, OpeningTakesASecondClosingASecondAndAFifthAndAReversalStartsFromTheLeaf) {
    Load({HingedDoor()});
    game::Door& door = DoorAt();
    door.Open({0.65f, 0, 2});  // in front: the leaf turns by +90, away to -z
    StepFor(0.5);
    EXPECT_NEAR(YawFromRest(), 45.0f, 2.0f);
    StepFor(0.55);
    const float opened = YawFromRest();
    EXPECT_NEAR(opened, 89.0f, 1.1f);
    StepFor(0.5);
    EXPECT_FLOAT_EQ(YawFromRest(), opened) << "the motion is over";

    door.Close();
    StepFor(0.5);
    EXPECT_NEAR(YawFromRest(), 45.0f, 2.0f);
    door.Open({0.65f, 0, -2});  // someone behind, while it closes: it turns round at once
    EXPECT_TRUE(door.IsOpen);
    Step();
    EXPECT_NEAR(YawFromRest(), 45.0f, 2.5f) << "from where the leaf is";
    StepFor(1.1);
    EXPECT_NEAR(YawFromRest(), -88.5f, 1.6f) << "through the rest pose to the other side";
}

TEST_F(DoorTest, SomeoneAtThePivotOpensItToThePlusSide) {
    Load({HingedDoor()});
    DoorAt().Open(Pos(Obj("/Door")));
    StepFor(1.1);
    EXPECT_GT(YawFromRest(), 85.0f);
}

TEST_F(DoorTest, ASlidingDoorOpensAlongItsDirectionAndClosesWhereItRests) {
    struct Case {
        const char* name;
        json fields;
        glm::vec3 closed;  // from the rest place
        bool warned;
    };
    const Case cases[] = {
        {"defaults", json::object(), {0, 0, 0}, false},
        {"an authored closed place", {{"ReverseSlideDirection", {0, 0, 1}}}, {0, 0, 1.9f}, false},
        {"the same two directions",
         {{"SlideDirection", {1, 0, 0}}, {"ReverseSlideDirection", {1, 0, 0}}},
         {0, 0, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json fields = c.fields;
        fields["IsRotatingDoor"] = false;
        Load({At(testing_support::Obj("Slider", {Comp("Door", fields)}), {3, 0, 8})});
        game::Door& door = DoorAt("/Slider");
        EXPECT_EQ(Logged("ReverseSlideDirection equals SlideDirection") > 0, c.warned);
        const glm::vec3 rest = Pos(Obj("/Slider"));
        const glm::vec3 open =
            rest +
            1.9f * (c.fields.contains("SlideDirection") ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, -1));
        door.Open({3, 0, 10});
        StepFor(1.1);
        EXPECT_LT(glm::distance(Pos(Obj("/Slider")), open), 0.05f);
        door.Close();
        StepFor(1.25);
        EXPECT_LT(glm::distance(Pos(Obj("/Slider")), rest + c.closed), 1e-4f);
        world.Destroy(Obj("/Slider"));
        Step();
        log.Clear();
    }
}

TEST_F(DoorTest, ALeafHoldsRatherThanPushAndGoesOnOnceTheWayIsClear) {
    Load({HingedDoor()});
    game::Door& door = DoorAt();
    door.Open({0.65f, 0, 2});
    StepFor(1.1);  // open, the panel along -z behind the hinge
    // Someone steps into the doorway where the leaf closes.
    engine::SceneObject& dad = Character({0.8f, 0, -0.4f}, "OtherPlayers");
    door.Close();
    StepFor(2.0);
    const float held = YawFromRest();
    EXPECT_GT(held, 20.0f) << "stopped at the character";
    EXPECT_LT(held, 80.0f);
    StepFor(0.5);
    EXPECT_FLOAT_EQ(YawFromRest(), held);
    dad.GetTransform().SetPosition({0.8f, 0, -3});
    StepFor(1.3);
    EXPECT_NEAR(YawFromRest(), 0.0f, 0.01f) << "closed once the way is clear";
}

class DoorVolumeTest : public DoorTest {
  protected:
    void SetUp() override {
        Load({HingedDoor(), Volume({{"Obj_Enables", {"/Lamp"}}, {"Obj_Disables", {"/Sign"}}}),
              testing_support::Obj("Lamp", json::array(), json::array(), false),
              testing_support::Obj("Sign")});
    }
    engine::BoxCollider& VolumeBox() { return *Obj("/Volume").GetComponent<engine::BoxCollider>(); }
};

TEST_F(DoorVolumeTest, ThePlayerOpensTheDoorAwayFromThemSwitchesTheListsAndItClosesAfterThem) {
    engine::SceneObject& mother = Character({0.65f, 0, 4});
    WalkTo(mother, {0.65f, 0, 1.5f});
    game::Door& door = DoorAt();
    EXPECT_TRUE(door.IsOpen);
    EXPECT_TRUE(Obj("/Lamp").ActiveSelf());
    EXPECT_FALSE(Obj("/Sign").ActiveSelf());
    WalkTo(mother, {0.65f, 0, -2.75f});  // just out of the volume
    EXPECT_GT(YawFromRest(), 85.0f) << "it swung ahead of her, to the far side";
    StepFor(0.45);
    EXPECT_TRUE(door.IsOpen);
    StepFor(0.1);
    EXPECT_FALSE(door.IsOpen) << "0.5 s after she left";
    EXPECT_FALSE(VolumeBox().Enabled()) << "the volume rests while the door closes";
    StepFor(0.55);
    EXPECT_TRUE(VolumeBox().Enabled());
    StepFor(1.0);
    EXPECT_NEAR(YawFromRest(), 0.0f, 0.01f);

    // Back through: it opens the other way, and the lists switch on every entry.
    Obj("/Lamp").SetActive(false);
    WalkTo(mother, {0.65f, 0, -1.5f});
    EXPECT_TRUE(Obj("/Lamp").ActiveSelf());
    StepFor(1.1);
    EXPECT_LT(YawFromRest(), -80.0f);
}

TEST_F(DoorVolumeTest, AWalkingCharacterOpensItAndItClosesAFewTenthsLaterThanForThePlayer) {
    engine::SceneObject& dad = Character({0.65f, 0, -4}, "OtherPlayers");
    WalkTo(dad, {0.65f, 0, 2.75f});  // just out of the volume
    game::Door& door = DoorAt();
    EXPECT_LT(YawFromRest(), -85.0f) << "away from him, to +z";
    EXPECT_FALSE(Obj("/Lamp").ActiveSelf()) << "the lists are the player's";
    EXPECT_TRUE(door.IsOpen);
    StepFor(0.65);
    EXPECT_TRUE(door.IsOpen) << "0.7 s for a character";
    StepFor(0.1);
    EXPECT_FALSE(door.IsOpen);
}

TEST_F(DoorVolumeTest, TheDoorStaysOpenWhileSomeoneIsStillInTheDoorway) {
    engine::SceneObject& dad = Character({0.65f, 0, -1.8f}, "OtherPlayers");
    engine::SceneObject& mother = Character({0.65f, 0, 4});
    Step(2);
    WalkTo(mother, {0.65f, 0, -4});
    StepFor(1.0);
    EXPECT_TRUE(DoorAt().IsOpen) << "her exit's close step finds him inside";
    EXPECT_EQ(Obj("/Volume").GetComponent<game::DoorTrigger>()->Occupants(), 1);
    WalkTo(dad, {4, 0, -3.5f});
    StepFor(0.8);
    EXPECT_FALSE(DoorAt().IsOpen);
    StepFor(1.3);
    EXPECT_NEAR(YawFromRest(), 0.0f, 0.01f);
}

TEST_F(DoorVolumeTest, SomeoneComingInWhileTheVolumeRestsReopensTheDoorWhenItComesBack) {
    engine::SceneObject& mother = Character({0.65f, 0, 4});
    WalkTo(mother, {0.65f, 0, -2.75f});
    StepFor(0.55);  // the close step: the door closes and the volume rests
    ASSERT_FALSE(VolumeBox().Enabled());
    engine::SceneObject& dad = Character({0.65f, 0, 2.0f}, "OtherPlayers");
    Step();
    EXPECT_FALSE(DoorAt().IsOpen);
    StepFor(0.55);
    EXPECT_TRUE(DoorAt().IsOpen) << "seen as he enters again";
    StepFor(1.2);
    EXPECT_GT(YawFromRest(), 80.0f) << "away from him, again to -z";
    (void)dad;
}

TEST_F(DoorVolumeTest, AnAuthoredCloseWaitsASecond) {
    DoorAt().Open({0.65f, 0, 2});
    Obj("/Volume").GetComponent<game::DoorTrigger>()->DoorClose();
    StepFor(0.9);
    EXPECT_TRUE(DoorAt().IsOpen);
    StepFor(0.2);
    EXPECT_FALSE(DoorAt().IsOpen);
}

TEST_F(DoorVolumeTest, TheOrbitCameraStaysOnThePlayersSideOfAShutLeaf) {
    engine::SceneObject& mother = Character({0.65f, 0, 4});
    world.BeginBatch();
    engine::SceneObject& cam = world.CreateObject("MainCamera");
    auto* orbit = cam.AddComponent<game::RPGCamera>();
    orbit->target = &mother;
    orbit->distance = 4.0f;
    world.EndBatch();
    // She walks through facing -z; the camera follows 4 m behind her, through the doorway.
    orbit->x = 180.0f;
    WalkTo(mother, {0.65f, 0, -2.8f});
    StepFor(2.5);
    ASSERT_NEAR(YawFromRest(), 0.0f, 0.01f) << "shut behind her";
    EXPECT_LT(Pos(cam).z, -0.1f) << "pulled in on her side of the leaf, not left behind it";

    // An open leaf between her and the camera holds it in as a wall does.
    Obj("/Volume").SetActive(false);
    DoorAt().Open({0.65f, 0, 2});                         // the panel turns to -z, along x = 0
    mother.GetTransform().SetPosition({1.3f, 0, -1.0f});  // clear of its swing
    orbit->x = 90.0f;  // the camera to her west, across the open panel
    StepFor(1.2);
    EXPECT_GT(Pos(cam).x, 0.0f) << "on her side of the open leaf";
}

}  // namespace
}  // namespace doors_test
