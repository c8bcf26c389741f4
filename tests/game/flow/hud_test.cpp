// The in-level HUD half of the game manager: walking control handed back a frame later, pause
// and settings behind the loading panel, popups and the notification bar, the opening view,
// driving controls, the wardrobe step and the small level operations; and the control-scheme
// panel.
#include "flow_fixture.hpp"
#include "game/ads/ad_load.hpp"
#include "game/characters/cutsceen_came.hpp"
#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/characters/player_move.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/character_controls.hpp"
#include "game/minimap/map_canvas_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/car_controller.hpp"

using nlohmann::json;

namespace flow_test {
namespace {

// Adds a way into a running level and shorthand readers for its panels. TextOf, Fill and On use
// the component without a null check, so they need a loaded scene and a path whose object carries
// it.
class HudTest : public FlowTest {
  protected:
    // Starts a walking level and presses OK.
    void Play(int mode = 0, int level = 0) {
        StartLevel(mode, level);
        // The level needs this time before its Ok button takes a press; the assert below ends Play
        // if the press is refused.
        StepFor(1.3);
        ASSERT_TRUE(Press("/UI/Instruction/Ok"));
        Step();
    }
    std::string TextOf(const std::string& path) {
        return Obj(path).GetComponent<engine::Text>()->GetText();
    }
    float Fill() { return Obj("/AdLoad/Filler").GetComponent<engine::Image>()->FillAmount(); }
    bool PanelShown() { return game::AdLoad::Instance && game::AdLoad::Instance->IsShown(); }
    template <class C>
    bool On(const std::string& path) {
        return Obj(path).GetComponent<C>()->Enabled();
    }
};

// What CharacterControls restores is first put in the opposite state, so that the checks cannot
// pass on leftovers.
TEST_F(HudTest, CharacterControlsHandsWalkingBackOneFrameLater) {
    Play();
    Gm().CharacterControlsOff();
    engine::SceneObject& camera = Obj("/MainCamera");
    auto* scripted = camera.GetComponent<game::CutsceenCame>();
    // A non-null end point and 0.4 are set so that the reset to null and 0 further down can be
    // seen.
    scripted->endp = &Obj("/Levels/M0L0/Start");
    scripted->lerpr = 0.4f;
    scripted->SetEnabled(true);
    camera.GetComponent<game::RPGCamera>()->SetEnabled(false);
    Obj("/UI/Controls").SetActive(false);
    Obj("/Map").GetComponent<game::MapCanvasController>()->SetTrackedObject(nullptr);

    Gm().CharacterControls();
    EXPECT_FALSE(Active("/UI/Joystick"));
    EXPECT_FALSE(On<game::PlayerMove>("/Players/Wife"));
    Step();
    EXPECT_TRUE(Active("/UI/Joystick"));
    EXPECT_TRUE(Active("/UI/Controls"));
    for (bool on :
         {On<game::PlayerMove>("/Players/Wife"), On<game::PlayerInputControllerC>("/Players/Wife"),
          On<game::PlayerAnimationC>("/Players/Wife"),
          On<engine::CharacterController>("/Players/Wife")})
        EXPECT_TRUE(on);
    EXPECT_TRUE(camera.GetComponent<game::RPGCamera>()->Enabled());
    EXPECT_FALSE(scripted->Enabled());
    EXPECT_EQ(scripted->endp.Get(), nullptr);
    EXPECT_FLOAT_EQ(scripted->lerpr, 0.0f);
    EXPECT_EQ(Obj("/Map").GetComponent<game::MapCanvasController>()->TrackedObject(),
              &Obj("/Players/Wife"));
    // Before the player has ever walked the joystick hint stands in for the sprint button.
    EXPECT_TRUE(Active("/OnBoarding/JoystickHint"));
    EXPECT_FALSE(Active("/UI/Sprint"));

    // CharacterControlsOff leaves the animation alone; CharacterControlsOn brings the rest.
    Gm().CharacterControlsOff();
    EXPECT_TRUE(On<game::PlayerAnimationC>("/Players/Wife"));
    EXPECT_FALSE(On<engine::CharacterController>("/Players/Wife"));
    // No Step follows here: unlike CharacterControls, this call takes effect at once.
    Gm().CharacterControlsOn();
    EXPECT_TRUE(Active("/UI/Sprint"));
    EXPECT_TRUE(On<game::PlayerMove>("/Players/Wife"));
}

TEST_F(HudTest, PauseRunsThroughTheLoadingPanelAndHoldsTheTimeScaleAtZeroUntilResume) {
    Play();
    const int clicks = Clicks();
    const double start = world.GetTime().time;
    Gm().PauseMenu();
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FALSE(Active("/UI/HudA")) << "the HUD goes off at once";
    EXPECT_FALSE(game::GetAnimatorBool(Obj("/Map"), "on"));
    EXPECT_TRUE(LargeBannerUp());
    EXPECT_TRUE(PanelShown());
    // Waits until a moment measured from the pause call, so the waits do not add up: at(1.5) after
    // at(0.9) runs about 0.6 s. It follows game time, so it is of use only until the time scale
    // drops to 0.
    auto at = [&](double t) { StepUntil([&] { return world.GetTime().time >= start + t; }); };
    at(0.9);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    at(1.5);
    // The readings fit a bar that stays empty for 1 s and then fills over 1 s: at 1.5 s it is (1.5
    // - 1) / 1 = 0.5, and the tolerance covers 0.05 s of frame steps.
    EXPECT_NEAR(Fill(), 0.5f, 0.05f);
    at(2.5);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(Active("/UI/Pause"));
    at(3.05);
    EXPECT_TRUE(Active("/UI/Pause"));
    EXPECT_EQ(TextOf("/UI/Pause/Text"), "Go!");
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.0f);
    EXPECT_FALSE(PanelShown());

    // Paused: game time stands still, so the loading panel could not advance; the settings
    // asked for from the pause panel open at once and close back to it, still paused.
    const double paused = world.GetTime().time;
    Gm().Setting();
    EXPECT_TRUE(Active("/Settings"));
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Obj("/UI").ActiveSelf());
    StepFor(1.0);
    // An exact comparison holds because frames at time scale 0 add nothing to the game time.
    EXPECT_EQ(world.GetTime().time, paused);
    Gm().SettingOff();
    EXPECT_FALSE(Active("/Settings"));
    // SettingOff goes back to where Setting was called from: here the pause panel, without the HUD
    // and with time still stopped.
    EXPECT_TRUE(Active("/UI/Pause"));
    EXPECT_FALSE(Active("/UI/HudA"));
    EXPECT_TRUE(LargeBannerUp()) << "the pause panel's banner";
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.0f);

    Gm().Resume();
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(Active("/UI/Pause"));
    EXPECT_TRUE(Active("/UI/HudA"));
    EXPECT_FALSE(LargeBannerUp());
}

// The unpaused counterpart of the settings steps in the pause test: time runs, so Setting goes
// through the 3 s loading panel and SettingOff returns to the HUD.
TEST_F(HudTest, SettingsReplaceTheMainCanvasBehindThePanelAndComeBack) {
    Play();
    Gm().Setting();
    EXPECT_TRUE(Active("/UI/HudA")) << "the HUD stays until the panel ends";
    StepFor(3.05);
    EXPECT_TRUE(Active("/Settings"));
    EXPECT_FALSE(Obj("/UI").ActiveSelf());
    // Asked with ActiveSelf because "/UI" is off by now, which would make Active false whatever
    // the HUD's own flag says.
    EXPECT_FALSE(Obj("/UI/HudA").ActiveSelf());
    EXPECT_TRUE(LargeBannerUp());
    Gm().SettingOff();
    EXPECT_FALSE(Active("/Settings"));
    EXPECT_TRUE(Active("/UI/HudA"));
    EXPECT_FALSE(LargeBannerUp());
}

TEST_F(HudTest, PopupsAndTheNotificationBar) {
    Play();
    Gm().ShowNotEnoughCoins();
    EXPECT_TRUE(Active("/UI/Popup"));
    EXPECT_EQ(TextOf("/UI/Popup/Heading"), "Not Enough coins");
    EXPECT_EQ(TextOf("/UI/Popup/Text"), "Please! try again later.");
    Gm().ShowVideoNotAvailable();
    EXPECT_EQ(TextOf("/UI/Popup/Heading"), "Video Not Available");
    EXPECT_EQ(TextOf("/UI/Popup/Text"), "Please! try again later.");

    Gm().ShowNotificationBar();
    EXPECT_TRUE(Active("/UI/Notification"));
    StepFor(1.0);
    Gm().ShowNotificationBar();  // a newer notice keeps it up for its own 1.3 s
    // This brings the time since the first notice to 2.0 s, past its own end at 1.3 s. The second
    // began at 1.0 s and ends at 2.3 s, so the bar is still up at 2.0 s and gone at 2.35 s.
    StepFor(1.0);
    EXPECT_TRUE(Active("/UI/Notification"));
    StepFor(0.35);
    EXPECT_FALSE(Active("/UI/Notification"));
}

TEST_F(HudTest, TheOpeningViewFadesOutAHundredthPerFrame) {
    Play();
    Gm().LetsView();
    auto* group = Obj("/UI/StartView").GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(Active("/UI/StartView"));
    // The first step is taken inside the call, so alpha is 0.99 before any frame has run; 50
    // frames later it is 0.99 - 0.50 = 0.49.
    EXPECT_NEAR(group->Alpha(), 0.99f, 1e-4f);
    Step(50);
    EXPECT_NEAR(group->Alpha(), 0.49f, 1e-3f);
    // These 49 frames bring alpha to about 0, yet the view is still active; the 3 frames after
    // them leave room for rounding and for the switch-off.
    Step(49);
    EXPECT_TRUE(Active("/UI/StartView"));
    Step(3);
    EXPECT_FALSE(Active("/UI/StartView"));
}

TEST_F(HudTest, AFadeOrTheOpeningViewWhoseImageIsDestroyedMidwayEndsQuietly) {
    Play();
    Gm().InFadeON();
    Gm().LetsView();
    // Five frames put both effects under way before their objects are destroyed.
    Step(5);
    world.Destroy(Obj("/UI/Fade"));
    world.Destroy(Obj("/UI/StartView"));
    StepFor(2.5);
    EXPECT_TRUE(Active("/UI/HudA")) << "the fade keeps its timing and brings the HUD back";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(HudTest, DrivingControlsSwitchTheCarCamerasAndMapExceptTheSeatStepOfLevel26) {
    // The car starts inactive and kinematic, with drag 8 and its controller off, so each switch
    // CarControls makes shows as a change, and the drag can be seen to return to 8 afterwards.
    json car = {{"name", "Car"},
                {"active", false},
                {"components",
                 {{{"type", "BoxCollider"}},
                  {{"type", "RigidBody"}, {"fields", {{"isKinematic", true}, {"drag", 8}}}},
                  {{"type", "CarController"}, {"enabled", false}}}}};
    LevelObject(0, 0)["children"].push_back(car);
    LevelObject(0, 0)["children"].push_back({{"name", "CarLeave"}});
    LevelManagerFields(0, 0)["LevelCar"] = "/Levels/M0L0/Car";
    Manager()["carleavobj"] = "/Levels/M0L0/CarLeave";
    // Play reloads the scene on each pass, so the car is back in its starting state and has to be
    // looked up anew inside the loop.
    for (int levelId : {0, 26}) {
        SCOPED_TRACE(levelId);
        Play();
        Gm().CurrentLevelID = levelId;
        // Without this the warnings of the first pass would still be in the log and fail the
        // second, which expects none.
        log.Clear();
        engine::SceneObject& carObj = Obj("/Levels/M0L0/Car");
        auto* body = carObj.GetComponent<engine::RigidBody>();

        Gm().CarControls();
        EXPECT_FALSE(Active("/DrivingCamera")) << "one frame later";
        Step();
        EXPECT_TRUE(Active("/DrivingCamera"));
        EXPECT_FALSE(Active("/MainCamera"));
        EXPECT_FALSE(Active("/UI/Joystick"));
        EXPECT_TRUE(carObj.ActiveSelf());
        EXPECT_EQ(carObj.Tag(), "Player");
        EXPECT_FALSE(body->isKinematic);
        EXPECT_FLOAT_EQ(body->drag, 0.05f);
        EXPECT_TRUE(carObj.GetComponent<engine::CarController>()->Enabled());
        EXPECT_TRUE(Active("/DrivingCanvas"));
        EXPECT_TRUE(On<engine::Canvas>("/DrivingCanvas"));
        EXPECT_EQ(Obj("/Map").GetComponent<game::MapCanvasController>()->TrackedObject(), &carObj);
        EXPECT_TRUE(Active("/UI/HudA"));
        // The seat step is the car task's component; this car leave point has none.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "carControlsonoff.carsit"),
                  levelId != 26);

        // Unlike CarControls this works within the call, so there is no Step before the checks.
        Gm().CarControlsOff();
        EXPECT_FALSE(Active("/DrivingCamera"));
        EXPECT_TRUE(Active("/MainCamera"));
        EXPECT_FALSE(Active("/DrivingCanvas"));
        EXPECT_EQ(carObj.Tag(), "Untagged");
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FLOAT_EQ(body->drag, 8.0f);
        EXPECT_FALSE(carObj.GetComponent<engine::CarController>()->Enabled());
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "carControlsonoff.cartask"),
                  levelId != 26);
    }
}

TEST_F(HudTest, DressUpLeavesForTheWardrobeOnceHoweverOftenItIsTapped) {
    int wardrobeLoads = 0;
    world.Scenes().OnSceneLoaded([&](const std::string& name) {
        if (name == "InApp") ++wardrobeLoads;
    });
    Play(0, 2);
    Gm().DressUp();
    EXPECT_FALSE(Active("/MainCamera"));
    EXPECT_FALSE(Obj("/UI").ActiveSelf());
    EXPECT_FALSE(On<game::PlayerMove>("/Players/Wife"));
    Step(2);
    // Two frames after the first tap, that request is still waiting behind the loading panel, so
    // this one joins it as a waiting request.
    Gm().DressUp();  // the second tap of a double tap
    StepFor(3.5);
    EXPECT_EQ(wardrobeLoads, 1);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "InApp");
    EXPECT_EQ(world.Prefs().GetInt("SelectedLevels"), 2);
    EXPECT_EQ(world.Prefs().GetInt("InPlayMode"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "1 waiting panel request(s) dropped"));
    // A second load would need about another 3 s of loading panel; waiting 3.5 s shows that the
    // dropped request does not come back.
    StepFor(3.5);
    EXPECT_EQ(wardrobeLoads, 1);
}

TEST_F(HudTest, TheWardrobeAskedForWhileTheSettingsPanelLoadsStillOpens) {
    Play();
    Gm().Setting();
    Step(20);
    Gm().DressUp();  // the camera, the HUD and walking go off at once
    // Requests take turns: the settings panel ends about 3 s after Setting, and only then does the
    // wardrobe's own run of about 3 s begin, so the scene changes at around 6 s.
    StepFor(3.0);
    EXPECT_TRUE(Active("/Settings")) << "the settings panel came first";
    StepFor(3.2);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "InApp");
}

TEST_F(HudTest, SmallLevelOperations) {
    Manager()["keyboardShortcuts"] = true;
    LevelObject(0, 0)["children"].push_back({{"name", "Net"}, {"active", false}});
    LevelObject(0, 0)["children"].push_back({{"name", "Bug1"}});
    LevelObject(0, 0)["children"].push_back({{"name", "Bug2"}});
    Play();
    // nexon hands over Net, which the first hideTarget call then shows; Net is switched off by
    // hand before the second call, so that showing it again would be noticed.
    Gm().nexon(&Obj("/Levels/M0L0/Net"));
    Gm().hideTarget(&Obj("/Levels/M0L0/Bug1"));
    EXPECT_TRUE(Active("/Levels/M0L0/Net"));
    Obj("/Levels/M0L0/Net").SetActive(false);
    Gm().hideTarget(&Obj("/Levels/M0L0/Bug2"));
    // The frame lets the destroyed targets leave the world. FindByPath is then used directly,
    // because Obj throws for a missing object.
    Step();
    EXPECT_FALSE(Active("/Levels/M0L0/Net")) << "only the first call shows it";
    EXPECT_EQ(world.FindByPath("/Levels/M0L0/Bug1"), nullptr);
    EXPECT_EQ(world.FindByPath("/Levels/M0L0/Bug2"), nullptr);

    Gm().HideObject(&Obj("/UI/HudB"));
    EXPECT_FALSE(Active("/UI/HudB"));
    Gm().petchange(3);
    EXPECT_EQ(world.Prefs().GetInt("ByAnimal"), 3);

    // The "EyeCut" object has no components in this scene, so the call is expected to switch it on
    // and log a warning.
    Gm().EyeBlinkCutScene("Later that day", 2.0f);
    EXPECT_TRUE(Active("/EyeCut"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no EyeCutScene component"));

    Gm().rateUs();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No store page link"));

    world.GetInput().SetKey(engine::Key::X, true);
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "InApp") << "the development shortcut";
}

TEST_F(HudTest, TheControlSchemePanelChecksTheSchemeNumber) {
    // Two schemes make 0 and 1 the valid numbers: scheme 0 holds "CharGui" and scheme 1 holds
    // "HudB".
    json panel = {
        {"name", "SchemePanel"},
        {"components",
         {{{"type", "CharacterControls"},
           {"fields",
            {{"Controls", {{{"PControl", {"/UI/CharGui"}}}, {{"PControl", {"/UI/HudB"}}}}}}}}}}};
    scene["objects"].push_back(panel);
    Play();
    auto* schemes = Obj("/SchemePanel").GetComponent<game::CharacterControls>();
    schemes->SettingPopUp();
    EXPECT_FALSE(Active("/UI/HudA"));
    Obj("/UI/HudB").SetActive(false);
    schemes->ControlsChange(1);
    EXPECT_EQ(world.Prefs().GetInt("C_Num"), 1);
    EXPECT_EQ(Gm().ControlNumber, 1);
    EXPECT_TRUE(Obj("/UI/HudB").ActiveSelf());

    // One past the last scheme: it is refused with an error and the stored key stays at 1. The
    // call with -1 below covers the other end of the range.
    schemes->ControlsChange(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "control scheme 2 does not exist"));
    EXPECT_EQ(world.Prefs().GetInt("C_Num"), 1);
    schemes->ControlsChange(-1);
    EXPECT_EQ(Gm().ControlNumber, 1);

    // Set to something other than 1 so that the reset by ControlsOk can be seen.
    world.GetTime().timeScale = 0.5f;
    schemes->ControlsOk();
    EXPECT_TRUE(Active("/UI/HudA"));
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f) << "GuiOn sets the time scale to 1";
}

}  // namespace
}  // namespace flow_test
