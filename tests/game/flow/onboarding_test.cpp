// Onboarding: the first-run panel and the joystick hint, which ends on the first forward push and
// never comes back; the tutorial cards; the menu arrows.
#include "flow_fixture.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/tutorial.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/pref_store.hpp"

using nlohmann::json;

namespace flow_test {
namespace {

class OnboardingTest : public FlowTest {
  protected:
    // Starts the level and gives the instruction box 1.3 seconds to come up before pressing its
    // button. The ASSERT leaves only this helper when it fails; the calling test runs on.
    void Play() {
        StartLevel(0, 0);
        StepFor(1.3);
        ASSERT_TRUE(Press("/UI/Instruction/Ok"));  // a walking level activates the onboarding
    }
    // True only when the move component is enabled and the joystick is on screen, so a hand-over
    // that does just one of the two does not count as walking.
    bool Walking() {
        return Obj("/Players/Wife").GetComponent<game::PlayerMove>()->Enabled() &&
               Active("/UI/Joystick");
    }
};

TEST_F(OnboardingTest, TheFirstRunHintEndsOnTheFirstForwardPushAndNeverComesBack) {
    Play();
    Step();
    EXPECT_TRUE(Active("/OnBoarding/Panel"));
    EXPECT_FALSE(Walking()) << "the controls wait behind the first-run panel";

    Gm().HideTrackPadOnBoarding();  // the panel's button
    EXPECT_FALSE(Active("/OnBoarding/Panel"));
    Step();
    EXPECT_TRUE(Walking());
    EXPECT_TRUE(Active("/OnBoarding/JoystickHint"));
    EXPECT_FALSE(Active("/UI/Sprint"));

    // 0.05 must leave the hint up and 0.5 must end it, so the threshold lies between them and a
    // slight drift of the stick does not use up the hint.
    world.GetInput().SetAxis("Vertical", 0.05f);  // too small a push
    Step(2);
    EXPECT_TRUE(Active("/OnBoarding/JoystickHint"));
    world.GetInput().SetAxis("Vertical", 0.5f);
    Step();
    // This stored flag is what later levels go by; it is written on the same frame in which the
    // hint gives way to the sprint button.
    EXPECT_EQ(world.Prefs().GetInt("OnGameStart"), 1);
    EXPECT_FALSE(Active("/OnBoarding/JoystickHint"));
    EXPECT_TRUE(Active("/UI/Sprint"));
    // The push is released so that the hand-over below starts with the stick at rest.
    world.GetInput().SetAxis("Vertical", 0.0f);

    // Later hand-overs in the level bring the sprint button, not the hint.
    Gm().CharacterControlsOff();
    Gm().CharacterControls();
    Step();
    EXPECT_FALSE(Active("/OnBoarding/JoystickHint"));
    EXPECT_FALSE(Active("/OnBoarding"));
    EXPECT_TRUE(Active("/UI/Sprint"));

    // And the next level never shows the panel: the controls come at once.
    Play();
    // The flag stored by the push above outlives the restart. The panel is checked after one frame
    // and the controls after a second, as the hand-over takes a frame of its own.
    Step();
    EXPECT_FALSE(Active("/OnBoarding/Panel"));
    EXPECT_FALSE(Active("/OnBoarding"));
    Step();
    EXPECT_TRUE(Walking());
    EXPECT_TRUE(Active("/UI/Sprint"));
    EXPECT_FALSE(Active("/OnBoarding/JoystickHint"));
}

TEST_F(OnboardingTest, TheFirstSprintRetiresTheSprintHint) {
    // With the flag already set, the level skips the panel and the joystick hint and goes straight
    // to the sprint button.
    world.Prefs().SetInt("OnGameStart", 1);
    // The box is 1 high and centred at -0.5, so its top lies at height 0, reaching 25 units from
    // the centre each way. It must be in the scene description before Play() builds the level.
    scene["objects"].push_back(
        {{"name", "Floor"},
         {"transform", {{"position", {0, -0.5, 0}}}},
         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {50, 1, 50}}}}}}}});
    Play();
    Step(5);
    ASSERT_TRUE(Active("/UI/Sprint"));
    world.GetInput().ClearBindings();
    // A sprint here is a forward push together with the button, both held for the same frame. That
    // one frame must set the controller's flag and swap Hint1 for Hint0.
    world.GetInput().SetAxis("Vertical", 1.0f);
    world.GetInput().SetButton("Sprint", true);
    Step();
    EXPECT_TRUE(Obj("/Players/Wife").GetComponent<game::PlayerInputControllerC>()->sprint);
    EXPECT_FALSE(Active("/UI/Hint1"));
    EXPECT_TRUE(Active("/UI/Hint0"));
}

class TutorialTest : public FlowTest {
  protected:
    // A tutorial of `cards` cards opening level M0L0 (whose own opening is a cutscene, so the
    // instruction box waits for the tutorial).
    void Build(int cards, int places) {
        // The value is matched as text, so it has to keep this spelling.
        LevelManagerFields(0, 0)["LevelBegin"] = "cutsceen";
        // Both buttons start inactive, so finding one active later shows that the tutorial
        // switched it on.
        json children = {{{"name", "Ok"}, {"active", false}},
                         {{"name", "Skip"}, {"active", false}}};
        // The three lists go together by index: card i uses OK place i and skip place i. Cards and
        // places are counted separately so that a test can make the lists disagree.
        json onObjects = json::array(), btnPos = json::array(), skippos = json::array();
        for (int i = 0; i < cards; ++i) {
            const std::string n = std::to_string(i);
            // Each card needs a controller of its own, because Shown() reads the animator's bool
            // and not whether the object is active.
            children.push_back(
                {{"name", "Card" + n},
                 {"active", false},
                 {"components",
                  {{{"type", "AnimationController"}, {"fields", {{"controller", "Poses"}}}}}}});
            onObjects.push_back("/Tutorial/Card" + n);
        }
        for (int i = 0; i < places; ++i) {
            const std::string n = std::to_string(i);
            // The x values tell the places apart: OK place i is at 100 + i and skip place i at 200
            // + i, so a button found at 201 was moved to the second card's skip place.
            children.push_back(
                {{"name", "OkAt" + n}, {"transform", {{"position", {100 + i, 0, 0}}}}});
            children.push_back(
                {{"name", "SkipAt" + n}, {"transform", {{"position", {200 + i, 0, 0}}}}});
            btnPos.push_back("/Tutorial/OkAt" + n);
            skippos.push_back("/Tutorial/SkipAt" + n);
        }
        // Build() only edits the scene description, so it must run before StartLevel(). The
        // tutorial goes in last, which lets a test reach it again through back().
        scene["objects"].push_back({{"name", "Tutorial"},
                                    {"components",
                                     {{{"type", "Tutorial"},
                                       {"fields",
                                        {{"OkButton", "/Tutorial/Ok"},
                                         {"skipBtn", "/Tutorial/Skip"},
                                         {"OnObjects", onObjects},
                                         {"btnPos", btnPos},
                                         {"skippos", skippos}}}}}},
                                    {"children", children}});
    }
    game::Tutorial& Tut() { return *Obj("/Tutorial").GetComponent<game::Tutorial>(); }
    bool Shown(int card) {
        return game::GetAnimatorBool(Obj("/Tutorial/Card" + std::to_string(card)), "show");
    }
    float X(const std::string& path) { return Obj(path).GetTransform().Position().x; }
};

TEST_F(TutorialTest, CardsFollowEachOtherAndTheLastStaysUpUntilTheInstructionBox) {
    Build(2, 2);
    StartLevel(0, 0);
    EXPECT_TRUE(Active("/Tutorial/Card0"));
    EXPECT_TRUE(Active("/Tutorial/Skip"));
    EXPECT_FLOAT_EQ(X("/Tutorial/Skip"), 200.0f);
    // The card is active from the start, but its bool turns true only at about 1.5 seconds: false
    // at 1.45, true at 1.55. The OK button follows at about 3.6, being absent at 3.55 and there at
    // 3.7.
    StepFor(1.45);
    EXPECT_FALSE(Shown(0));
    StepFor(0.1);
    EXPECT_TRUE(Shown(0));
    StepFor(2.0);
    EXPECT_FALSE(Active("/Tutorial/Ok"));
    StepFor(0.15);
    EXPECT_TRUE(Active("/Tutorial/Ok"));
    EXPECT_FLOAT_EQ(X("/Tutorial/Ok"), 100.0f);

    Tut().chaloOk();
    // The second tap must change nothing; if it counted, the counter below would read 2 and the
    // second card would be passed over.
    Tut().chaloOk();  // a double tap
    EXPECT_FALSE(Active("/Tutorial/Ok"));
    EXPECT_FALSE(Active("/Tutorial/Skip"));
    EXPECT_FALSE(Shown(0));
    StepFor(1.05);
    EXPECT_EQ(Tut().Counter(), 1);
    EXPECT_TRUE(Active("/Tutorial/Card1"));
    EXPECT_FLOAT_EQ(X("/Tutorial/Skip"), 201.0f);
    StepFor(3.7);
    ASSERT_TRUE(Active("/Tutorial/Ok"));

    Tut().chaloOk();  // the last card
    // The last card differs from the others: its bool is not cleared on OK, and about a second
    // later the box replaces the whole tutorial. The bool still reads true after that, since the
    // card vanishes with its parent and not by its own animation.
    StepFor(0.9);
    EXPECT_TRUE(Shown(1)) << "the last card stays up";
    EXPECT_FALSE(Active("/UI/Instruction"));
    StepFor(0.15);
    EXPECT_TRUE(Active("/UI/Instruction"));
    EXPECT_FALSE(Active("/Tutorial"));
    EXPECT_TRUE(Shown(1));
}

TEST_F(TutorialTest, ACardDestroyedWhileItIsShownStillLeavesTheOkButton) {
    Build(2, 2);
    StartLevel(0, 0);
    StepFor(0.5);
    // At 0.5 seconds the card is active but its bool is not yet set, so the later steps run
    // without it. OK is still due by 0.5 + 3.2 = 3.7 seconds, the same time as for a card that
    // exists.
    world.Destroy(Obj("/Tutorial/Card0"));
    StepFor(3.2);
    EXPECT_TRUE(Active("/Tutorial/Ok"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(TutorialTest, SkipGoesStraightToTheInstructionBox) {
    Build(3, 3);
    StartLevel(0, 0);
    // Two seconds in, the first card is showing and OK is not yet out. Skipping must not wait for
    // either, so the checks follow the call without a frame between.
    StepFor(2.0);
    Tut().skipTout();
    EXPECT_TRUE(Active("/UI/Instruction"));
    EXPECT_FALSE(Active("/Tutorial"));
}

TEST_F(TutorialTest, ListsOfDifferentLengthsAreReportedAndNoCardsOpenTheBoxAtOnce) {
    Build(2, 1);
    StartLevel(0, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "2 cards but 1 OK places and 1 skip places"));
    StepFor(3.7);
    Tut().chaloOk();
    // About one second for the change of card and 3.7 for the second card's own wait. A missing
    // place affects only where the button goes, not whether it comes.
    StepFor(4.8);
    EXPECT_TRUE(Active("/Tutorial/Ok")) << "the second card without a place still offers OK";

    // The tutorial is the last object and its component the first, so this empties the card list
    // in the description; the level is then built again from it.
    scene["objects"].back()["components"][0]["fields"]["OnObjects"] = json::array();
    StartLevel(0, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no cards"));
    EXPECT_TRUE(Active("/UI/Instruction"));
}

TEST_F(FlowTest, TheMenuArrowsGoOnceAFirstLevelIsDone) {
    for (int done : {0, 1}) {
        SCOPED_TRACE(done);
        // Set before the level starts, because the arrows are checked right after the start with
        // no frame in between.
        world.Prefs().SetInt("tutroilValue", done);
        json arrows = {
            {"name", "Arrows"},
            {"components",
             {{{"type", "OnBording"}, {"fields", {{"ArrowUI", {"/Arrows/A", "/Arrows/B"}}}}}}},
            {"children",
             {{{"name", "A"}, {"components", {{{"type", "Image"}}}}},
              {{"name", "B"}, {"components", {{{"type", "Image"}}}}}}}};
        scene["objects"].push_back(arrows);
        StartLevel(0, 0);
        EXPECT_EQ(Active("/Arrows/A"), done == 0);
        EXPECT_EQ(Active("/Arrows/B"), done == 0);
        // Takes the arrows out again, or the second round would build two objects under the same
        // path.
        scene["objects"].erase(scene["objects"].size() - 1);
    }
}

}  // namespace
}  // namespace flow_test
