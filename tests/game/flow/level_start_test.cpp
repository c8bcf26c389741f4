// The start of a level in the gameplay scene: which level, which character, the typed
// instruction, and the OK step.
#include "flow_fixture.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/characters/players_came_cangfigratons.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/economy/change_texture.hpp"
#include "game/flow/anim_params.hpp"
#include "game/minimap/map_canvas_controller.hpp"
#include "game/tasks/level_buttons.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

using game::GameManager;
using game::LevelManager;
using Kind = GameManager::levels::LevelPlayer;

namespace flow_test {
namespace {

// Looked up again at each call, because loading the scene replaces its objects. The path has to
// exist: FindByPath gives null for a missing object, and the result is used unchecked.
std::string Statement(engine::World& world) {
    return world.FindByPath("/UI/Instruction/Statement")->GetComponent<engine::Text>()->GetText();
}

// The HUD's tag of the level in play.
std::string ModeLevel(engine::World& world) {
    return world.FindByPath("/UI/HudA/ModeLevel")->GetComponent<engine::Text>()->GetText();
}

// Indices count from 0, and the two outputs below treat them differently. For mode 1, level 1 the
// event is Mode2LevelStart1, with the mode raised by one and the level left alone, while the HUD
// raises both.
TEST_F(FlowTest, TheLevelComesFromTheSelectionKeysOrFromTheTestingSwitch) {
    world.GetTime().timeScale = 0.0f;  // left at 0 by a failure panel in the scene before
    world.Prefs().SetInt("C_Num", 2);
    StartLevel(1, 1);
    EXPECT_EQ(Gm().CurrentModeID, 1);
    EXPECT_EQ(Gm().CurrentLevelID, 1);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(Gm().ControlNumber, 2);
    EXPECT_TRUE(Active("/Levels/M1L1"));
    EXPECT_FALSE(Active("/Levels/M1L0"));
    EXPECT_FALSE(Active("/Levels/M0L0"));
    EXPECT_EQ(Gm().LM.Get(), Obj("/Levels/M1L1").GetComponent<LevelManager>());
    EXPECT_EQ(Gm().LB.Get(), Obj("/Levels/M1L1").GetComponent<game::LevelButtons>());
    EXPECT_FALSE(Active("/UI/TrackPad"));
    EXPECT_FALSE(Active("/UI/HudA")) << "the HUD stays off until play begins";
    EXPECT_FALSE(game::GetAnimatorBool(Obj("/Map"), "on"));
    EXPECT_EQ(Events(), std::vector<std::string>{"Mode2LevelStart1"});
    EXPECT_EQ(ModeLevel(world), "Mode 2 · Level 2") << "counted from 1, as the selector counts";

    // isTesting ignores the keys.
    Manager()["isTesting"] = true;
    // The selection still stands at mode 1, level 1 from StartLevel above, so the 0 and 2 expected
    // below have to come from these fields.
    Manager()["playModeNo"] = 0;
    Manager()["playLevelNo"] = 2;
    LoadMain();
    EXPECT_EQ(Gm().CurrentModeID, 0);
    EXPECT_EQ(Gm().CurrentLevelID, 2);
    EXPECT_TRUE(Active("/Levels/M0L2"));
}

TEST_F(FlowTest, IndicesOutsideTheSceneListsFallBackToAPlayableLevel) {
    struct Case {
        int mode, level, progressOfMode0, progressOfMode1;
        int wantMode, wantLevel;
    };
    // A missing mode is replaced by mode 0, a good mode with a bad level is kept, and the level
    // then comes from that mode's stored progress. Row one: mode 7 becomes 0, whose progress 1
    // gives level 1. Row two: progress 9 is cut to 2, the last index. Row three: mode 1 stays and
    // its own progress 1 replaces level 5. Row four: progress 0 gives level 0.
    const Case cases[] = {
        {7, 0, 1, 0, 0, 1},   // no such mode: mode 0 at its newest playable level
        {-1, 0, 9, 0, 0, 2},  // progress beyond the list: its last level
        {1, 5, 0, 1, 1, 1},   // no such level of mode 1
        {1, -3, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        // Both progress keys are written on each pass, because the store carries over from the row
        // before. The log is emptied for the same reason: an earlier row's warning would otherwise
        // satisfy the check below.
        world.Prefs().SetInt("CareerModeLevels", c.progressOfMode0);
        world.Prefs().SetInt("PrankModeLevels", c.progressOfMode1);
        log.Clear();
        StartLevel(c.mode, c.level);
        EXPECT_EQ(Gm().CurrentModeID, c.wantMode);
        EXPECT_EQ(Gm().CurrentLevelID, c.wantLevel);
        EXPECT_TRUE(Active("/Levels/" + std::string("M") + std::to_string(c.wantMode) + "L" +
                           std::to_string(c.wantLevel)));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not in the scene's level lists"));
        EXPECT_EQ(ModeLevel(world), "Mode " + std::to_string(c.wantMode + 1) + " · Level " +
                                        std::to_string(c.wantLevel + 1))
            << "the HUD names the level that is played, not the one asked for";
        StepFor(1.5);
        EXPECT_TRUE(Active("/UI/Instruction/Ok")) << "the fallback level is playable";
    }
}

TEST_F(FlowTest, TheLevelPlayerPicksTheCharacterAndItsCamera) {
    struct Case {
        Kind kind;
        const char* player;
        bool cameraConfigured;
        bool mainCameraAtStart;
        bool drivingCamera;
    };
    // cameraConfigured tells whether the orbit camera takes its target and distance from the
    // character; the car leaves it without a target, at distance 4. The two camera flags give the
    // state before the instruction box opens: the main camera is on for Other and Boy, off for
    // Wife and Dad, and the car starts with the driving camera.
    const Case cases[] = {
        {Kind::WifePlayer, "/Players/Wife", true, false, false},
        {Kind::OtherPlayer, "/Players/Other", true, true, false},
        {Kind::CarPlayer, "/Players/Car", false, false, true},
        {Kind::DadPlayer, "/Players/Dad", true, false, false},
        {Kind::BoyPlayer, "/Players/Boy", true, true, false},
    };
    // Indexed by the numeric value of Kind, so the order here must follow the enum. A kind
    // inserted in the middle of it would send the wrong name to the level record.
    const char* names[] = {"WifePlayer", "OtherPlayer", "CarPlayer", "DadPlayer", "BoyPlayer"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        LevelRecord(0, 0)["levelPlayer"] = names[static_cast<int>(c.kind)];
        // The level opens with a cutscene, so the state after the character choice is visible
        // before the instruction box activates a camera.
        LevelManagerFields(0, 0)["LevelBegin"] = "cutsceen";
        StartLevel(0, 0);
        EXPECT_EQ(Gm().LevelPlayer.Get(), &Obj(c.player));
        // The character's camera configuration reached the orbit camera (the car has none).
        auto* config = Obj(c.player).GetComponent<game::PlayersCameCangfigratons>();
        auto* orbit = Obj("/MainCamera").GetComponent<game::RPGCamera>();
        EXPECT_EQ(orbit->target.Get(), c.cameraConfigured ? &Obj(c.player) : nullptr);
        EXPECT_FLOAT_EQ(orbit->distance, c.cameraConfigured ? config->Distance : 4.0f);
        EXPECT_EQ(Active("/MainCamera"), c.mainCameraAtStart);
        EXPECT_EQ(Active("/DrivingCamera"), c.drivingCamera);
        EXPECT_EQ(Obj("/Map").GetComponent<game::MapCanvasController>()->TrackedObject(),
                  &Obj(c.player));

        // The instruction box puts the character at the level's start and turns a camera on.
        EXPECT_FALSE(Active(c.player));
        Gm().ShowInfoBox();
        EXPECT_TRUE(Active(c.player));
        EXPECT_EQ(Obj(c.player).GetTransform().Position(),
                  Obj("/Levels/M0L0/Start").GetTransform().Position());
        EXPECT_EQ(Active("/DrivingCamera"), c.kind == Kind::CarPlayer);
        // For the other four characters the box leaves the main camera on, whatever its state was.
        // For the car the expression comes down to mainCameraAtStart, which is false, so the main
        // camera stays off beside the driving one.
        EXPECT_EQ(Active("/MainCamera"), c.kind != Kind::CarPlayer || c.mainCameraAtStart);
    }
}

TEST_F(FlowTest, TheInstructionIsTypedOneCharacterEveryTwentiethOfASecondAfterOneSecond) {
    // Three characters but four bytes in UTF-8, since é takes two. Counted from the opening of the
    // box, H is due at 1.00 s, é at 1.05, ! at 1.10 and the OK button at 1.15; the checks fall
    // between these points.
    LevelRecord(0, 0)["LevelsIns"] = "Hé!";
    StartLevel(0, 0);  // the first frame: the box opens and the routine waits
    EXPECT_TRUE(Active("/UI/Instruction"));
    EXPECT_FALSE(Active("/UI/SkipBox"));
    EXPECT_EQ(Statement(world), "");

    // Small frames, so the 0.05 s steps never fall on a frame boundary.
    const double opened = world.GetTime().time;
    // Steps in frames of 4 ms until the given time since opening. A check overshoots by about one
    // frame at most, well inside the 20 ms left before the next change.
    auto at = [&](double t) {
        StepUntil([&] { return world.GetTime().time >= opened + t; }, 5.0, 0.004f);
    };
    at(0.98);
    EXPECT_EQ(Statement(world), "");
    at(1.03);
    EXPECT_EQ(Statement(world), "H");
    EXPECT_EQ(Clicks(), 1);
    at(1.08);
    EXPECT_EQ(Statement(world), "Hé") << "one character, not one byte";
    at(1.13);
    EXPECT_EQ(Statement(world), "Hé!");
    EXPECT_FALSE(Active("/UI/Instruction/Ok")) << "the OK button follows the wait after the last";
    at(1.19);
    EXPECT_TRUE(Active("/UI/Instruction/Ok"));
    EXPECT_EQ(Clicks(), 3);
    EXPECT_FLOAT_EQ(world.Get<engine::Audio>().LastPlayed()->volume, 0.6f);
}

// The one second wait runs even with nothing to type: the button is off at 0.9 s and on at 1.1 s.
// No characters means no clicks.
TEST_F(FlowTest, AnEmptyInstructionStillShowsTheOkButton) {
    LevelRecord(0, 0)["LevelsIns"] = "";
    StartLevel(0, 0);
    StepFor(0.9);
    EXPECT_FALSE(Active("/UI/Instruction/Ok"));
    StepFor(0.2);
    EXPECT_TRUE(Active("/UI/Instruction/Ok"));
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(FlowTest, OpeningTheBoxAgainRestartsTheTypingInsteadOfInterleavingIt) {
    LevelRecord(0, 0)["LevelsIns"] = "abc";
    StartLevel(0, 0);
    // Typing has begun by 1.05 s, so the second call meets a routine in progress. If both ran on,
    // their letters would mix in one text. The new run needs 1 s plus 3 × 0.05 s, which the 1.5 s
    // covers.
    StepFor(1.05);
    Gm().ShowInfoBox();
    StepFor(1.5);
    EXPECT_EQ(Statement(world), "abc");
}

TEST_F(FlowTest, StartOkHandsControlOverByTheControlType) {
    struct Case {
        const char* type;
        bool onboarding;
        bool dialogue;
        bool taskButton;
    };
    const Case cases[] = {{"PlayerCont", true, false, false},
                          {"chat", false, true, false},
                          {"button", false, false, true},
                          {"carCont", false, false, false}};
    // The level has a task to show, so the button sequencer's start is seen on the task button.
    LevelObject(0, 1)["components"][1]["fields"] = {
        {"buttons", {{{"task", "None"}, {"showText", true}, {"text", "Lay the table"}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LevelManagerFields(0, 1)["TypeofControl"] = c.type;
        StartLevel(0, 1);
        StepFor(1.3);
        // Read after the instruction has been typed, because typing clicks too and would spoil the
        // count of the single button click.
        const int clicksBefore = Clicks();
        ASSERT_TRUE(Press("/UI/Instruction/Ok"));
        EXPECT_EQ(Clicks(), clicksBefore + 1);
        EXPECT_TRUE(Gm().InLevel());
        EXPECT_FALSE(Active("/UI/Instruction"));
        EXPECT_TRUE(Active("/UI/HudA"));
        EXPECT_TRUE(Active("/UI/TrackPad"));
        EXPECT_TRUE(game::GetAnimatorBool(Obj("/Map"), "on"));
        EXPECT_EQ(Active("/OnBoarding"), c.onboarding);
        EXPECT_EQ(Active("/UI/DialogBox"), c.dialogue);
        EXPECT_EQ(Active("/UI/TaskPanel"), c.taskButton);
        if (c.taskButton) {
            EXPECT_EQ(Obj("/UI/TaskPanel/Caption").GetComponent<engine::Text>()->GetText(),
                      "Lay the table");
        }
    }
}

TEST_F(FlowTest, StartOkShowsThePictureDressesThePlayerAndPosesItAgain) {
    LevelObject(0, 0)["children"].push_back({{"name", "Pic"}, {"active", false}});
    LevelManagerFields(0, 0).update({{"onPic", true},
                                     {"picusp", "/Levels/M0L0/Pic"},
                                     {"changeDress", true},
                                     {"dresNum", 4},
                                     {"PlayerActice", true}});
    StartLevel(0, 0);
    StepFor(1.3);
    // The box has already activated the character. Switching it off and setting dressIndex to
    // something other than 4 makes the checks below depend on the OK step alone.
    Obj("/Players/Wife").SetActive(false);
    Obj("/Players/Wife").GetComponent<game::changeTexture>()->dressIndex = -1;
    ASSERT_TRUE(Press("/UI/Instruction/Ok"));
    EXPECT_TRUE(Active("/Levels/M0L0/Pic"));
    EXPECT_EQ(Obj("/Players/Wife").GetComponent<game::changeTexture>()->dressIndex, 4);
    EXPECT_TRUE(Active("/Players/Wife")) << "LevelPositions runs again at the OK step";
}

TEST_F(FlowTest, ALevelWithRequiredItemsOpensTheirPanelBeforePlay) {
    ItemRequirmentsFields(0, 0)["IsItemRequired"] = true;
    StartLevel(0, 0);
    StepFor(1.3);
    // StartOk runs twice here. The first time it swaps the instruction for the item panel and
    // leaves InLevel false, though the track pad is already on; the second time it closes the
    // panel and play begins.
    ASSERT_TRUE(Press("/UI/Instruction/Ok"));
    EXPECT_FALSE(Active("/UI/Instruction"));
    EXPECT_TRUE(Active("/UI/ItemPop"));
    EXPECT_TRUE(Active("/UI/TrackPad"));
    EXPECT_FALSE(Gm().InLevel());
    Gm().StartOk();  // the panel's done button
    EXPECT_FALSE(Active("/UI/ItemPop"));
    EXPECT_TRUE(Gm().InLevel());
}

}  // namespace
}  // namespace flow_test
