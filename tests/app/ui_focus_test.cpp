// Keyboard and gamepad focus on a canvas of buttons built in code: the order of Tab (authored, or
// the screen's), where focus starts (the default button, never a video offer), the D-pad's nearest
// button, presses through the UI's tap by path, held buttons, and a focus that follows the screen
// when its button hides or is covered. Then the main menu in the window (SDL's offscreen
// driver where there is no display), with keys and a click sent through SDL; with
// HW_SCREENSHOT_DIR set its picture with the focus on Play is kept there for people to look at.
#include "app/ui_focus.hpp"

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/desktop.hpp"
#include "app/game_app.hpp"
#include "game/flow/day_stamp.hpp"
#include "platform/input/input.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/hold_button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "support/content_window.hpp"
#include "support/device_date.hpp"

namespace {

using app::FocusMove;

// Screen (1920 x 1080, origin bottom-left), tappable buttons in screen order:
//
//   Pause (260, 940)                                      [Locked (960, 840): not interactable]
//                                              Far (1660, 790)
//   Left (560, 540)         OK (960, 540)         Right (1360, 540)
//                            Below (1010, 240)
// OK is the panel's default button.
class UiFocusTest : public ui_testing::UiTest {
  protected:
    UiFocusTest() {
        canvas = &MakeCanvas("Canvas");
        Add("Pause", {-700, 400});
        Add("Far", {700, 250});
        Add("Left", {-400, 0});
        Add("OK", {0, 0})->isDefault = true;
        Add("Right", {400, 0});
        Add("Below", {50, -300});
        Add("Locked", {0, 300})->SetInteractable(false);
        Step();
    }

    engine::Button* Add(const std::string& name, glm::vec2 at,
                        engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = MakeImage(name, parent ? *parent : *canvas, at, {200, 80});
        auto* b = o.AddComponent<engine::Button>();
        b->onClick.AddListener([this, name] { ++clicks[name]; });
        MakeRect("Label", o, {0, 0}, {180, 60}).AddComponent<engine::Text>()->SetText(name);
        return b;
    }

    engine::SceneObject& Object(const std::string& name) {
        return *world.FindByPath("/Canvas/" + name);
    }
    engine::Button& ButtonOf(const std::string& name) {
        return *Object(name).GetComponent<engine::Button>();
    }

    // Tabs until `name` has the focus.
    void FocusOn(const std::string& name) {
        for (int i = 0; i < 10 && focus.FocusedPath() != "/Canvas/" + name; ++i)
            focus.Move(FocusMove::Next);
        ASSERT_EQ(focus.FocusedPath(), "/Canvas/" + name);
    }

    int TotalClicks() const {
        int n = 0;
        for (const auto& [name, count] : clicks)
            n += count;
        return n;
    }

    engine::SceneObject* canvas = nullptr;
    std::map<std::string, int> clicks;
    app::UiFocus focus{world};
};

TEST_F(UiFocusTest, TabStepsThroughTheTappableButtonsInScreenOrderAndWraps) {
    EXPECT_FALSE(focus.HasFocus()) << "nothing is focused before the player navigates";
    const std::vector<std::string> order = {"Pause", "Far",   "Left", "OK",
                                            "Right", "Below", "Pause"};
    for (const std::string& name : order) {
        focus.Move(FocusMove::Next);
        EXPECT_EQ(focus.FocusedPath(), "/Canvas/" + name);
    }
    focus.Move(FocusMove::Previous);
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/Below") << "Shift+Tab wraps back";

    focus.Clear();
    focus.Move(FocusMove::Previous);
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/Below") << "from nothing, Shift+Tab takes the last";
    EXPECT_EQ(TotalClicks(), 0) << "moving presses nothing";
}

TEST_F(UiFocusTest, AnAuthoredTabOrderComesBeforeScreenOrder) {
    ButtonOf("Right").tabIndex = 1;
    ButtonOf("Below").tabIndex = 2;
    const std::vector<std::string> order = {"Right", "Below", "Pause", "Far", "Left", "OK"};
    for (const std::string& name : order) {
        focus.Move(FocusMove::Next);
        EXPECT_EQ(focus.FocusedPath(), "/Canvas/" + name);
    }
}

TEST_F(UiFocusTest, TheDpadMovesToTheNearestTappableButtonThatWay) {
    struct Case {
        const char* from;
        FocusMove move;
        const char* to;
    };
    const Case cases[] = {
        {"OK", FocusMove::Right, "Right"},
        {"OK", FocusMove::Left, "Left"},
        {"OK", FocusMove::Down, "Below"},
        // The untappable button straight above is passed over.
        {"OK", FocusMove::Up, "Far"},
        // Far is higher than Right by less than Pause is, and much less to the side.
        {"Right", FocusMove::Up, "Far"},
        // OK, a little left of Below but far above it, is up rather than left.
        {"Below", FocusMove::Left, "Left"},
        {"Right", FocusMove::Right, "Far"},
        // Nothing further that way: the focus stays.
        {"Far", FocusMove::Right, "Far"},
        {"Pause", FocusMove::Up, "Pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        FocusOn(c.from);
        focus.Move(c.move);
        EXPECT_EQ(focus.FocusedPath(), std::string("/Canvas/") + c.to);
    }

    focus.Clear();
    focus.Move(FocusMove::Up);
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/OK") << "from nothing, the D-pad takes the default";
}

TEST_F(UiFocusTest, EnterFocusesTheDefaultButtonFirstAndThenPressesItWithATap) {
    EXPECT_FALSE(focus.Activate(false)) << "with nothing focused the gamepad's A stays Jump";
    EXPECT_FALSE(focus.HasFocus());

    EXPECT_TRUE(focus.Activate(true));
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/OK") << "before Pause, which comes first on screen";
    EXPECT_EQ(TotalClicks(), 0) << "the first press only shows the focus";
    EXPECT_TRUE(focus.Activate(true));
    EXPECT_EQ(clicks["OK"], 1);
    EXPECT_EQ(TotalClicks(), 1);
    const auto mark = focus.Mark();
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->onAd);
    EXPECT_EQ(mark->corners, RectOf(Object("OK")).ScreenCorners());

    // A popup of its own over the panel, not covering it: its default is the newer one.
    engine::SceneObject& popup = MakeCanvas("Popup", 1);
    Add("Yes", {-700, -400}, &popup)->isDefault = true;
    Step();
    focus.Clear();
    EXPECT_TRUE(focus.Activate(true));
    EXPECT_EQ(focus.FocusedPath(), "/Popup/Yes") << "the frontmost panel's default";
    world.Destroy(popup);
    Step();

    // Without a default, the first button in tab order that is not a video offer.
    Object("OK").SetActive(false);
    ButtonOf("Pause").videoOffer = true;
    focus.Clear();
    EXPECT_TRUE(focus.Activate(true));
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/Far");

    // Focus never starts on a video offer: with only one shown Enter is the game's, but the
    // player can still move the focus there.
    for (const char* name : {"Far", "Left", "Right", "Below"})
        Object(name).SetActive(false);
    focus.Clear();
    EXPECT_FALSE(focus.Activate(true));
    EXPECT_FALSE(focus.HasFocus());
    focus.Move(FocusMove::Next);
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/Pause");

    // With nothing to focus, Enter is the game's.
    canvas->SetActive(false);
    focus.Clear();
    EXPECT_FALSE(focus.Activate(true));
    EXPECT_FALSE(focus.HasFocus());
}

TEST_F(UiFocusTest, AButtonHiddenOrCoveredSinceItWasFocusedIsNeverPressed) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* then;  // where the focus goes; empty: it clears
    };
    const Case cases[] = {
        {"hidden", [&] { Object("OK").SetActive(false); }, "/Canvas/Below"},
        {"no longer interactable",
         [&] { Object("OK").GetComponent<engine::Button>()->SetInteractable(false); },
         "/Canvas/Below"},
        {"covered by a panel",
         [&] {
             engine::SceneObject& popup = MakeCanvas("Popup", 1);
             MakeImage("Shade", popup, {0, 0}, {1920, 1080});
         },
         ""},
        {"under a full-screen ad",
         [&] {
             world.Get<engine::AdDisplay>().fullScreen =
                 engine::FullScreenAdView{"Interstitial", 3.0f, false};
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusOn("OK");
        c.arrange();
        EXPECT_TRUE(focus.Activate(true)) << "the press was the focus's, not the game's";
        EXPECT_EQ(focus.FocusedPath(), c.then);
        EXPECT_EQ(focus.HasFocus(), *c.then != '\0');
        EXPECT_EQ(TotalClicks(), 0);

        // Put the screen back.
        Object("OK").SetActive(true);
        Object("OK").GetComponent<engine::Button>()->SetInteractable(true);
        if (engine::SceneObject* popup = world.FindByPath("/Popup")) world.Destroy(*popup);
        world.Get<engine::AdDisplay>().fullScreen.reset();
        Step();
        focus.Clear();
    }
}

TEST_F(UiFocusTest, AHeldButtonIsHeldWhileTheKeyIsDown) {
    engine::SceneObject& pedal = MakeImage("Pedal", *canvas, {0, -480}, {200, 80});
    auto* hold = pedal.AddComponent<engine::HoldButton>();
    hold->inputButton = "Accelerate";
    Step();
    FocusOn("Pedal");

    EXPECT_TRUE(focus.Activate(true));
    EXPECT_TRUE(hold->IsHeld());
    EXPECT_EQ(focus.HeldPath(), "/Canvas/Pedal");
    Step(30);
    EXPECT_TRUE(hold->IsHeld()) << "held for as long as the key is down";
    EXPECT_TRUE(world.GetInput().GetButton("Accelerate"));

    focus.Move(FocusMove::Previous);  // moving on while held lets nothing go
    EXPECT_TRUE(hold->IsHeld());
    focus.Deactivate();
    EXPECT_FALSE(hold->IsHeld());
    EXPECT_TRUE(focus.HeldPath().empty());
    Step();
    EXPECT_FALSE(world.GetInput().GetButton("Accelerate"));
    EXPECT_EQ(TotalClicks(), 0) << "the other buttons were never pressed";
}

TEST_F(UiFocusTest, TheFocusFollowsTheScreen) {
    FocusOn("OK");
    RectOf(Object("OK")).SetAnchoredPosition({0, -100});  // a button that slides keeps it
    focus.Follow();
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/OK");

    // Below is nearest, but the focus does not wander onto a video offer by itself.
    ButtonOf("Below").videoOffer = true;
    Object("OK").SetActive(false);
    focus.Follow();
    EXPECT_EQ(focus.FocusedPath(), "/Canvas/Left") << "to the nearest one left";

    canvas->SetActive(false);
    focus.Follow();
    EXPECT_FALSE(focus.HasFocus());
    EXPECT_FALSE(focus.Mark());
    focus.Move(FocusMove::Next);
    EXPECT_FALSE(focus.HasFocus()) << "nothing to focus";
}

// While a full-screen ad is up its close button is the one thing a tap reaches, so it is the one
// thing the focus reaches too: a player without a mouse can close the ad.
TEST_F(UiFocusTest, TheCloseButtonOfAFullScreenAdCanBeFocusedAndPressed) {
    auto& ads = world.Get<engine::AdDisplay>();
    bool closed = false;
    ads.onClose = [&] { closed = true; };
    ads.fullScreen = engine::FullScreenAdView{"Interstitial", 2.0f, false};
    focus.Move(FocusMove::Next);
    EXPECT_FALSE(focus.HasFocus()) << "not before the ad can be closed";

    ads.fullScreen->closable = true;
    EXPECT_TRUE(focus.Activate(true));
    EXPECT_TRUE(focus.FocusesAdClose());
    const auto mark = focus.Mark();
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->onAd) << "drawn over the ad";
    EXPECT_TRUE(focus.Activate(true));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ads.fullScreen);
    EXPECT_EQ(TotalClicks(), 0);

    focus.Follow();
    EXPECT_TRUE(focus.HasFocus());
    EXPECT_FALSE(focus.FocusesAdClose()) << "back on the buttons the ad covered";
}

// The main menu in the window: Enter shows the focus on Play with the outline around it, a click
// elsewhere takes the outline away, and Enter twice presses Play, which leaves the menu.
TEST(UiFocusWindow, EnterOutlinesPlayOnTheMainMenuAClickClearsItAndASecondEnterPressesIt) {
    testing_support::ContentWindow window{/*pointerPicking=*/false};
    ASSERT_TRUE(window.scenesRegistered);
    if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
    engine::World& world = window.world;
    std::unique_ptr<app::Desktop>& desktop = window.desktop;
    std::ostringstream out;
    // The day's reward is taken, so its calendar stays shut over the menu.
    testing_support::AtAnOrdinaryNoon(world);
    const game::DayStamp::Date today = game::DayStamp::TodayDate(world);
    game::DayStamp::Write(world.Prefs(), "NextDay", today.dayOfYear + 1, today);
    ASSERT_TRUE(app::OpenFirstScene(world, window.content, "MainMenu", out)) << out.str();

    auto frame = [&] {
        ASSERT_TRUE(desktop->PumpEvents());
        world.Step(1.0f / 60);
    };
    auto key = [&](SDL_Scancode code) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = code;
            SDL_PushEvent(&e);
            frame();
        }
    };
    const char* keep = std::getenv("HW_SCREENSHOT_DIR");
    const auto dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    // Whether the pixel a little above the middle of Play's top edge is the outline's yellow.
    engine::RectTransform* play =
        world.FindByPath("/Canvas/MainMenuPanel/PlayButton")->GetComponent<engine::RectTransform>();
    auto outlined = [&](const char* name) {
        const auto file = dir / name;
        EXPECT_TRUE(desktop->WriteScreenshot(file));
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
        if (!data) return false;
        const auto c = play->ScreenCorners();
        const float unit = std::max(1.0f, static_cast<float>(h) / 720.0f);
        const int x = static_cast<int>((c[1].x + c[2].x) * 0.5f);
        const int y = h - 1 - static_cast<int>(std::max(c[1].y, c[2].y) + 8.0f * unit);
        const unsigned char* px = &data[(static_cast<size_t>(y) * w + x) * 3];
        const bool yellow = px[0] > 200 && px[1] > 170 && px[2] < 90;
        stbi_image_free(data);
        if (!keep) std::filesystem::remove(file);
        return yellow;
    };
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_FALSE(outlined("focus-none.png")) << "nothing is focused before a key";

    key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(outlined("focus-main-menu-play.png"));
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainMenu") << "the first Enter only shows it";

    // A click off the buttons (the bottom-left corner of the background).
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 4;
    click.button.y = desktop->DrawableSize().y - 4;
    SDL_PushEvent(&click);
    frame();
    click.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&click);
    frame();
    EXPECT_FALSE(outlined("focus-cleared.png")) << "a mouse click clears the focus";

    key(SDL_SCANCODE_RETURN);
    key(SDL_SCANCODE_KP_ENTER);
    for (int i = 0; i < 60 * 15 && world.Scenes().ActiveSceneName() == "MainMenu"; ++i)
        frame();
    EXPECT_NE(world.Scenes().ActiveSceneName(), "MainMenu") << "Play was pressed";
}

}  // namespace
