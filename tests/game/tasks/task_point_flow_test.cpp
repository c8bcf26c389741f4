// How a task point is entered and how it ends: who sets it off, where the player is put, the
// camera moves, the end actions, the car-leave point, the cut task that runs the fade alongside,
// the point that stays for another entry, sounds, and levels that lack what a task needs.
#include <algorithm>

#include <glm/geometric.hpp>

#include "game/characters/cutsceen_came.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/cutscenes/chat_box.hpp"
#include "game/cutscenes/cutscene2.hpp"
#include "game/tasks/task_manager.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "task_point_fixture.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

// Length of one simulated frame in seconds. It is added to a wait where the state to check appears
// a frame or two after the task's nominal time.
constexpr double f = 1.0 / 60.0;

// The scene is only JSON until Begin() loads it, so a test writes Point() and any other change
// first, then calls Begin(), then moves the player in. A test may do this several times; each
// Begin() plays the JSON as it stands at that moment, and references to objects have to be fetched
// again after it.
class TaskPointFlowTest : public TaskPointTest {
  protected:
    // A simple task: the bool "Pick" for 0.5 s, then 1 s to its end action.
    static json Simple(json more = json::object()) {
        json fields = {{"NextPoint", "/Level/NextPoint"}, {"stask", {{"playerAnim", "Pick"}}}};
        // The update replaces whole top-level keys and does not merge nested ones. A caller that
        // passes its own "stask" therefore loses the "Pick" animation unless it names it again,
        // while passing {"endt", "chat"} just adds a field.
        fields.update(more);
        return PointOf("simpletask", fields);
    }
    // Heading in degrees about the vertical axis, as the tests compare it with 90 and 135.
    float Yaw(const std::string& path) { return Obj(path).GetTransform().EulerAngles().y; }
    // The result is dereferenced without a check, so the main camera of the loaded scene must
    // carry this component.
    game::CutsceenCame& Scripted() {
        return *Obj("/MainCamera").GetComponent<game::CutsceenCame>();
    }
};

// Removes a component from an object of the scene before it loads.
void Without(json& object, const std::string& type) {
    json& components = object["components"];
    // Erasing shifts the next component into slot i, so i steps back to look at that slot again.
    // For a match at index 0 the unsigned i wraps to its largest value and the loop's ++i brings
    // it back to 0, which is well defined. Every component of the type goes, and a type that is
    // absent changes nothing.
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]["type"] == type) components.erase(i--);
}

// The fixture scene's objects, by their place in its list.
json& Manager(json& scene) {
    // This and the accessors below return references into the scene's JSON, so an edit through
    // them is what the next Begin() loads. They rely on fixed positions: an object inserted
    // earlier in the fixture's list would make them return the wrong one.
    return scene["objects"][0];
}
json& Dialogue(json& scene) {
    return scene["objects"][1];
}
json& MainCamera(json& scene) {
    return scene["objects"][2];
}
json& Wife(json& scene) {
    // The player is reached as the first child of its parent object, so the order of the children
    // matters here as well as the order of the objects.
    return scene["objects"][5]["children"][0];
}
json& Level(json& scene) {
    return scene["objects"][7];
}

TEST_F(TaskPointFlowTest, OnlyTheLevelPlayerSetsThePointOff) {
    Point() = Simple();
    Begin();
    // Another character tagged "Player" is moved into the volume by its character collider.
    engine::SceneObject& twin = Obj("/Players/Twin");
    // One Move of 6 m puts the twin straight onto the point, with no joystick involved. The ten
    // frames after it give the trigger volume time to react.
    twin.GetComponent<engine::CharacterController>()->Move({-6, 0, 0});
    Step(10);
    // Without this check the next three could pass merely because the twin never reached the
    // volume.
    EXPECT_LT(glm::distance(twin.GetTransform().Position(), PositionOf("/Level/Point")), 0.1f);
    // A point that fires removes its marker, sets the first animation bool and takes walking away,
    // all in the frame of entry. None of the three may have happened.
    EXPECT_TRUE(Exists("/Level/Point/Marker"));
    EXPECT_FALSE(PlayerBool("Pick"));
    EXPECT_TRUE(ControlsOn());
    // The player walks in: it fires.
    ASSERT_TRUE(WalkIn());
    EXPECT_TRUE(PlayerBool("Pick"));
}

TEST_F(TaskPointFlowTest, PPPosDecidesWhetherThePlayerIsPutOnThePoint) {
    // Both values run in one test, and the Begin() in the loop puts the player back at the start
    // for the second one.
    for (bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "PPPos" : "no PPPos");
        Point() = Simple({{"PPPos", stays}});
        Begin();
        // Moved in by its character collider, with the joystick at rest (while it is pushed the
        // orbit camera turns the player to the camera's heading every frame).
        Player().GetComponent<engine::CharacterController>()->Move({0, 0, 2.7f});
        // Losing the walking controls is the sign that the point fired. The position is read right
        // after it, before the task can go further.
        ASSERT_TRUE(StepUntil([&] { return !ControlsOn(); }, 0.5));
        const glm::vec3 feet = Player().GetTransform().Position();
        if (stays) {
            // The player starts 4 m before the point and was moved 2.7 m towards it, so with PPPos
            // set the feet stay at -4 + 2.7 = -1.3 and the heading stays 0. Without PPPos the
            // point takes the player to its own position and turns the player to 90 degrees.
            EXPECT_NEAR(feet.z, -1.3f, 0.05f);
            EXPECT_NEAR(Yaw("/Players/Wife"), 0.0f, 0.5f);
        } else {
            EXPECT_LT(glm::distance(feet, PositionOf("/Level/Point")), 1e-3f);
            EXPECT_NEAR(Yaw("/Players/Wife"), 90.0f, 0.5f);
        }
    }
}

TEST_F(TaskPointFlowTest, CameraMovesAimTheScriptedCameraAndDelayTheTask) {
    struct Case {
        const char* name;
        json point;
        const char* target;
        double pickAt;  // when the task's first animation bool is set
    };
    // The delay depends on the kind of task. In the kinds test, without a camera move, "Pick" is
    // set in the entry frame for all three kinds; here the move holds it back by 1.0 s for the
    // simple task, 1.3 s for the pick and 0.2 s for the cut.
    const Case cases[] = {
        // Crosswise: a move to the right aims at the player's left place.
        {"move right", Simple({{"move", true}, {"moveCame", "right"}}), "/Level/LeftSpot", 1.0},
        {"move left", Simple({{"move", true}, {"moveCame", "left"}}), "/Level/RightSpot", 1.0},
        {"pick, move", PointOf("pic", {{"move", true}, {"stask", {{"playerAnim", "Pick"}}}}),
         "/Level/RightSpot", 1.3},
        {"pick, cCame",
         PointOf("pic", {{"cCame", true},
                         {"stask", {{"playerAnim", "Pick"}, {"camepos", "/Level/CamSpot"}}}}),
         "/Level/CamSpot", 1.3},
        {"cut, move",
         PointOf("cut", {{"move", true},
                         {"stask", {{"playerAnim", "Pick"}, {"camepos", "/Level/CamSpot"}}}}),
         "/Level/CamSpot", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point() = c.point;
        Begin();
        // Recording stops 0.1 s after the expected moment. That is more than the frame and a half
        // ExpectFlips allows, yet too short for a simple task to clear "Pick" again 0.5 s later,
        // so the list holds a single time.
        const auto flips =
            WalkInAndRecord(c.pickAt + 0.1, {{"Pick", [&] { return PlayerBool("Pick"); }}});
        ExpectFlips(flips, "Pick", {c.pickAt});
        // The pointers are compared, so the camera must aim at that very object and not just at
        // one in the same place.
        EXPECT_EQ(Scripted().endp.Get(), &Obj(c.target));
        // The scripted and the orbit camera are components of the same object, so the handover
        // shows as one being enabled and the other disabled.
        EXPECT_TRUE(Scripted().Enabled());
        EXPECT_FALSE(EnabledOn<game::RPGCamera>("/MainCamera"));
    }
}

TEST_F(TaskPointFlowTest, EachEndActionHandsOverAndActivatesTheNextPoint) {
    struct Case {
        const char* endt;
        // When set, the end action still runs and the point still goes, but the next point is not
        // activated.
        bool noPoint;
        std::function<void()> check;
    };
    // The checks run after the point has gone. "levelup" appears twice because the level must
    // complete whether or not a next point is switched on, and "none" shows that ending a task
    // does not by itself give walking back.
    const Case cases[] = {
        {"control", false, [&] { EXPECT_TRUE(ControlsOn()); }},
        {"btn", false,
         [&] {
             EXPECT_TRUE(PanelShown());
             EXPECT_FALSE(ControlsOn());
         }},
        {"chat", false,
         [&] {
             EXPECT_EQ(ChatCalls(), 1);
             EXPECT_FALSE(ControlsOn());
         }},
        {"levelup", false, [&] { EXPECT_TRUE(Gm().LevelCompleted()); }},
        {"levelup", true, [&] { EXPECT_TRUE(Gm().LevelCompleted()); }},
        {"none", false, [&] { EXPECT_FALSE(ControlsOn()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endt) + (c.noPoint ? ", noPoint" : ""));
        Point() = Simple({{"endt", c.endt}, {"noPoint", c.noPoint}});
        Begin();
        ASSERT_TRUE(WalkIn());
        // The two waits put a bracket around the end: after 1.4 s the point must still be there,
        // and after 1.6 s it must be gone.
        StepFor(1.4);
        EXPECT_TRUE(Exists("/Level/Point"));  // the end action comes 1.5 s after the entry
        StepFor(0.2);
        EXPECT_FALSE(Exists("/Level/Point"));
        EXPECT_EQ(Active("/Level/NextPoint"), !c.noPoint);
        c.check();
    }
}

TEST_F(TaskPointFlowTest, AfterTaskTurnsThePlayerAndRestartsTheOrbitCamera) {
    Point() = Simple({{"AfterTask", true}, {"rot_value", 135}, {"move", true}});
    Begin();
    ASSERT_TRUE(WalkIn());
    auto& orbit = *Obj("/MainCamera").GetComponent<game::RPGCamera>();
    EXPECT_FALSE(orbit.Enabled());  // the camera move took it
    // The camera move takes 1.0 s, the "Pick" animation 0.5 s and the wait to the end action 1.0
    // s, which makes 2.5 s. One more frame lets walking and the orbit camera come back.
    StepFor(2.5 + f);
    EXPECT_NEAR(Yaw("/Players/Wife"), 135.0f, 0.5f);
    EXPECT_TRUE(orbit.Enabled());
    EXPECT_TRUE(orbit.IsTransitioning());  // gliding behind the player
    // The glide must be over before the camera is compared with the player's new heading of 135
    // degrees.
    StepFor(2.5);
    EXPECT_FALSE(orbit.IsTransitioning());
    EXPECT_NEAR(orbit.x, 135.0f, 0.5f);
    EXPECT_TRUE(ControlsOn());
}

TEST_F(TaskPointFlowTest, AButtonTaskSendsThePlayerToThePointThatShowsTheNextButton) {
    json& level = Level(scene);
    // With this control type the level opens with the task button's panel, which is checked right
    // after Begin(). The edits here index the level's components and children by position.
    level["components"][0]["fields"]["TypeofControl"] = "button";
    level["components"][1]["fields"]["buttons"] = {
        {{"task", "None"},
         {"endTask", "Control"},
         {"nextPoint", "/Level/Point"},
         {"nextButtonDelay", 0.1},
         {"showText", true},
         {"text", "Go to the sink"}},
        {{"task", "None"}, {"showText", true}, {"text", "Wash the cup"}}};
    // The point starts switched off, so finding it active later proves that the first button's
    // "nextPoint" turned it on.
    level["children"][1]["active"] = false;
    Point() = PointOf("button");
    Begin();
    EXPECT_TRUE(PanelShown());
    ASSERT_TRUE(Obj("/UI/TaskPanel/TaskButton").GetComponent<engine::Button>()->Press());
    // Long enough for the first entry's nextButtonDelay of 0.1 s to pass. The panel must still be
    // hidden then, since the next button has to wait for the player to reach the point.
    StepFor(0.3);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(Active("/Level/Point"));
    EXPECT_TRUE(ControlsOn());
    ASSERT_TRUE(WalkIn());
    EXPECT_TRUE(PanelShown());
    // The caption is that of the second entry, so the buttons have moved on by one and did not
    // show the first again.
    EXPECT_EQ(Obj("/UI/TaskPanel/Caption").GetComponent<engine::Text>()->GetText(), "Wash the cup");
}

TEST_F(TaskPointFlowTest, TheCarLeavePointHandsTheCarBackAndShowsTheNextButton) {
    Point() = {{"Mtask", "none"}, {"carleave", true}, {"NextPoint", "/Level/NextPoint"}};
    Begin();
    ASSERT_TRUE(WalkIn());
    // The text must match a whole log line, and exactly one such line may exist, so leaving the
    // car twice would fail here.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const engine::LogLine& l) { return l.text == "leave"; }),
              1);
    engine::Canvas& driving = *Obj("/UI/Driving").GetComponent<engine::Canvas>();
    EXPECT_FALSE(driving.Object().ActiveSelf());
    EXPECT_FALSE(driving.Enabled());
    EXPECT_FLOAT_EQ(Obj("/Level/Car").GetComponent<engine::RigidBody>()->drag, 4.0f);
    EXPECT_TRUE(PanelShown());
    // The handover is checked in the entry frame itself; the point's removal and the next point
    // are checked one frame later.
    Step();
    EXPECT_FALSE(Exists("/Level/Point"));
    EXPECT_TRUE(Active("/Level/NextPoint"));
    // Only that: no end action, so walking stays off for the button task to come.
    StepFor(1.0);
    EXPECT_FALSE(ControlsOn());
}

TEST_F(TaskPointFlowTest, AFastCutFinishesBothRoutinesBeforeItsOneEndAction) {
    // The fade alongside ends at 1.0 s; the cut's own steps go on to 1.5 s. Both must be done
    // before the end action, and the end action runs once.
    Point() = PointOf(
        "cut", {{"movefast", true},
                {"endt", "chat"},
                {"stask", {{"playerAnim", "Pick"}, {"camepos", "/Level/CamSpot"}, {"time", 0.4}}},
                {"item", {{"lateEnab", {"/Level/LampC"}}}}});
    Begin();
    // Recording goes on for a second after the end at 1.5 s, so a late step or a second change
    // would show up in the lists.
    const auto flips = WalkInAndRecord(2.5, {{"Pick", [&] { return PlayerBool("Pick"); }},
                                             {"LampC", [&] { return Active("/Level/LampC"); }},
                                             {"dialogue", [&] { return ChatCalls() > 0; }},
                                             {"point", [&] { return Exists("/Level/Point"); }}});
    // These are the steps of the plain cut in the kinds test, which has the same "time" of 0.4,
    // each 0.7 s later: "Pick" goes from 0 and 0.6 to 0.7 and 1.3, and the end from 0.8 to 1.5.
    ExpectFlips(flips, "Pick", {0.7, 1.3});
    ExpectFlips(flips, "LampC", {1.3});
    ExpectFlips(flips, "dialogue", {1.5});
    ExpectFlips(flips, "point", {1.5});
    // The "dialogue" probe turns true at the first call and stays so, which would hide a second
    // one. The count is what proves a single end action.
    EXPECT_EQ(ChatCalls(), 1);
    EXPECT_EQ(Obj("/MainCamera").GetComponent<game::Cutscene2>()->endp.Get(),
              &Obj("/Level/CamSpot"));
}

TEST_F(TaskPointFlowTest, AnOtherModelTaskWithoutEndActionFreesThePlayerAndFiresAgain) {
    Point() = PointOf("otherModel", {{"subt", "MoreAnim"}, {"stask", {{"playerAnim", "Pick"}}}});
    Begin();
    ASSERT_TRUE(WalkIn());
    // The task lasts 1.5 s and walking comes back a frame after that; the second frame is margin.
    // The point has to survive here, unlike in tasks that end with an end action.
    StepFor(1.5 + 2 * f);
    EXPECT_TRUE(ControlsOn());
    EXPECT_TRUE(Exists("/Level/Point"));
    // Standing inside, the collider's return to the volume does not set it off again.
    StepFor(1.0);
    EXPECT_TRUE(ControlsOn());
    // Out and back in: the task runs again.
    world.GetInput().SetAxis("Vertical", -1.0f);
    // The player backs away with the joystick reversed, and it is released before the distance is
    // read. More than 2 m is well beyond the 1.3 m at which the volume still caught the player in
    // the PPPos test, so the next WalkIn is a real entry.
    StepFor(1.0);
    world.GetInput().SetAxis("Vertical", 0.0f);
    EXPECT_GT(glm::distance(Player().GetTransform().Position(), PositionOf("/Level/Point")), 2.0f);
    ASSERT_TRUE(WalkIn());
    EXPECT_TRUE(PlayerBool("Pick"));
}

TEST_F(TaskPointFlowTest, SoundsPlayOverTheGameManagersSource) {
    Point() = PointOf(
        "pic", {{"subt", "otherWork"},
                {"pickSound", "Pop"},
                {"taskStart", "Chime"},
                {"picDroptask", {{"itempick", "/Level/Shelf/Cup"}, {"itemDrop", "/Level/Table"}}}});
    Begin();
    ASSERT_TRUE(WalkIn());
    // The two sounds are told apart by time: "Pop" belongs to the first 0.1 s, while "Chime" must
    // still be silent then and have played by 0.4 s.
    StepFor(0.1);
    EXPECT_EQ(Sounds("Pop"), 1);
    EXPECT_EQ(Sounds("Chime"), 0);
    StepFor(0.3);
    EXPECT_EQ(Sounds("Chime"), 1);
    // The late drop's sound, and nothing without a source.
    Point() = PointOf(
        "pic", {{"subt", "pic2"},
                {"pickSound", "Pop"},
                {"dropSound", "Thud"},
                {"picDroptask", {{"latepic", "/Level/Basket/Apple"}, {"lateD", "/Level/Bowl"}}}});
    Begin();
    ASSERT_TRUE(WalkIn());
    StepFor(1.5);
    EXPECT_EQ(Sounds("Thud"), 1);
    Without(Manager(scene), "AudioSource");
    // The runs above already played "Pop", so the test compares with a count taken beforehand and
    // does not expect zero. Point() is left as it was, so the same task runs, this time without
    // the manager's audio source.
    const int before = Sounds("Pop");
    Begin();
    ASSERT_TRUE(WalkIn());
    StepFor(0.5);
    EXPECT_EQ(Sounds("Pop"), before);
}

TEST_F(TaskPointFlowTest, ObjectsGoneDuringTheTaskAreSkipped) {
    // Everything the task holds across its waits is destroyed while it waits.
    json fields = {
        {"subt", "otherAnim"},
        {"NextPoint", "/Level/NextPoint"},
        {"stask",
         {{"playerAnim", "Pick"},
          {"time", 0.4},
          {"OthMod", {{{"Model", "/Level/Dad"}, {"otherAnim", "Wave"}}}}}},
        {"picDroptask",
         {{"itempick", "/Level/Shelf/Cup"}, {"itemDrop", "/Level/Table"}, {"Delay", 0.5}}},
        {"item", {{"Enable", {"/Level/Lamp"}}, {"lateEnab", {"/Level/LampC"}}}}};
    Point() = PointOf("pic", fields);
    Begin();
    ASSERT_TRUE(WalkIn());
    StepFor(0.2);  // the cup is on its way
    // These are the cup's destination, a character whose animation is still to come, and one lamp
    // each for the early and the late switch. All are destroyed before the task gets to use them,
    // and it must still reach its end action.
    for (const char* path : {"/Level/Table", "/Level/Dad", "/Level/Lamp", "/Level/LampC"})
        world.Destroy(Obj(path));
    StepFor(2.0);
    EXPECT_FALSE(Exists("/Level/Point"));
    EXPECT_TRUE(Active("/Level/NextPoint"));
    EXPECT_TRUE(ControlsOn());
}

TEST_F(TaskPointFlowTest, WhatALevelDoesNotSupplyIsNamedAndTheTaskGoesOn) {
    struct Case {
        const char* name;
        json point;
        std::function<void(json& scene)> strip;  // takes something from the scene
        const char* logged;
        // Seconds to wait after the entry, by which the task must be over in spite of what it
        // lacks.
        double endsBy;
    };
    const auto none = [](json&) {};
    const Case cases[] = {
        {"fade to a camera place that is not there", PointOf("fade", {{"subt", "cCame"}}), none,
         "stask.camepos is not set", 2.0},
        {"player place", PointOf("fade", {{"subt", "cCamePP"}}), none, "stask.playerpos is not set",
         2.0},
        {"pick without its item", PointOf("pic", {{"picDroptask", {{"itemDrop", "/Level/Table"}}}}),
         none, "picDroptask.itempick is not set", 1.0},
        {"late drop without its place",
         PointOf("pic", {{"subt", "pic2"}, {"picDroptask", {{"latepic", "/Level/Basket/Apple"}}}}),
         none, "picDroptask.lateD is not set", 3.0},
        {"cut without the second camera",
         PointOf("cut", {{"movefast", true}, {"stask", {{"camepos", "/Level/CamSpot"}}}}),
         [](json& s) { Without(MainCamera(s), "Cutscene2"); },
         "the Cutscene2 of GM.MainCamera is not set", 2.0},
        {"closing cutscene without its timeline", PointOf("lastCutscene"), none,
         "lastCutsceneDirector is not set", 0.1},
        {"camera move without the player's camera places", PointOf("simpletask", {{"move", true}}),
         [](json& s) { Wife(s)["components"][0]["fields"] = json::object(); },
         "rightMove of the player's camera configuration is not set", 3.0},
        // What the player is handed to is missing: walking comes back instead.
        {"end btn without a button sequencer", PointOf("simpletask", {{"endt", "btn"}}),
         [](json& s) { Without(Level(s), "LevelButtons"); },
         "GM.LB is not set; walking control comes back instead", 2.0},
        {"end chat without a dialogue box", PointOf("simpletask", {{"endt", "chat"}}),
         [](json& s) { Without(Dialogue(s), "ChatBox"); },
         "Ref (the ChatBox) is not set; walking control comes back instead", 2.0},
        {"dialogue task without a dialogue box", PointOf("chat"),
         [](json& s) { Without(Dialogue(s), "ChatBox"); },
         "Ref (the ChatBox) is not set; walking control comes back instead", 0.1},
        {"object task without its object", PointOf("objectonly"), none,
         "stask.otherobject is not set; walking control comes back instead", 0.1},
    };
    // A deep copy, needed because the strip functions change the scene for good. In the loop the
    // scene is restored first, then the point is written, then something is stripped; restoring
    // later would wipe out the case's own point.
    const json pristine = scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = pristine;
        Point() = c.point;
        c.strip(scene);
        Begin();
        // Taken after loading and before the entry, so only messages from the task itself count.
        // The difference must be exactly one: the missing thing is named once, not on every frame.
        const int before = CountLog(c.logged);
        ASSERT_TRUE(WalkIn());
        StepFor(c.endsBy);
        EXPECT_EQ(CountLog(c.logged) - before, 1);
        EXPECT_FALSE(Exists("/Level/Point"));
        // The closing cutscene ends the level even without its timeline, so walking is not
        // expected back in that case alone.
        if (c.point["Mtask"] == "lastCutscene")
            EXPECT_TRUE(Gm().LevelCompleted());
        else
            EXPECT_TRUE(ControlsOn());
    }
}

}  // namespace
}  // namespace tasks_test
