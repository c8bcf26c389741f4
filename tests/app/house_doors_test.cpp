// The doors of the shipped house, as the house tour loads them: every door opens away from the
// player or a walking family member and shuts after them, the bathroom's and the front door's
// passes switch their lights, and the animated doors' controllers treat the scripted pass's bool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/characters/nav_mesh_test.hpp"
#include "game/doors/door.hpp"
#include "game/doors/door_trigger.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/character_controller.hpp"
#include "support/world_fixture.hpp"

namespace {

const std::filesystem::path kSource = HW_SOURCE_DIR;

// `door` is the object's name under /House/Doors, and its trigger volume is the sibling with
// "Volume" appended; `near` and `far` are full scene paths.
struct HouseDoor {
    const char* door;
    const char* near;  // a place on each side of it
    const char* far;
};
const HouseDoor kDoors[] = {
    {"FrontDoor", "/House/LivingRoom/Places/FrontDoor", "/Street/Places/FrontDoor"},
    {"BackDoor", "/House/Kitchen/Places/BackDoor", "/Garden/Places/BackDoor"},
    {"BathroomDoor", "/House/LivingRoom/Places/BathroomDoor", "/House/Bathroom/Places/Door"},
    {"LaundryDoor", "/House/LivingRoom/Places/LaundryDoor", "/House/Laundry/Places/Door"},
    {"KidsRoomDoor", "/House/LivingRoom/Places/KidsRoomDoor", "/House/KidsRoom/Places/Door"},
    {"BedroomDoor", "/House/LivingRoom/Places/BedroomDoor", "/House/Bedroom/Places/Door"},
};

class HouseDoors : public testing_support::WorldTest {
  protected:
    // Checks here are EXPECT because a constructor cannot use ASSERT; a failed load is reported
    // and the test body still runs.
    HouseDoors() {
        EXPECT_TRUE(engine::content::RegisterContentScenes(world, kSource / "content").empty());
        EXPECT_TRUE(world.Scenes().LoadSceneNow("HouseTour"));
        Step();
    }
    // Throws on a wrong path, so the test fails with that path in its message.
    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* o = world.FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    glm::vec3 Pos(const std::string& path) { return Obj(path).GetTransform().Position(); }
    game::Door& DoorOf(const std::string& name) {
        return *Obj("/House/Doors/" + name).GetComponent<game::Door>();
    }
    // Where the leaf's panel is, across the wall: + on its front side, - behind it.
    float PanelSide(const std::string& name) {
        // Measured from the rest position along the door's Forward, so multiplying it by someone's
        // side of the wall gives a negative number when the leaf is opposite them.
        const game::Door& door = DoorOf(name);
        return glm::dot(door.Forward, Pos("/House/Doors/" + name + "/Panel") - door.StartPosition);
    }
    // How far the leaf is from its rest pose: degrees for a hinged one, metres for a slider.
    float Opened(const std::string& name) {
        const game::Door& door = DoorOf(name);
        const engine::Transform& t = Obj("/House/Doors/" + name).GetTransform();
        if (!door.Hinged()) return glm::distance(t.Position(), door.StartPosition);
        // Taking the rest rotation out first makes a shut door read 0 whichever way its wall
        // faces. The angle carries no direction, so PanelSide has to tell which way the leaf
        // swung.
        const glm::quat rest = engine::EulerToQuat(door.StartRotation);
        return glm::degrees(glm::angle(t.Rotation() * glm::inverse(rest)));
    }
    // Moves the player along a straight line at walking speed, a step a frame.
    void WalkPlayer(glm::vec3 from, glm::vec3 to) {
        engine::Transform& t = Obj("/Player").GetTransform();
        t.SetPosition(from);
        // A few frames at the starting point let the world take in the jump before the walk
        // begins.
        Step(3);
        // The extra step rounds up, so the pace stays within 3.5 m/s, and it keeps the count at 1
        // or more when both points coincide, which avoids a division by zero below. At 60 frames a
        // second, 6 m is 102.9 strides, so 103 steps.
        const int steps = static_cast<int>(glm::distance(from, to) / (3.5f * kFrame)) + 1;
        for (int i = 1; i <= steps; ++i) {
            t.SetPosition(glm::mix(from, to, static_cast<float>(i) / steps));
            Step();
        }
    }
    // A point `metres` beyond place `b`, on the line from place `a`.
    glm::vec3 Beyond(const std::string& a, const std::string& b, float metres) {
        // Height is left out of the direction, so the result keeps b's height. The two places must
        // differ in x or z, or there is nothing to normalize. With a at x = 0, b at x = 1 and 2.6
        // metres, the point is at x = 3.6.
        const glm::vec3 way = Pos(b) - Pos(a);
        return Pos(b) + glm::normalize(glm::vec3(way.x, 0, way.z)) * metres;
    }
};

TEST_F(HouseDoors, EveryDoorIsShutAtRestAndOpensAwayFromThePlayerAndShutsAfterHer) {
    for (const HouseDoor& d : kDoors) {
        SCOPED_TRACE(d.door);
        ASSERT_NE(
            Obj(std::string("/House/Doors/") + d.door + "Volume").GetComponent<game::DoorTrigger>(),
            nullptr);
        // From somewhere away from every door.
        Obj("/Player").GetTransform().SetPosition(Pos("/House/Kitchen/Places/Center"));
        // Doors are tried in turn in one world, so this also gives one disturbed by the previous
        // round or by the jump time to settle.
        StepFor(2.0);
        EXPECT_LT(Opened(d.door), 0.01f);
        for (const bool inwards : {true, false}) {
            SCOPED_TRACE(inwards ? "one way" : "and back");
            const char* a = inwards ? d.near : d.far;
            const char* b = inwards ? d.far : d.near;
            // The arguments are swapped on purpose: the start lies behind a, on the line coming
            // from b, and the end lies behind b.
            const glm::vec3 start = Beyond(b, a, 2.6f);
            const glm::vec3 end = Beyond(a, b, 2.6f);
            // Kept from before the walk, as the sign of the side she came from.
            const float startSide =
                glm::dot(DoorOf(d.door).Forward, start - DoorOf(d.door).StartPosition);
            // To the doorway's side of the wall's thickness, at walking speed.
            const glm::vec3 doorway = DoorOf(d.door).StartPosition;
            // Signed, so she stops 0.45 m short on her own side from either direction: from 3 she
            // moves 2.55 against Forward and ends at 0.45, from -3 she moves 2.55 along it and
            // ends at -0.45.
            const float toWall = glm::dot(DoorOf(d.door).Forward, start - doorway);
            WalkPlayer(start,
                       start - DoorOf(d.door).Forward * (toWall - (toWall > 0 ? 0.45f : -0.45f)));
            EXPECT_TRUE(DoorOf(d.door).IsOpen);
            if (DoorOf(d.door).Hinged()) {
                EXPECT_GT(Opened(d.door), 85.0f) << "wide open before she reaches the doorway";
                // The product is negative when leaf and start are on opposite sides. With a start
                // 3 m away, the panel must be more than 0.17 m past the wall line.
                EXPECT_LT(PanelSide(d.door) * startSide, -0.5f) << "on the far side, away from her";
            } else {
                // Opened gives metres for a slider, hence the different scale.
                EXPECT_GT(Opened(d.door), 1.2f) << "slid clear of the way through";
            }
            // Continues from where she stands, so she passes through the doorway without a jump.
            WalkPlayer(Obj("/Player").GetTransform().Position(), end);
            StepFor(1.6);
            EXPECT_FALSE(DoorOf(d.door).IsOpen);
            EXPECT_LT(Opened(d.door), 0.01f) << "shut after her";
        }
    }
}

TEST_F(HouseDoors, AFamilyMemberWalkingThroughOpensTheDoorAndItShutsAfterHim) {
    engine::SceneObject& dad = Obj("/Family/Dad");
    dad.SetTag("OtherPlayers");
    engine::SceneObject& goal = world.CreateObject("Goal");
    goal.GetTransform().SetPosition({-3.0f, 0.05f, 4.6f});  // in the bathroom, past its volume
    auto* walker = dad.GetComponent<game::NavMeshTest>();
    // The destination is set before the agent and the walker are enabled, so he has a goal from
    // his first frame.
    walker->Destination = &goal;
    dad.GetComponent<engine::NavMeshAgent>()->SetEnabled(true);
    walker->SetEnabled(true);
    bool opened = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Latched on the way, since the door may be shut again by the time the walker switches
            // itself off and ends the wait.
            opened = opened || DoorOf("BathroomDoor").IsOpen;
            return !walker->Enabled();
        },
        30.0));
    EXPECT_TRUE(opened);
    // The walker being off does not by itself prove arrival, so the remaining distance is checked
    // too.
    EXPECT_LE(walker->distance, game::NavMeshTest::kArrivalDistance) << "he got there";
    StepFor(2.0);
    EXPECT_LT(Opened("BathroomDoor"), 0.01f) << "shut after him";
}

TEST_F(HouseDoors, ThePassesSwitchTheLightsOfTheBathroomAndAtTheFrontDoor) {
    const auto lit = [&](const char* path) { return Obj(path).ActiveSelf(); };
    const char* bath = "/House/Bathroom/Lamp/Glow";
    const char* living = "/House/LivingRoom/Lamps/Lamp1/Glow";
    const char* porch = "/House/Doors/PorchLamp/Glow";
    // Starts dark, so finding it lit shows that her walk in switched it on.
    Obj(bath).SetActive(false);
    WalkPlayer(Pos("/House/LivingRoom/Places/Center"), Pos("/House/Bathroom/Places/Center"));
    EXPECT_TRUE(lit(bath)) << "on as she goes in";
    WalkPlayer(Pos("/House/Bathroom/Places/Center"), Pos("/House/LivingRoom/Places/Center"));
    // Still lit when the walk out ends, which shows that the switch-off is delayed.
    EXPECT_TRUE(lit(bath));
    StepFor(2.1);
    EXPECT_FALSE(lit(bath)) << "off two seconds after she came out";

    // Both lamps start in the opposite state to the one expected outside, so the walk out has to
    // change both.
    EXPECT_TRUE(lit(living));
    EXPECT_FALSE(lit(porch));
    WalkPlayer(Pos("/House/LivingRoom/Places/Center"), Pos("/Street/Places/FrontPath"));
    StepFor(2.1);
    EXPECT_TRUE(lit(porch));
    EXPECT_FALSE(lit(living)) << "nobody is in";
    WalkPlayer(Pos("/Street/Places/FrontPath"), Pos("/House/LivingRoom/Places/Center"));
    StepFor(2.1);
    EXPECT_TRUE(lit(living));
    EXPECT_FALSE(lit(porch));
}

// Reuses the house fixture for its registered content, but tests bare doors built at the scene
// root.
class DoorControllers : public HouseDoors {
  protected:
    // A door of the controller `name` with the hinge and the handle it moves.
    engine::AnimationController& Animated(const char* name) {
        world.BeginBatch();
        // The object takes the controller's name, which is why the tests look under /HouseDoor and
        // /DoorHandle.
        engine::SceneObject& door = world.CreateObject(name);
        engine::SceneObject& hinge = world.CreateObject("Hinge", &door);
        engine::SceneObject& panel = world.CreateObject("Panel", &door);
        world.CreateObject("Handle", &panel);
        (void)hinge;
        auto* anim = door.AddComponent<engine::AnimationController>();
        anim->controller = world.Get<engine::Assets>().Find<engine::AnimationControllerAsset>(name);
        world.EndBatch();
        return *anim;
    }
    // Needs no rest pose, as these parts are created unturned.
    float Turn(const std::string& path) {
        return glm::degrees(glm::angle(Obj(path).GetTransform().LocalRotation()));
    }
};

// "Open" and "open" are two separate parameters: the first plays one pass that opens and shuts,
// the second holds the door open while it is set.
TEST_F(DoorControllers, AnAnimatedDoorTakesTheScriptedPassOnceAndHoldsOpenForOpen) {
    engine::AnimationController& door = Animated("HouseDoor");
    door.SetBool("Open", true);  // the scripted pass, which never clears it
    StepFor(1.3);
    EXPECT_NEAR(Turn("/HouseDoor/Hinge"), 90.0f, 1.0f);
    StepFor(1.6);
    EXPECT_LT(Turn("/HouseDoor/Hinge"), 1.0f) << "shut again once the pass is over";
    StepFor(2.0);
    EXPECT_LT(Turn("/HouseDoor/Hinge"), 1.0f) << "a standing Open does not open it again";

    // "Open" is still set here, so this also shows that a spent pass does not block "open".
    door.SetBool("open", true);
    StepFor(1.2);
    EXPECT_NEAR(Turn("/HouseDoor/Hinge"), 90.0f, 1.0f);
    StepFor(3.0);
    EXPECT_NEAR(Turn("/HouseDoor/Hinge"), 90.0f, 1.0f) << "open holds it";
    door.SetBool("open", false);
    StepFor(1.5);
    EXPECT_LT(Turn("/HouseDoor/Hinge"), 1.0f);
    StepFor(2.0);
    EXPECT_LT(Turn("/HouseDoor/Hinge"), 1.0f) << "and Open, still set, does not reopen it";

    door.SetBool("Open", false);
    // The controller must run with the bool cleared; set again before a step, it would see no
    // change and start no new pass.
    Step(2);
    door.SetBool("Open", true);
    door.SetBool("open", true);  // someone in the volume while the pass runs
    // Longer than the 2.9 s after which the first pass was found shut, so 90 degrees here means
    // "open" took over from the pass.
    StepFor(3.5);
    EXPECT_NEAR(Turn("/HouseDoor/Hinge"), 90.0f, 1.0f) << "cleared and set again: a new pass";
}

TEST_F(DoorControllers, TheHandleTurnsOnceEachTimeTheDoorIsOpened) {
    engine::AnimationController& handle = Animated("DoorHandle");
    handle.SetBool("open", true);
    StepFor(0.4);
    EXPECT_GT(Turn("/DoorHandle/Panel/Handle"), 25.0f);
    StepFor(1.0);
    EXPECT_LT(Turn("/DoorHandle/Panel/Handle"), 0.5f) << "back while the door stays open";
    handle.SetBool("open", false);
    // As with the pass, the handle needs frames with the bool cleared before it can turn again.
    Step(2);
    handle.SetBool("open", true);
    StepFor(0.4);
    EXPECT_GT(Turn("/DoorHandle/Panel/Handle"), 25.0f);
}

}  // namespace
