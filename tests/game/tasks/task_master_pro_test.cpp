// The checkpoint task runner on the task-point level: the pick sequence with and without a
// fridge, the sub-tasks, every end action, the start button, the cameras and the player's place,
// the objects switched at the end, and a checkpoint that is not single-use.
#include <glm/geometric.hpp>

#include "game/characters/rpg_camera.hpp"
#include "game/tasks/task_master_pro.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"
#include "task_point_fixture.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

using testing_support::Comp;

// One frame at 60 a second, for expectations that fall a frame after another event.
constexpr double f = 1.0 / 60.0;

// Adds to the task-point fixture what only a checkpoint needs and swaps the point's task for a
// TaskMasterPro. The scene is edited as JSON, so a test calls Checkpoint and makes its other edits
// before Begin; an edit made later has no effect on the level already running.
class TaskMasterProTest : public TaskPointTest {
  protected:
    TaskMasterProTest() {
        // The main camera's camera component, the checkpoint's own camera and a start button.
        scene["objects"][2]["components"].push_back(Comp("Camera"));
        // Appended at the end, so that the task point stays child 1 of the level, which is where
        // Checkpoint and the button test reach for it by index.
        LevelObject()["children"].push_back(
            testing_support::Obj("FpsCam", {Comp("Camera")}, json::array(), false));
        // The button's text sits on a child, and the button test reads the caption back from
        // /UI/Start/Label.
        json label = testing_support::Obj("Label", {Comp("RectTransform"), Comp("Text")});
        scene["objects"][6]["children"].push_back(testing_support::Obj(
            "Start", {Comp("RectTransform"), Comp("Image"), Comp("Button")}, {label}, false));
    }
    // The task point's object carries the checkpoint instead of a TaskManager.
    void Checkpoint(json fields) {
        // Replaces the whole component, so no field of an earlier call lingers. That lets the
        // tests loop over cases, calling this once for each.
        LevelObject()["children"][1]["components"][1] = Comp("TaskMasterPro", std::move(fields));
    }
    // Looks the runner up at each call instead of keeping a pointer, because a single-use
    // checkpoint is gone once its task is done; the result is then null. The tests that use it
    // without a check set singleUse to false.
    game::TaskMasterPro* Runner() {
        engine::SceneObject* point = world.FindByPath("/Level/Point");
        return point ? point->GetComponent<game::TaskMasterPro>() : nullptr;
    }
};

TEST_F(TaskMasterProTest, APickRunsItsStepsWithAndWithoutAFridge) {
    // The fridge changes only its own animation. Every other time below is expected in both runs,
    // so the steps keep their waits when there is no fridge to open or close.
    for (bool fridge : {true, false}) {
        SCOPED_TRACE(fridge ? "with a fridge" : "without a fridge");
        Checkpoint({{"isPickTask", true},
                    {"isFridgeTask", fridge},
                    {"fridgeAnimator", "/Level/Dad"},
                    {"fridgeDoorBool", "Work"},
                    {"playerAnimator", "/Players/Wife"},
                    {"mainAnimBool", "Pick"},
                    {"subAnimBool", "Hold"},
                    {"pickObject", "/Level/Shelf/Cup"},
                    {"holdPoint", "/Level/Table"},
                    {"rotateOnControl", false}});
        Begin();
        // Notes the times, in seconds from the start of the task, at which each condition changes.
        // Two times mean that it changed and went back, one that it stayed changed, and an empty
        // list that it never moved. The 2.6 seconds leave a little room after the last event at
        // 2.4.
        const auto flips =
            WalkInAndRecord(2.6, {{"fridge", [&] { return BoolOf("/Level/Dad", "Work"); }},
                                  {"reach", [&] { return PlayerBool("Pick"); }},
                                  {"hold", [&] { return PlayerBool("Hold"); }},
                                  {"in hand", [&] { return Exists("/Level/Table/Cup"); }},
                                  {"controls", [&] { return ControlsOn(); }},
                                  {"checkpoint", [&] { return Exists("/Level/Point"); }}});
        ExpectFlips(flips, "fridge", fridge ? std::vector<double>{0, 1.9} : std::vector<double>{});
        // The reach ends at the moment the hold begins, 0.7. The cup is in the hand from 0.9 to
        // 1.4, the fridge closes at 1.9, and the hold ends at 2.4, together with the checkpoint.
        ExpectFlips(flips, "reach", {0, 0.7});
        ExpectFlips(flips, "hold", {0.7, 2.4});
        ExpectFlips(flips, "in hand", {0.9, 1.4});
        // The controls go at once and come back one frame after the checkpoint has gone, so the
        // end of the task does not depend on its object still being there.
        ExpectFlips(flips, "controls", {0, 2.4 + f});
        ExpectFlips(flips, "checkpoint", {2.4});
        // Put back where the hand left it, under its own parent again.
        ASSERT_TRUE(Exists("/Level/Shelf/Cup"));
        // The cup is a child of the shelf again but lies where the table is, which here plays the
        // hand: changing the parent back must keep the world position, not the local one.
        EXPECT_LT(glm::distance(PositionOf("/Level/Shelf/Cup"), PositionOf("/Level/Table")), 1e-4f);
    }
}

TEST_F(TaskMasterProTest, SubTasksAnimateWaitOrSendCharactersWalking) {
    // A sub-task, the fields it needs, the second at which the checkpoint goes, and what should
    // hold afterwards.
    struct Case {
        const char* subTask;
        json fields;
        double end;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"OtherAnimOnly",
         {{"subAnimators", {"/Level/Dad", "/Level/Gran"}}, {"subAnimBools", {"Nod"}}},
         0.2,
         [] {}},
        {"DelayDrop", {{"dropDelay", 0.4}}, 0.4, [] {}},
        {"AIModel",
         {{"aiModels",
           {{{"model", "/Level/Walker"},
             {"destination", "/Level/Table"},
             {"playAnim", true},
             {"animBool", "Work"}},
            {{"model", "/Level/Walker2"},
             {"noWalk", true},
             {"playAnim", true},
             {"animBool", "Work"}}}}},
         3.0,
         [&] {
             // Both characters are tagged and play their animation, whether they walk or not. Only
             // the one without noWalk has its controller and agent switched on. This is read 0.2
             // seconds after the checkpoint has gone, so the state has to outlive it.
             for (const char* walker : {"/Level/Walker", "/Level/Walker2"}) {
                 EXPECT_TRUE(Obj(walker).CompareTag("OtherPlayers")) << walker;
                 EXPECT_TRUE(BoolOf(walker, "Work")) << walker;
             }
             EXPECT_TRUE(EnabledOn<engine::CharacterController>("/Level/Walker"));
             EXPECT_TRUE(EnabledOn<engine::NavMeshAgent>("/Level/Walker"));
             EXPECT_FALSE(EnabledOn<engine::CharacterController>("/Level/Walker2"));
             EXPECT_FALSE(EnabledOn<engine::NavMeshAgent>("/Level/Walker2"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subTask);
        // A copy, because the table is const and the common fields are merged into it. The turn of
        // the player is off, as it is no part of this test.
        json fields = c.fields;
        fields.update({{"subTask", c.subTask}, {"rotateOnControl", false}});
        Checkpoint(fields);
        Begin();
        const auto flips =
            WalkInAndRecord(c.end + 0.2, {{"dad", [&] { return BoolOf("/Level/Dad", "Nod"); }},
                                          {"gran", [&] { return BoolOf("/Level/Gran", "Nod"); }},
                                          {"checkpoint", [&] { return Exists("/Level/Point"); }}});
        const bool pairs = std::string(c.subTask) == "OtherAnimOnly";
        ExpectFlips(flips, "dad", pairs ? std::vector<double>{0, 0.2} : std::vector<double>{});
        // The case lists two animators and one bool, so the second animator has no partner and
        // must stay still.
        ExpectFlips(flips, "gran", {});  // without a bool of its own
        ExpectFlips(flips, "checkpoint", {c.end});
        c.check();
    }
}

// Each case runs the same checkpoint with another end action and then looks at who has the player:
// walking control, the next checkpoint, the button panel, the chat or nobody.
TEST_F(TaskMasterProTest, EachEndActionHandsOver) {
    struct Case {
        const char* endAction;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"ControlOn",
         [&] {
             EXPECT_TRUE(ControlsOn());
             // The 135 is the rot_value that every case is given below.
             EXPECT_NEAR(Player().GetTransform().EulerAngles().y, 135.0f, 0.01f);
             EXPECT_TRUE(EnabledOn<game::RPGCamera>("/MainCamera"));
             // The next checkpoint is named in every case, so its staying off shows that the field
             // alone does nothing without the NextCheckpoint action.
             EXPECT_FALSE(Active("/Level/NextPoint"));
         }},
        {"NextCheckpoint",
         [&] {
             EXPECT_TRUE(Active("/Level/NextPoint"));
             EXPECT_TRUE(ControlsOn());
         }},
        {"LevelUp", [&] { EXPECT_TRUE(Gm().LevelCompleted()); }},
        {"TriggerButton",
         [&] {
             EXPECT_TRUE(PanelShown());
             EXPECT_FALSE(ControlsOn());
         }},
        {"StartChat",
         [&] {
             EXPECT_EQ(ChatCalls(), 1);
             EXPECT_FALSE(ControlsOn());
         }},
        {"None", [&] { EXPECT_FALSE(ControlsOn()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endAction);
        Checkpoint({{"endAction", c.endAction},
                    {"nextCheckpoint", "/Level/NextPoint"},
                    {"rot_value", 135}});
        Begin();
        // Fatal on purpose: if the task never started, the checks after it would say nothing about
        // the end action.
        ASSERT_TRUE(WalkIn());
        StepFor(0.5);
        EXPECT_FALSE(Exists("/Level/Point")) << "single-use: gone once its task is done";
        c.check();
    }
    // Handed to what the level does not have, walking control comes back.
    scene["objects"][1]["components"].erase(1);  // no ChatBox
    // This and the edit above last for the rest of the test, so they come after the table, whose
    // StartChat and TriggerButton cases need both components.
    LevelObject()["components"].erase(1);        // no LevelButtons
    for (const char* endAction : {"StartChat", "TriggerButton"}) {
        SCOPED_TRACE(endAction);
        Checkpoint({{"endAction", endAction}});
        Begin();
        ASSERT_TRUE(WalkIn());
        StepFor(0.1);
        EXPECT_TRUE(ControlsOn());
        EXPECT_EQ(CountLog("walking control comes back instead"), 1);
        // Without this the second pass would count the line of the first as well and find 2
        // instead of 1.
        log.Clear();
    }
}

TEST_F(TaskMasterProTest, AButtonCheckpointStartsOnlyFromItsButton) {
    Checkpoint({{"useButton", true},
                {"startButton", "/UI/Start"},
                {"buttonText", "Open the fridge"},
                {"buttonIcon", "TaskIcon"},
                {"EnableObjects", {"/Level/Lamp"}},
                {"singleUse", false},
                {"endAction", "None"}});
    // Child 1 is the task point. It starts switched off so that the button can be seen hidden
    // first and then appear with its checkpoint.
    LevelObject()["children"][1]["active"] = false;
    Begin();
    EXPECT_FALSE(Active("/UI/Start")) << "hidden while its checkpoint is off";
    Obj("/Level/Point").SetActive(true);
    Step();
    ASSERT_TRUE(Active("/UI/Start"));
    EXPECT_EQ(Obj("/UI/Start/Label").GetComponent<engine::Text>()->GetText(), "Open the fridge");
    EXPECT_EQ(Obj("/UI/Start").GetComponent<engine::Image>()->GetSprite().Name(), "TaskIcon");
    // Walking through the volume does nothing.
    world.GetInput().SetAxis("Vertical", 1.0f);
    // Two seconds of walking forward, the way that starts an ordinary checkpoint; with useButton
    // on, the controls must stay with the player and the lamp stay dark.
    StepFor(2.0);
    world.GetInput().SetAxis("Vertical", 0.0f);
    EXPECT_TRUE(ControlsOn());
    EXPECT_FALSE(Active("/Level/Lamp"));
    // The button starts it and goes.
    ASSERT_TRUE(Obj("/UI/Start").GetComponent<engine::Button>()->Press());
    // Checked before any step: the press itself takes the controls and hides the button, so a
    // second press cannot slip in during the same frame. The lamp follows only after a few steps.
    EXPECT_FALSE(ControlsOn());
    EXPECT_FALSE(Active("/UI/Start"));
    Step(3);
    EXPECT_TRUE(Active("/Level/Lamp"));
    // Once started, never again.
    Obj("/Level/Lamp").SetActive(false);
    // The lamp was put out by hand just before, so a second run would show by lighting it. Both
    // ways in are tried, the button's handler and the direct start.
    Runner()->OnButtonPressed();
    Runner()->StartTask();
    Step(3);
    EXPECT_FALSE(Active("/Level/Lamp"));
}

TEST_F(TaskMasterProTest, TheCheckpointsCameraTimelineAndPlayerPlace) {
    Checkpoint({{"cameraType", "FPS"},
                {"fpsCamera", "/Level/FpsCam"},
                {"fpsPosition", "/Level/CamSpot"},
                {"useTimeline", true},
                {"timeline", "/Level/LastCut"},
                {"mainCamera", "/MainCamera"},
                {"movePlayerToTrigger", true},
                {"triggerPosition", "/Level/PlayerSpot"},
                {"subTask", "DelayDrop"},
                {"endAction", "None"}});
    Begin();
    const auto flips = WalkInAndRecord(
        0.7, {{"own camera", [&] { return Active("/Level/FpsCam"); }},
              {"main camera", [&] { return EnabledOn<engine::Camera>("/MainCamera"); }},
              {"at the camera place", [&] {
                   return glm::distance(PositionOf("/Level/FpsCam"), PositionOf("/Level/CamSpot")) <
                          1e-4f;
               }}});
    // The two cameras change over at the same moments, so one of them is on at any time. The place
    // has a single change: the camera is moved there at the start and is not put back when it goes
    // off.
    ExpectFlips(flips, "own camera", {0, 0.5});
    ExpectFlips(flips, "main camera", {0, 0.5});
    ExpectFlips(flips, "at the camera place", {0});
    // Only the distance along the floor counts, as the sum of the x and z offsets; the height is
    // left out, since the character may stand a little above or below the marker.
    const glm::vec3 d = PositionOf("/Players/Wife") - PositionOf("/Level/PlayerSpot");
    EXPECT_LT(std::abs(d.x) + std::abs(d.z), 0.25f);
}

TEST_F(TaskMasterProTest, TheObjectsSwitchAtTheEndAndACheckpointThatStaysNeverRunsAgain) {
    Checkpoint({{"singleUse", false},
                {"EnableObjects", {"/Level/Lamp"}},
                {"DisableObjects", {"/Level/LampB"}},
                {"LateEnableObjects", {"/Level/LampC"}},
                {"LateDisableObjects", {"/Level/LampD"}},
                {"subTask", "DelayDrop"},
                {"dropDelay", 0.3},
                {"rotateOnControl", false}});
    Begin();
    const auto flips = WalkInAndRecord(0.5, {{"Lamp", [&] { return Active("/Level/Lamp"); }},
                                             {"LampB", [&] { return Active("/Level/LampB"); }},
                                             {"LampC", [&] { return Active("/Level/LampC"); }},
                                             {"LampD", [&] { return Active("/Level/LampD"); }}});
    // One change each, at the 0.3 of dropDelay: the late lists switch at the same time as the
    // others here, and nothing switches back.
    for (const char* lamp : {"Lamp", "LampB", "LampC", "LampD"})
        ExpectFlips(flips, lamp, {0.3});
    StepFor(0.5);
    EXPECT_TRUE(Exists("/Level/Point"));
    // Fatal, because the walk out and back below needs the controls; without them the player would
    // stand still and the second run would be missing for the wrong reason.
    ASSERT_TRUE(ControlsOn());
    // Out and back in: nothing runs again.
    world.GetInput().SetAxis("Vertical", -1.0f);
    StepFor(1.0);
    world.GetInput().SetAxis("Vertical", 0.0f);
    // The point is still there and the player is back in its volume, so only the runner's own
    // memory keeps the task from starting. TaskStarted stays true after the task has ended and is
    // what marks it as used.
    EXPECT_FALSE(WalkIn(2.0)) << "the task ran a second time";
    EXPECT_TRUE(Runner()->TaskStarted());
}

}  // namespace
}  // namespace tasks_test
