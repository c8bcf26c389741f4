// The dialogue box line by line: where each talk starts, the next and close buttons, the walking
// controls, the end effects of the closing line, the speaking animations and their timing, the
// speaker's name, portrait and mouth, the typed-out line, and the starts that find no line.
#include <set>

#include <glm/vec3.hpp>

#include "dialogue_fixture.hpp"
#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/cutscenes/talking_mouth.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

using nlohmann::json;

namespace dialogue_test {
namespace {

// Lets a test stop a couple of frames short of a deadline and then step just past it, so a check
// does not hang on the exact frame.
constexpr double kFrame = 1.0 / 60.0;

// Reads the label as it stands now, with a half-typed line included, where TypedText gives the
// finished one. The object and its Text component must be in the loaded scene, since neither
// lookup is checked.
std::string LineOnBox(engine::World& world) {
    return world.FindByPath("/UI/Dialog/Line")->GetComponent<engine::Text>()->GetText();
}

// DialogNumber is a zero-based index into the talk. The first talk starts at index 1, showing it
// moves the number on to 2, and showing index 2, the last of three lines, leaves it at 2.
TEST_F(DialogueTest, TheFirstTalkStartsAtItsSecondLineAndClosesOnItsLast) {
    SetTalks(0, {{Line("Never shown"), Line("Hello there"), Line("See you")}});
    Begin();
    std::set<std::string> seen;
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(CloseShown());
    EXPECT_FALSE(ControlsOn()) << "reading a line takes walking control away";
    EXPECT_EQ(TypedText(), "Hello there");
    EXPECT_EQ(Box().DialogNumber, 2) << "the next line is made ready";

    ASSERT_TRUE(Next());
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(CloseShown());
    EXPECT_EQ(TypedText(), "See you");
    EXPECT_EQ(Box().DialogNumber, 2) << "the last line stays current until the close";
    EXPECT_FALSE(Next()) << "there is no next line to go to";

    ASSERT_TRUE(Close());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(ControlsOn()) << "the line does not give walking control back";
    // One second later the level's next talk becomes current, at its first line.
    StepFor(1.0 - 2 * kFrame);
    // Two frames before the second is up the old talk is still current. The three frames that
    // follow end one frame past it, so the two checks bracket the delay.
    EXPECT_EQ(Box().TalkNumber, 0);
    StepFor(3 * kFrame);
    EXPECT_EQ(Box().TalkNumber, 1);
    EXPECT_EQ(Box().DialogNumber, 0);
}

// Only talk 0 skips its first line, so two lines there make one shown line, while the two lines of
// talk 1 are both shown. Each wait of 1.1 s after a close lets the next talk become current before
// LevelStatements is called.
TEST_F(DialogueTest, LaterTalksStartAtTheirFirstLine) {
    SetTalks(0, {{Line("-"), Line("First")},
                 {Line("Two a"), Line("Two b", {{"controls", true}})},
                 {Line("Only line")}});
    Begin();
    EXPECT_EQ(TypedText(), "First");
    EXPECT_TRUE(CloseShown()) << "a first talk of two lines shows only its second, the last";
    ASSERT_TRUE(Close());
    StepFor(1.1);

    // A talk of two lines: line 0 with the next button, then line 1 with the close button.
    Box().LevelStatements();
    EXPECT_EQ(TypedText(), "Two a");
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(CloseShown());
    ASSERT_TRUE(Next());
    EXPECT_EQ(TypedText(), "Two b");
    EXPECT_TRUE(CloseShown());
    ASSERT_TRUE(Close());
    StepFor(1.1);
    // The `controls` field of "Two b" switched these on. It is an ASSERT because the last check,
    // that a one-line talk leaves the controls alone, says something only if they were on before
    // it.
    ASSERT_TRUE(ControlsOn());

    // A talk whose only line is its last: the close button at once, the controls stay.
    Box().LevelStatements();
    EXPECT_EQ(TypedText(), "Only line");
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(CloseShown());
    EXPECT_TRUE(ControlsOn());
}

// After a close the old talk stays current for a second. A start made in that gap is held until
// the next talk takes over, and a close made in it does nothing.
TEST_F(DialogueTest, AStartWithinTheSecondAfterACloseWaitsForTheNextTalk) {
    SetTalks(0, {{Line("-"),
                  Line("Wave at me",
                       {{"othanim", true}, {"othplayer", "/Players/Dad"}, {"otherAnim", "Wave"}})},
                 {Line("Next talk"), Line("And on")}});
    Begin();
    ASSERT_TRUE(Close());
    EXPECT_TRUE(BoolOf("/Players/Dad", "Wave"));
    // Cleared by hand so that a second run of the line's effects would show as a bool that is true
    // again.
    Obj("/Players/Dad").GetComponent<engine::AnimationController>()->SetBool("Wave", false);

    // Half a second later a task point starts the conversation again, and the close is pressed
    // a second time: the old last line is not shown again and its effects do not run again.
    StepFor(0.5);
    Box().LevelStatements();
    Box().BoxOff();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(BoolOf("/Players/Dad", "Wave"));
    // The start comes as soon as the next talk is current.
    StepFor(0.45);
    // The waits add up to 0.5 + 0.45 = 0.95 s since the close, still short of the second. The next
    // 0.1 s makes it 1.05 s.
    EXPECT_FALSE(Shown());
    StepFor(0.1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Box().TalkNumber, 1) << "no talk is skipped";
    EXPECT_EQ(TypedText(), "Next talk");
    EXPECT_TRUE(NextShown());
}

TEST_F(DialogueTest, TheClosingLineCarriesOutItsEndEffects) {
    // `fields` go on top of the closing line, and `check` runs a few frames after that line is
    // closed.
    struct Case {
        const char* name;
        json fields;
        std::function<void()> check;
    };
    // The order has a use: "an object without the switch" follows the case that turns the same
    // gift on, so it also fails if a gift switched on earlier survives the next load.
    const Case cases[] = {
        {"nothing", json::object(), [&] { EXPECT_FALSE(ControlsOn()); }},
        {"controls", {{"controls", true}}, [&] { EXPECT_TRUE(ControlsOn()); }},
        {"controls and a turn",
         {{"controls", true}, {"Rotate", true}, {"rot_value", 90}},
         [&] {
             EXPECT_TRUE(ControlsOn());
             EXPECT_NEAR(Obj("/Players/Wife").GetTransform().EulerAngles().y, 90.0f, 0.01f);
             EXPECT_TRUE(Obj("/MainCamera").GetComponent<game::RPGCamera>()->Enabled());
         }},
        {"the next checkpoint",
         {{"AfterTalkCheckPoint", "/Level/CheckPoint"}},
         [&] { EXPECT_TRUE(Active("/Level/CheckPoint")); }},
        {"an object",
         {{"otherobject", true}, {"objecton", "/Level/Gift"}},
         [&] { EXPECT_TRUE(Active("/Level/Gift")); }},
        {"an object without the switch",
         {{"objecton", "/Level/Gift"}},
         [&] { EXPECT_FALSE(Active("/Level/Gift")); }},
        {"walkers",
         {{"AIP", {{{"Model", "/Players/Walker"}}}}},
         [&] {
             // The walker needs its animation bool and all three components together, so a check
             // on the bool alone would pass for one that only plays the walk on the spot.
             engine::SceneObject& walker = Obj("/Players/Walker");
             EXPECT_TRUE(BoolOf("/Players/Walker", "walk"));
             EXPECT_TRUE(walker.GetComponent<game::NavMeshTest>()->Enabled());
             EXPECT_TRUE(walker.GetComponent<engine::CharacterController>()->Enabled());
             EXPECT_TRUE(walker.GetComponent<engine::NavMeshAgent>()->Enabled());
         }},
        {"the win, with controls too",
         {{"AllowWin", true}, {"controls", true}},
         [&] {
             // Both fields are set on the one line to show which wins: the level completes and
             // `controls` has no lasting effect.
             EXPECT_TRUE(Gm().LevelCompleted());
             EXPECT_FALSE(ControlsOn()) << "the completion keeps the controls off";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The talk has three lines because index 0 is skipped and the case's fields must sit on
        // the last one, which Next brings up.
        SetTalks(0, {{Line("-"), Line("Listen"), Line("Off you go", c.fields)}});
        Begin();
        ASSERT_TRUE(Next());
        ASSERT_TRUE(Close());
        // A few frames leave room for effects that do not take hold within the close call itself.
        Step(5);
        EXPECT_FALSE(Shown());
        c.check();
    }
}

// On the first shown line the speaker's bool is true from 0 to 1 s. At 1 s the other character's
// bool goes on and the two object lists are switched, and at 1.8 s the next button appears.
TEST_F(DialogueTest, SpeakingAnimationsHoldTheirBoolsForTheirTime) {
    const json reaction = {{"playanim", true},
                           {"player", "/Players/Wife"},
                           {"chatanim", "Talk"},
                           {"othanim", true},
                           {"othplayer", "/Players/Dad"},
                           {"otherAnim", "Nod"},
                           {"EnableOjects", {"/Level/Lamp"}},
                           {"DisableOjects", {"/Level/Vase"}}};
    // A different bool for the last line keeps its flip apart from "Nod", which may still be set
    // from the line before.
    json last = reaction;
    last["otherAnim"] = "Wave";
    last.erase("EnableOjects");
    last.erase("DisableOjects");
    // Level 3 wakes the sleeping Dad before he reacts; the other levels leave him asleep.
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        SetTalks(level, {{Line("-"), Line("Look!", reaction), Line("Bye", last)}});
        // Load and not Begin, because StartOk has to run inside the recording for time 0 to be the
        // start of the talk.
        Load(level);
        const std::vector<Probe> probes = {
            {"talk", [&] { return BoolOf("/Players/Wife", "Talk"); }},
            {"nod", [&] { return BoolOf("/Players/Dad", "Nod"); }},
            {"wave", [&] { return BoolOf("/Players/Dad", "Wave"); }},
            {"sleep", [&] { return BoolOf("/Players/Dad", "sleep"); }},
            {"lamp", [&] { return Active("/Level/Lamp"); }},
            {"vase", [&] { return Active("/Level/Vase"); }},
            {"box", [&] { return Shown(); }},
            {"next", [&] { return NextShown(); }},
        };
        const auto first = Record(2.0, probes, [&] {
            // Dad must be asleep before the talk starts. This change is part of the action, so it
            // is recorded as a flip at 0 on every level.
            Obj("/Players/Dad").GetComponent<engine::AnimationController>()->SetBool("sleep", true);
            Gm().StartOk();
        });
        ExpectFlips(first, "talk", {0, 1.0});
        ExpectFlips(first, "nod", {1.0});
        // On level 3 the bool goes on at 0 and off at 1 s, when he reacts. On level 0 it stays on,
        // which leaves the single flip.
        ExpectFlips(first, "sleep",
                    level == 3 ? std::vector<double>{0, 1.0} : std::vector<double>{0});
        ExpectFlips(first, "lamp", {1.0});
        ExpectFlips(first, "vase", {1.0});
        ExpectFlips(first, "box", {0});
        ExpectFlips(first, "next", {1.8});
        // The last line: the speaker's bool for 1 s, then the other character's.
        const auto second = Record(1.5, probes, [&] { ASSERT_TRUE(Next()); });
        ExpectFlips(second, "talk", {0, 1.0});
        ExpectFlips(second, "wave", {1.0});
        ExpectFlips(second, "next", {0});
        EXPECT_TRUE(CloseShown());
    }
}

// `player` picks whose mouth moves and supplies the name when `speaker` is absent. A line with
// neither empties the name and stops the mouths, while a missing portrait changes nothing.
TEST_F(DialogueTest, TheBoxShowsTheSpeakerAndMovesItsMouth) {
    SetTalks(0, {{Line("-"), Line("I am Wife", {{"player", "/Players/Wife"}, {"img", {"FaceA"}}}),
                  Line("And I am Dad", {{"player", "/Players/Dad"}, {"speaker", "Dad Bob"}}),
                  Line("Nobody speaks")}});
    Begin();
    auto photo = [&] { return Obj("/UI/Dialog/Photo").GetComponent<engine::Image>()->GetSprite(); };
    auto mouth = [&](const std::string& who) {
        return Obj("/Players/" + who + "/Mouth").GetTransform().LocalScale();
    };
    EXPECT_EQ(NameText(), "Wife") << "without a speaker's name, the character's";
    EXPECT_EQ(photo().Name(), "FaceA");
    EXPECT_TRUE(Talking("/Players/Wife"));
    EXPECT_FALSE(Talking("/Players/Dad"));
    // The mouth opens and closes while the line shows (also once it is typed out).
    std::set<float> heights;
    // The set collects exact heights, so two entries mean the mouth jumps between two poses. A
    // gradual movement would add more.
    for (int i = 0; i < 60; ++i) {
        Step();
        heights.insert(mouth("Wife").y);
    }
    EXPECT_EQ(heights.size(), 2u) << "open and closed";

    ASSERT_TRUE(Next());
    EXPECT_EQ(NameText(), "Dad Bob");
    EXPECT_EQ(photo().Name(), "FaceA") << "a line without a portrait keeps the last one";
    EXPECT_FALSE(Talking("/Players/Wife"));
    EXPECT_EQ(mouth("Wife"), glm::vec3(1.0f)) << "a mouth that stops talking closes";
    EXPECT_TRUE(Talking("/Players/Dad"));

    ASSERT_TRUE(Next());
    EXPECT_EQ(NameText(), "");
    EXPECT_FALSE(Talking("/Players/Dad"));
    ASSERT_TRUE(Close());
    EXPECT_FALSE(Talking("/Players/Wife"));
    EXPECT_FALSE(Talking("/Players/Dad"));
}

TEST_F(DialogueTest, ALineIsTypedOutAsPlainText) {
    const std::string line = "<b>Hi</b> & caf\xC3\xA9!";  // 17 characters, 18 bytes
    SetTalks(0, {{Line("-"), Line(line), Line("At once")}});
    // This edits the scene's JSON, so it has to come before Begin loads it. Further down the field
    // is set on the live component instead.
    ChatBoxFields()["typeSeconds"] = 0.05;
    Begin();
    // Each step shows the beginning of the line, in whole characters, one more every 0.05 s.
    std::set<std::string> steps;
    const double start = world.GetTime().time;
    // The limit of 5 s ends the loop if the line never finishes, and the upper bound on `took`
    // then fails.
    while (!Box().Typed() && world.GetTime().time - start < 5.0) {
        steps.insert(LineOnBox(world));
        Step();
    }
    const double took = world.GetTime().time - start;
    // The first character is there at once and the other 16 take 0.05 s each, so 0.8 s is the
    // least. The 0.3 s on top covers each of the 16 arriving up to a frame late, 16/60 = 0.27 s.
    EXPECT_GE(took, 16 * 0.05 - 1e-6);
    EXPECT_LT(took, 16 * 0.05 + 0.3);
    EXPECT_EQ(LineOnBox(world), line) << "nothing in the line is read as markup";
    // Lengths 1 to 16 are collected. The 17th character makes Typed() true and ends the loop
    // before it is added.
    EXPECT_EQ(steps.size(), 16u);
    for (const std::string& s : steps) {
        EXPECT_EQ(line.compare(0, s.size(), s), 0) << s;
        // 0xC3 is the first of the two bytes of the accented letter, so a step ending on it would
        // hold half a character.
        EXPECT_NE(s.back(), '\xC3') << "a character is never cut in half";
    }
    // With no typing time the line is there at once.
    Box().typeSeconds = 0.0f;
    ASSERT_TRUE(Next());
    EXPECT_EQ(LineOnBox(world), "At once");
    EXPECT_TRUE(Box().Typed());
}

TEST_F(DialogueTest, AStartThatFindsNoLineGivesWalkingControlBack) {
    struct Case {
        const char* name;
        json talks;
        const char* warning;
    };
    const Case cases[] = {
        {"a first talk of a single line",
         {{Line("Hello")}},
         "mode 0 level 0 talk 0 has no line 1 (the first talk of a level starts at its second "
         "line)"},
        {"no talk for the level", json::array(), "mode 0 level 0 has no talk 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTalks(0, c.talks);
        // Loaded without walking control, so controls that are on afterwards can only have come
        // from the failed start.
        Begin(0, false);
        Step(2);
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(ControlsOn());
        // The warning is logged once per failed start. The cases have different texts, so lines
        // left in the log by one do not count for another.
        EXPECT_EQ(CountLog(c.warning), 1);
    }
    // A level the dialogues do not reach at all.
    ChatBoxFields()["ModeDialogue"] = json::array();
    Begin(0, false);
    Step(2);
    EXPECT_TRUE(ControlsOn());
    EXPECT_EQ(CountLog("ModeDialogue has no mode 0; walking control comes back instead."), 1);
}

}  // namespace
}  // namespace dialogue_test
