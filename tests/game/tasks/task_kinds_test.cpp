// The task kinds and sub-tasks of a button task, the switching of a task's objects, the other
// characters' walks and the car tasks.
#include "button_level_fixture.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

constexpr double f = 1.0 / 60.0;  // one frame

// One item set with its wait set to 0, so it adds nothing to the expected times. Leaving
// delayForLateItems out would add the default 0.5 s.
const json kLampOn = {{{"delayForLateItems", 0}, {"enableImmediately", {"/Level/Lamp"}}}};

// What one probe is expected to do. An entry of flips is a change of its value, in seconds from
// the tap, with no direction given: {f, f + 0.4} is a bool set and then cleared only because it
// starts cleared. An empty list means the value must not change.
struct Expect {
    const char* probe;
    std::vector<double> flips;
};

// Compares one task against a fixed set of probes, so a change in an object the test did not
// mention fails just as a missing change does.
class TaskKindsTest : public ButtonLevelTest {
  protected:
    // The apple is sought by name because dropping it gives it a new parent, and with that a new
    // path. "finished" holds only while taskNumber is exactly 1, so it times the first task of a
    // list and no later one.
    std::vector<Probe> Probes() {
        return {{"Anim1", [&] { return PlayerBool("Anim1"); }},
                {"Anim2", [&] { return PlayerBool("Anim2"); }},
                {"Repeat", [&] { return PlayerBool("Repeat"); }},
                {"Wave", [&] { return BoolOf("/Level/Dad", "Wave"); }},
                {"Lamp", [&] { return Active("/Level/Lamp"); }},
                {"in bowl",
                 [&] { return world.FindByName("Apple", true)->Parent() == &Obj("/Level/Bowl"); }},
                {"HUD", [&] { return Active("/UI/Hud"); }},
                {"fade", [&] { return Active("/UI/Fade"); }},
                {"finished", [&] { return Lb().taskNumber == 1; }}};
    }
    // Taps the task and checks every probe: those not named in `want` must not change.
    void Run(double seconds, const std::vector<Expect>& want) {
        // The tap is passed in as the action to record, so that a change made by the tap itself
        // counts as time 0.
        const auto flips = Record(seconds, Probes(), [&] { EXPECT_TRUE(Tap()); });
        // Goes through the recorded probes rather than `want`, which is how unnamed probes get
        // compared with an empty list. A name in `want` must therefore match a probe name exactly,
        // as it is not compared otherwise.
        for (const Flips& got : flips) {
            std::vector<double> expected;
            for (const Expect& e : want)
                if (got.name == e.probe) expected = e.flips;
            ExpectFlips(flips, got.name, expected);
        }
    }
};

TEST_F(TaskKindsTest, EachSubTaskRunsItsSteps) {
    // Sub-tasks after a task of kind None; without delayTwoTime the task is not finished, so
    // only the sub-task switches the lamp.
    const json common = {
        {"delayTwoTime", false},
        {"items", kLampOn},
        {"pickDrop",
         {{"duration", 0.5},
          {"repeatAnimName", "Repeat"},
          {"LatepickItem", "/Level/Basket/Apple"},
          {"LatedropItem", "/Level/Bowl"}}},
        {"subData",
         {{"playerAnim", "Anim1"},
          {"playerAnim2", "Anim2"},
          {"anim2Time", 0.3},
          {"otherModel", {{"model", "/Level/Dad"}, {"animName", "Wave"}, {"state", true}}}}}};
    struct Case {
        const char* subTask;
        std::vector<Expect> want;
    };
    // Where steps follow each other the times add up. PickAndOtherAnim holds Repeat for the
    // duration, f to f + 0.5, and only then plays Wave for 0.4 s, to f + 0.9. WashDelayDrop is
    // DelayDrop with the rest moved behind the 0.3 s of Anim2: the apple lands at f + 0.3 + 0.5 =
    // f + 0.8, not f + 0.5.
    const Case cases[] = {
        {"None", {}},
        {"PickAgain", {{"Repeat", {f}}}},  // the bool stays set
        {"OtherAnim", {{"Wave", {f, f + 0.4}}}},
        {"PickAndOtherAnim", {{"Repeat", {f, f + 0.5}}, {"Wave", {f + 0.5, f + 0.9}}}},
        {"Anim", {{"Anim2", {f, f + 0.3}}}},
        {"AnimAgain",
         {{"Anim1", {f, f + 0.3}}, {"Anim2", {f + 0.3, f + 0.6}}, {"Lamp", {f + 0.6}}}},
        {"DelayDrop",
         {{"Anim2", {f, f + 0.3}},
          {"Lamp", {f}},
          {"Repeat", {f, f + 0.6}},
          {"in bowl", {f + 0.5}}}},
        {"WashDelayDrop",
         {{"Anim2", {f, f + 0.3}},
          {"Lamp", {f + 0.3}},
          {"Repeat", {f + 0.3, f + 0.9}},
          {"in bowl", {f + 0.8}}}},
        {"OtherPlayer", {{"Lamp", {f}}}},
        {"AIModel", {}},  // nobody to walk; see ModelWalk below
    };
    // The rows depend on Begin() giving a fresh state: PickAgain leaves Repeat set, and a later
    // row expects its first change at f to be Repeat going on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subTask);
        json task = TaskOf("None", common);
        task["subTask"] = c.subTask;
        Buttons() = {task};
        Begin();
        Run(1.5, c.want);
    }
}

// Leaves out names or animators a sub-task needs and checks that the part concerned is skipped
// without its wait, while the parts that still have their data run.
TEST_F(TaskKindsTest, SubTasksWithoutTheirNamesOrAnimatorsEndAtOnce) {
    struct Case {
        const char* subTask;
        json subData;
        json pickDrop;
        std::vector<Expect> want;
    };
    // AnimAgain shows the missing waits best: with no animation names the lamp comes on at f,
    // where the full data gave f + 0.6. DelayDrop and WashDelayDrop get playerAnim but no
    // playerAnim2, and then do nothing, not even switch the lamp that their items name.
    const Case cases[] = {
        {"PickAgain", json::object(), json::object(), {}},
        {"OtherAnim",
         {{"otherModel", {{"model", "/Level/Lamp"}, {"animName", "Wave"}}}},
         json::object(),
         {}},  // a model without an animation controller
        {"PickAndOtherAnim",
         {{"otherModel", {{"model", "/Level/Dad"}, {"animName", "Wave"}, {"state", true}}}},
         json::object(),
         {{"Wave", {f, f + 0.4}}}},  // no repeatAnimName: only the other model
        {"Anim", json::object(), {{"repeatAnimName", "Repeat"}}, {}},
        {"AnimAgain", json::object(), json::object(), {{"Lamp", {f}}}},
        {"DelayDrop", {{"playerAnim", "Anim1"}}, json::object(), {}},
        {"WashDelayDrop", {{"playerAnim", "Anim1"}}, json::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subTask);
        Buttons() = {TaskOf("None", {{"subTask", c.subTask},
                                     {"subData", c.subData},
                                     {"pickDrop", c.pickDrop},
                                     {"items", kLampOn},
                                     {"delayTwoTime", false}})};
        Begin();
        Run(1.0, c.want);
    }
}

TEST_F(TaskKindsTest, EachTaskKindRunsItsRoutineBeforeTheFinish) {
    // End None, nextButtonDelay 0.5, no sub-task: "finished" shows how long the kind's routine
    // ran.
    struct Case {
        const char* task;
        json fields;
        std::vector<Expect> want;
    };
    const json animations = {{"playerAnim", "Anim1"}, {"playerAnim2", "Anim2"}, {"anim2Time", 0}};
    // Take 0.5 s off "finished" to get the length of the routine. Pick waits its startDelay, 0.2 +
    // 0.5 = 0.7; Fade and the car tasks take 1.0, giving 1.5; Delay takes 0.4 plus a frame, giving
    // 0.9 + f. The car tasks hide the HUD only for their routine and switch the items at its end,
    // whereas Fade switches them at the tap.
    const Case cases[] = {
        {"Pick",
         {{"pickDrop",
           {{"pickItem", "/Level/Shelf/Cup"}, {"dropItem", "/Level/Table"}, {"startDelay", 0.2}}}},
         {{"finished", {0.7}}}},
        {"Simple", {{"items", kLampOn}}, {{"Lamp", {0}}, {"finished", {0.5}}}},
        {"Fade",
         {{"items", kLampOn}},
         {{"fade", {0}}, {"HUD", {0}}, {"Lamp", {0}}, {"finished", {1.5}}}},
        // anim2Time 0: playerAnim is held 0.4 s, playerAnim2 one frame.
        {"Delay",
         {{"subData", animations}},
         {{"Anim1", {0, 0.4}}, {"Anim2", {0.4, 0.4 + f}}, {"finished", {0.9 + f}}}},
        {"Cutscene",
         {{"subData", animations}},
         {{"Anim1", {0, 0.4}}, {"Anim2", {0.4, 0.4 + f}}, {"finished", {0.9 + f}}}},
        {"ObjectOnly", {{"targetObject", "/Level/Lamp"}}, {{"Lamp", {0}}, {"finished", {0.5}}}},
        {"SitInCar",
         {{"targetObject", "/Level/Car"}, {"items", kLampOn}},
         {{"fade", {0}}, {"HUD", {0, 1.0}}, {"Lamp", {1.0}}, {"finished", {1.5}}}},
        {"LeaveCar",
         {{"targetObject", "/Level/Car"}, {"items", kLampOn}},
         {{"fade", {0}}, {"HUD", {0, 1.0}}, {"Lamp", {1.0}}, {"finished", {1.5}}}},
        {"TimeLine",
         {{"delayTwoTime", false}, {"items", kLampOn}},
         {{"Lamp", {0}}, {"finished", {0.5}}}},
        {"None", json::object(), {{"finished", {0.5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        // The None task behind the tested one gives taskNumber a next task to move on to, which is
        // what "finished" watches.
        Buttons() = {TaskOf(c.task, c.fields), TaskOf("None")};
        Begin();
        // Runs past the latest expected change, at 1.5 s, so that an extra one shortly after the
        // finish is caught too.
        Run(1.7, c.want);
    }
}

TEST_F(TaskKindsTest, ItemSetsRunInTurnSoTheirDelaysAddUp) {
    // The null entries stand before and after a real lamp, so the test also shows that an empty
    // slot does not stop the rest of its list. The waits sum to 0.5 for LampC and 0.5 + 0.5 = 1.0
    // for LampD; the last two sets add none.
    Buttons() = {TaskOf("Simple",
                        {{"delayTwoTime", false},
                         {"items",
                          {{{"enableImmediately", {nullptr, "/Level/Lamp"}},
                            {"disableImmediately", {"/Level/LampB"}},
                            {"delayForLateItems", 0.5},
                            {"enableAfterDelay", {"/Level/LampC", nullptr}}},
                           {{"disableAfterDelay", {"/Level/LampD"}}},  // the default delay, 0.5 s
                           {{"delayForLateItems", 0}, {"enableAfterDelay", {"/Level/LampE"}}},
                           {{"delayForLateItems", -1}, {"enableAfterDelay", {"/Level/LampF"}}}}}})};
    Begin();
    std::vector<Probe> probes;
    // The order is relied on below, where flips[3], flips[4] and flips[5] are LampD, LampE and
    // LampF.
    for (const char* lamp : {"Lamp", "LampB", "LampC", "LampD", "LampE", "LampF"})
        probes.push_back({lamp, [this, lamp] { return Active(std::string("/Level/") + lamp); }});
    const auto flips = Record(2.0, probes, [&] { EXPECT_TRUE(Tap()); });
    ExpectFlips(flips, "Lamp", {0});
    ExpectFlips(flips, "LampB", {0});
    ExpectFlips(flips, "LampC", {0.5});
    ExpectFlips(flips, "LampD", {1.0});
    // No wait for a delay of 0 or less: the same frame as the set before.
    EXPECT_EQ(flips[4].times, flips[3].times);
    // Compares the recorded times exactly, since a tolerance could hide a wait of one frame. Two
    // empty lists would be equal as well; the check that LampD changed at 1.0 rules that out.
    EXPECT_EQ(flips[5].times, flips[3].times);
}

TEST_F(TaskKindsTest, ModelWalkSendsTheWalkersOffAndAnimatesTheOthers) {
    // One entry for each way through the walk: a full walker, one with noWalk, one without a model
    // and one without a destination. The null model sits in the middle, so the entry after it
    // shows that the list goes on.
    const json models = {
        {{"model", "/Level/Walker"},
         {"destination", "/Level/Goal"},
         {"useAnim", true},
         {"animName", "Walk"}},
        {{"model", "/Level/Sitter"},
         {"destination", "/Level/Goal"},
         {"useAnim", true},
         {"noWalk", true},
         {"animName", "Wave"}},
        {{"model", nullptr}, {"destination", "/Level/Goal"}},
        {{"model", "/Level/Dad"}, {"destination", nullptr}, {"animName", "Walk"}},
    };
    struct Case {
        const char* task;
        const char* subTask;
        double finished;  // ModelWalk's 0.3 s, then nextButtonDelay 0.5
    };
    // The same models are run through the Delay kind and through the AIModel sub-task. The results
    // must agree except for the time, as the sub-task starts a frame later: f + 0.3 + 0.5.
    for (const Case& c : {Case{"Delay", "None", 0.8}, Case{"None", "AIModel", f + 0.8}}) {
        SCOPED_TRACE(c.task);
        Buttons() = {TaskOf(c.task, {{"subTask", c.subTask}, {"subData", {{"aiModels", models}}}}),
                     TaskOf("None")};
        Begin();
        const auto flips = Record(1.2, {{"finished", [&] { return Lb().taskNumber == 1; }}},
                                  [&] { EXPECT_TRUE(Tap()); });
        ExpectFlips(flips, "finished", {c.finished});

        engine::SceneObject& walker = Obj("/Level/Walker");
        EXPECT_EQ(walker.Tag(), "OtherPlayers");
        EXPECT_TRUE(walker.GetComponent<engine::CharacterController>()->Enabled());
        EXPECT_TRUE(walker.GetComponent<game::NavMeshTest>()->Enabled());
        // Compares addresses, so the destination has to be this scene's Goal object itself and not
        // merely something at the same position.
        EXPECT_EQ(walker.GetComponent<game::NavMeshTest>()->Destination.Get(), &Obj("/Level/Goal"));
        EXPECT_TRUE(BoolOf("/Level/Walker", "Walk"));

        engine::SceneObject& sitter = Obj("/Level/Sitter");
        EXPECT_TRUE(BoolOf("/Level/Sitter", "Wave")) << "noWalk still plays the animation";
        EXPECT_EQ(sitter.Tag(), "Untagged");
        EXPECT_FALSE(sitter.GetComponent<game::NavMeshTest>()->Enabled());
        EXPECT_EQ(sitter.GetComponent<game::NavMeshTest>()->Destination.Get(), nullptr);

        EXPECT_EQ(Obj("/Level/Dad").Tag(), "Untagged") << "no destination: no walk";
        EXPECT_FALSE(BoolOf("/Level/Dad", "Walk")) << "useAnim off";
    }
}

TEST_F(TaskKindsTest, TheCarTasksFadeAndHandTheCarToTheDrivingControls) {
    // Two taps are needed, so the car tasks come in the order of use, and the closing None lets
    // taskNumber reach 2 after the second.
    Buttons() = {TaskOf("SitInCar", {{"targetObject", "/Level/Car"}}),
                 TaskOf("LeaveCar", {{"targetObject", "/Level/Car"}}), TaskOf("None")};
    Begin();
    // Asks for both cameras, so a handover that switched only one of them does not count as
    // driving.
    const auto driving = [&] { return Active("/DrivingCamera") && !Active("/MainCamera"); };
    const auto sit =
        Record(1.6,
               {{"car task", [&] { return Gm().carleavobj.Get() == &Obj("/Level/Car"); }},
                {"HUD", [&] { return Active("/UI/Hud"); }},
                {"fade", [&] { return Active("/UI/Fade"); }},
                {"driving", driving},
                {"finished", [&] { return Lb().taskNumber == 1; }}},
               [&] { EXPECT_TRUE(Tap()); });
    ExpectFlips(sit, "fade", {0});
    ExpectFlips(sit, "HUD", {0, 1.0});
    ExpectFlips(sit, "car task", {1.0});
    ExpectFlips(sit, "driving", {1.0 + f});  // CarControls hands over one frame later
    ExpectFlips(sit, "finished", {1.5});
    // The Player tag belongs to the car only between the two tasks: SitInCar puts it on, and the
    // last check expects LeaveCar to have taken it off.
    EXPECT_EQ(Obj("/Level/Car").Tag(), "Player");
    // The car of this scene has no seat switch: its call is skipped and named.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "/Level/Car has no carControlsonoff with cartask()"));

    Lb().OnButton();
    // A new recording, so these times count from the second tap and not from the first.
    const auto leave =
        Record(1.6, {{"driving", driving}, {"finished", [&] { return Lb().taskNumber == 2; }}},
               [&] { EXPECT_TRUE(Tap()); });
    ExpectFlips(leave, "driving", {1.0});  // CarControlsOff hands back at once
    ExpectFlips(leave, "finished", {1.5});
    EXPECT_EQ(Obj("/Level/Car").Tag(), "Untagged");
}

}  // namespace
}  // namespace tasks_test
