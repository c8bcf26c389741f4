// The flow from one button task to the next: showing a task's button, the tap, the end actions,
// the timeline task's second finish, the camera switch and the missing-reference paths.
#include "button_level_fixture.hpp"
#include "game/characters/cutsceen_came.hpp"
#include "game/characters/player_move.hpp"
#include "game/characters/rpg_camera.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

TEST_F(ButtonLevelTest, WithoutATaskToShowOnButtonShowsNothing) {
    struct Case {
        const char* name;
        int tasks;
        int taskNumber;
        int warnings;
    };
    // Both ends of the range are covered: with two tasks the number 2 is one past the last, and -1
    // lies before the first. Those cases have tasks, so they must stay silent, while the empty
    // list gives its one warning.
    const Case cases[] = {
        {"no tasks", 0, 0, 1},
        {"task number past the end", 2, 2, 0},
        {"negative task number", 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edits of the previous case are still in the scene member, so the list is emptied
        // before it is filled.
        Buttons() = json::array();
        for (int i = 0; i < c.tasks; ++i)
            Buttons().push_back(TaskOf("Simple"));
        // Set in the JSON and not on the component, so the number is already in place when Begin
        // shows the first task.
        LevelButtonsFields()["taskNumber"] = c.taskNumber;
        log.Clear();
        Begin();
        // Begin has asked for a button through StartOk before this, so the result must also hold
        // when the request is repeated.
        Lb().OnButton();
        StepFor(0.5);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(Lb().CurrentTask(), nullptr);
        EXPECT_EQ(CountLog("LevelButtons: No buttons/tasks set up!"), c.warnings);
    }
}

TEST_F(ButtonLevelTest, RepeatedOnButtonShowsTheSameTaskWithOneHandler) {
    Buttons() = {TaskOf("None", {{"showText", true},
                                 {"text", "Pick up the cup"},
                                 {"Icon", "PickIcon"},
                                 {"nextButtonDelay", 0.2}}),
                 TaskOf("None", {{"text", "hidden"}})};
    // Begin shows the task once and the two calls below show it again. The single handler counted
    // afterwards proves that showing a task replaces the handler of the previous call.
    Begin();
    Lb().OnButton();
    Lb().OnButton();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Caption(), "Pick up the cup");
    EXPECT_EQ(Obj("/UI/TaskPanel/TaskButton").GetComponent<engine::Image>()->GetSprite().Name(),
              "PickIcon");
    EXPECT_EQ(ClickHandlers(), 1);
    // CurrentTask points into the buttons list itself, so tests can compare addresses and see live
    // changes to the record.
    EXPECT_EQ(Lb().CurrentTask(), &Lb().buttons[0]);
    EXPECT_EQ(Lb().PlayerAnimator(),
              Obj("/Players/Wife").GetComponent<engine::AnimationController>());
    EXPECT_EQ(Lb().taskNumber, 0) << "showing a task does not advance";

    ASSERT_TRUE(Tap());
    EXPECT_FALSE(PanelShown());
    // The first tap hid the panel at once, before any frame ran, which is what keeps a fast double
    // tap from starting the task twice.
    EXPECT_FALSE(Tap()) << "the hidden button takes no second tap";
    StepFor(0.5);
    EXPECT_EQ(Lb().taskNumber, 1) << "the task ran and finished once";
    EXPECT_FALSE(PanelShown()) << "end None waits for the next OnButton";

    Lb().OnButton();
    EXPECT_EQ(Caption(), "") << "showText off shows an empty caption";
    EXPECT_EQ(Lb().CurrentTask(), &Lb().buttons[1]);
    EXPECT_EQ(ClickHandlers(), 1);
}

TEST_F(ButtonLevelTest, WithoutALevelPlayerTheAnimatorIsNotFetchedAgain) {
    Buttons() = {TaskOf("None")};
    Begin();
    auto* wife = Obj("/Players/Wife").GetComponent<engine::AnimationController>();
    // The animator was taken from the level player when Begin showed the task. With the player
    // reference cleared, OnButton must keep the pointer it has and still show the panel.
    ASSERT_EQ(Lb().PlayerAnimator(), wife);
    Gm().LevelPlayer = nullptr;
    Lb().OnButton();
    EXPECT_EQ(Lb().PlayerAnimator(), wife);
    EXPECT_TRUE(PanelShown());
}

// Each end action, after a plain task (finished once) and after a timeline task with
// delayTwoTime (finished by the timeline routine and again by the task run).
TEST_F(ButtonLevelTest, EndActionsMoveTheTaskNumberAndHandOver) {
    // The two number columns give the task number after one finish and after two. None and Control
    // advance on each finish, so a timeline task ends at 2. Repeat, CarControl and LevelUp leave
    // the number alone. AgainBtn stays at 1 both times, because handing over to the next button
    // stops the routine that would finish a second time.
    struct Case {
        const char* endTask;
        int afterOneFinish;
        int afterTimelineFinishes;
        bool nextButtonShown;
    };
    const Case cases[] = {
        {"None", 1, 2, false},       {"Control", 1, 2, false}, {"Repeat", 0, 0, false},
        {"CarControl", 0, 0, false}, {"LevelUp", 0, 0, false}, {"AgainBtn", 1, 1, true},
    };
    for (const char* kind : {"None", "TimeLine"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " task, end " + c.endTask);
            // The same fields are given to each combination, which leaves the kind and the end
            // action as the only differences. Three tasks are needed so that two finishes still
            // leave a task to point at.
            Buttons() = {TaskOf(kind, {{"endTask", c.endTask},
                                       {"targetObject", "/Level/Timeline"},
                                       {"nextPoint", "/Level/NextPoint"},
                                       {"afterTask", true},
                                       {"rotation", 90}}),
                         TaskOf("None", {{"showText", true}, {"text", "second"}}),
                         TaskOf("None", {{"showText", true}, {"text", "third"}})};
            log.Clear();
            Begin();
            ASSERT_TRUE(Tap());
            // Long enough for both finishes of a timeline task, which come 0.5 s and 1 s after the
            // tap.
            StepFor(2.0);
            const bool timeline = std::string(kind) == "TimeLine";
            EXPECT_EQ(Lb().taskNumber, timeline ? c.afterTimelineFinishes : c.afterOneFinish);
            EXPECT_EQ(PanelShown(), c.nextButtonShown);
            if (c.nextButtonShown) {
                EXPECT_EQ(Caption(), "second");
            }

            const std::string end = c.endTask;
            EXPECT_EQ(Gm().LevelCompleted(), end == "LevelUp");
            // A timeline task reaches its end action twice, yet the completion line must appear
            // once.
            EXPECT_EQ(CountLog("Call Time:"), end == "LevelUp" ? 1 : 0)
                << "the level is completed once";
            EXPECT_EQ(Active("/Level/NextPoint"), end == "Control");
            // Walking control comes back (one frame after the finish) only with end Control.
            EXPECT_EQ(Active("/UI/Joystick"), end == "Control");
            if (end == "Control") {
                EXPECT_TRUE(Obj("/Players/Wife").GetComponent<game::PlayerMove>()->Enabled());
                const glm::vec3 heading = Obj("/Players/Wife").GetTransform().EulerAngles();
                // The rotation of the task becomes her heading around the vertical axis, and the
                // check on x makes sure she is not tilted by it.
                EXPECT_NEAR(heading.y, 90.0f, 1e-3f);
                EXPECT_NEAR(heading.x, 0.0f, 1e-3f);
                auto* rpg = Obj("/MainCamera").GetComponent<game::RPGCamera>();
                EXPECT_TRUE(rpg->Enabled());
                EXPECT_TRUE(rpg->IsTransitioning()) << "the orbit camera glides behind her";
            }
            // Neither action advances the number nor shows a button by itself, so an explicit
            // OnButton has to bring back the first task.
            if (end == "Repeat" || end == "CarControl") {
                Lb().OnButton();
                EXPECT_TRUE(PanelShown());
                EXPECT_EQ(Lb().CurrentTask(), &Lb().buttons[0]) << "the same task again";
            }
        }
    }
}

TEST_F(ButtonLevelTest, AgainBtnShowsTheNextTaskAndStopsTheSequencersRoutines) {
    // The first task's items switch a lamp after 2 s and its end shows the next button 0.5 s
    // after the finish: the lamp is never switched, because showing the next button stops every
    // routine of the sequencer.
    const json slowItems = {{{"delayForLateItems", 2.0}, {"enableAfterDelay", {"/Level/Lamp"}}}};
    // The second task has the same end and the same slow items, which lets the test repeat the
    // check where no further task exists.
    Buttons() = {TaskOf("Simple", {{"endTask", "AgainBtn"}, {"items", slowItems}}),
                 TaskOf("None", {{"showText", true},
                                 {"text", "second"},
                                 {"endTask", "AgainBtn"},
                                 {"items", slowItems}})};
    Begin();
    ASSERT_TRUE(Tap());
    // The default waits are 0.5 s up to the finish and 0.5 s up to the next button, so both probes
    // change at 1.0 s. The task number moves when the button is shown, not at the finish.
    const auto flips = Record(1.2, {{"next shown", [&] { return PanelShown(); }},
                                    {"advanced", [&] { return Lb().taskNumber == 1; }}});
    ExpectFlips(flips, "next shown", {1.0});
    ExpectFlips(flips, "advanced", {1.0});
    EXPECT_EQ(Caption(), "second");
    EXPECT_EQ(ClickHandlers(), 1);
    // Brings the time since the tap to 3.7 s, well past the 2 s at which the lamp would have been
    // lit had its routine gone on.
    StepFor(2.5);
    EXPECT_FALSE(Active("/Level/Lamp"));

    // The last task: AgainBtn goes past the end, shows nothing and still stops the routines.
    ASSERT_TRUE(Tap());
    // Again longer than the 2 s of the lamp, so a routine that outlived the last task would show.
    StepFor(3.0);
    EXPECT_EQ(Lb().taskNumber, 2);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Active("/Level/Lamp"));
    Lb().OnButton();
    EXPECT_FALSE(PanelShown());
}

TEST_F(ButtonLevelTest, AgainBtnWithoutDelayTwoTimeShowsTheNextTaskAtTheFinish) {
    // Without delayTwoTime the task run itself never finishes a task, so only a timeline task
    // (which finishes itself) reaches AgainBtn; its routine then skips its first wait.
    Buttons() = {
        TaskOf("TimeLine",
               {{"endTask", "AgainBtn"}, {"delayTwoTime", false}, {"nextButtonDelay", 0.3}}),
        TaskOf("None")};
    Begin();
    ASSERT_TRUE(Tap());
    // One wait of 0.3 s is left of the usual two. A routine that still made its first wait would
    // advance at a later time and fail.
    const auto flips = Record(1.0, {{"advanced", [&] { return Lb().taskNumber == 1; }}});
    ExpectFlips(flips, "advanced", {0.3});
    EXPECT_TRUE(PanelShown());
}

TEST_F(ButtonLevelTest, WithoutDelayTwoTimeATaskIsNeverFinished) {
    // The end action is LevelUp so that an unwanted finish would be plain to see as a completed
    // level. The lamp has no delay and proves that the task did run, so the unchanged number is
    // not the result of a tap that did nothing.
    Buttons() = {
        TaskOf("Simple",
               {{"delayTwoTime", false},
                {"endTask", "LevelUp"},
                {"items", {{{"delayForLateItems", 0}, {"enableImmediately", {"/Level/Lamp"}}}}}}),
        TaskOf("None")};
    Begin();
    ASSERT_TRUE(Tap());
    StepFor(3.0);
    EXPECT_TRUE(Active("/Level/Lamp")) << "the task itself ran";
    EXPECT_EQ(Lb().taskNumber, 0);
    EXPECT_FALSE(Gm().LevelCompleted());
    EXPECT_FALSE(PanelShown());
}

TEST_F(ButtonLevelTest, TimelineTaskSwitchesTimelinesAndCameras) {
    Buttons() = {
        TaskOf("TimeLine",
               {{"targetObject", "/Level/Timeline"},
                {"PrevTimeLine", "/Level/PrevTimeline"},
                {"endPoint", "/Level/CamSpot"},
                {"items", {{{"delayForLateItems", 0}, {"enableImmediately", {"/Level/Lamp"}}}}}}),
        TaskOf("None"), TaskOf("None")};
    Begin();
    ASSERT_TRUE(Tap());
    auto* rpg = Obj("/MainCamera").GetComponent<game::RPGCamera>();
    auto* cut = Obj("/MainCamera").GetComponent<game::CutsceenCame>();
    // These checks follow the tap without a frame between them: timelines, items and cameras are
    // all switched inside the click handler. Both camera scripts must be off, or they would move
    // the camera away from the spot it was just given.
    EXPECT_FALSE(Active("/Level/PrevTimeline"));
    EXPECT_TRUE(Active("/Level/Timeline"));
    EXPECT_TRUE(Active("/Level/Lamp"));
    EXPECT_FALSE(rpg->Enabled());
    EXPECT_FALSE(cut->Enabled());
    const engine::Transform& spot = Obj("/Level/CamSpot").GetTransform();
    const engine::Transform& cam = Obj("/MainCamera").GetTransform();
    EXPECT_LT(glm::length(cam.Position() - spot.Position()), 1e-5f);
    // The absolute value is needed because opposite quaternions mean the same rotation.
    EXPECT_GT(std::abs(glm::dot(cam.Rotation(), spot.Rotation())), 1.0f - 1e-6f);
    // The timeline object became active during the tap, and its player is asked whether it plays
    // only after it has had a frame.
    Step();
    EXPECT_TRUE(Obj("/Level/Timeline").GetComponent<engine::TimelinePlayer>()->IsPlaying());

    // Recording begins one frame after the tap, so the changes come about 0.017 s early against
    // the expected 0.5 and 1.0, which the tolerance of a frame and a half covers.
    const auto flips = Record(1.5, {{"finished", [&] { return Lb().taskNumber >= 1; }},
                                    {"finished twice", [&] { return Lb().taskNumber >= 2; }}});
    ExpectFlips(flips, "finished", {0.5});
    ExpectFlips(flips, "finished twice", {1.0});
    EXPECT_FALSE(rpg->Enabled()) << "the cameras stay off until the level gives them back";
    EXPECT_FALSE(cut->Enabled());

    Lb().StopTimeline(Lb().buttons[0]);
    EXPECT_FALSE(Active("/Level/Timeline"));
}

TEST_F(ButtonLevelTest, MoveCameraSwitchesToTheScriptedCamera) {
    struct Case {
        const char* movement;
        bool noConfiguration;  // the player has no camera configuration
        bool switched;
        const char* target;  // the scripted camera's target afterwards
    };
    // Three outcomes are told apart: None changes nothing, FPS switches the camera but leaves its
    // target, and the others switch it and set a new target. Left and Right take theirs from the
    // player's configuration, so without that component the camera is not switched at all.
    const Case cases[] = {
        {"None", false, false, "/Level/OldSpot"},   {"CustomCam", false, true, "/Level/CamSpot"},
        {"FPS", false, true, "/Level/OldSpot"},     {"Left", false, true, "/Level/LeftSpot"},
        {"Right", false, true, "/Level/RightSpot"}, {"Left", true, false, "/Level/OldSpot"},
    };
    const json original = scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + (c.noConfiguration ? " without configuration" : ""));
        scene = original;
        // Component 0 of Wife is her camera configuration. The scene was restored just before, so
        // the removal lasts for this case only.
        if (c.noConfiguration) scene["objects"][3]["children"][0]["components"].erase(0);
        Buttons() = {TaskOf("None", {{"movement", c.movement}, {"endPoint", "/Level/CamSpot"}})};
        log.Clear();
        Begin();
        auto* rpg = Obj("/MainCamera").GetComponent<game::RPGCamera>();
        auto* cut = Obj("/MainCamera").GetComponent<game::CutsceenCame>();
        // Gives the scripted camera a known target before the tap. Without it, a target left alone
        // could not be told from one that was cleared.
        cut->endp = &Obj("/Level/OldSpot");
        ASSERT_TRUE(Tap());
        EXPECT_EQ(rpg->Enabled(), !c.switched);
        EXPECT_EQ(cut->Enabled(), c.switched);
        EXPECT_EQ(cut->endp.Get(), &Obj(c.target));
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "has no PlayersCameCangfigratons"),
                  c.noConfiguration);
    }
}

TEST_F(ButtonLevelTest, MissingCamerasAndTargetsAreSkipped) {
    // No orbit camera: MoveCamera does nothing, the timeline task and RotatePlayer skip it; no
    // target, next point or car: those steps are skipped and every task still finishes.
    MainCameraObject()["components"].erase(0);
    // The timeline task turns delayTwoTime off so that it finishes once: with two finishes the
    // number would advance by 2 and break the count in the loop. The sixth task is there so that
    // OnButton has something to show after the fifth.
    Buttons() = {TaskOf("None", {{"movement", "CustomCam"}, {"endPoint", "/Level/CamSpot"}}),
                 TaskOf("TimeLine", {{"delayTwoTime", false}}),
                 TaskOf("ObjectOnly", {{"endTask", "Control"}, {"afterTask", true}}),
                 TaskOf("SitInCar"),
                 TaskOf("LeaveCar"),
                 TaskOf("None")};
    Begin();
    auto* cut = Obj("/MainCamera").GetComponent<game::CutsceenCame>();
    // Each round taps, waits for the finish and then calls OnButton, because these end actions do
    // not show the next button themselves.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Tap());
        StepFor(2.0);
        EXPECT_EQ(Lb().taskNumber, i + 1);
        Lb().OnButton();
    }
    // The first task did name a camera spot, so an empty target shows that MoveCamera gave up
    // before touching the scripted camera.
    EXPECT_EQ(cut->endp.Get(), nullptr);
    EXPECT_FALSE(cut->Enabled());
    EXPECT_EQ(Gm().carleavobj.Get(), nullptr);
}

}  // namespace
}  // namespace tasks_test
