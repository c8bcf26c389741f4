/*
 * Checks clicking and pressing UI elements by their scene path, both when the click goes through
 * and when it must be refused. The fixture builds a small scene whose button counts its clicks.
 * The refusal test rebuilds that scene for each case, puts one obstacle in the way, and expects
 * the query, the click and the press to agree, with a reason that names the path. The last test
 * holds a full-screen ad over the same button and then removes it.
 */
#include "platform/ui/click_by_path.hpp"

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sdk/ad_display.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

namespace engine {
namespace {

using ::testing::HasSubstr;

// A canvas with a panel holding an OK button (an image with a label), and an object off the
// canvas.
class ClickByPathTest : public ui_testing::UiTest {
  protected:
    ClickByPathTest() { Build(); }

    // Clears the previous scene, if any, and builds it afresh.
    void Build() {
        // On the first call none of these exist and the lookups give null. Popup is made by only
        // one case, and left in place it would cover the button in the cases after it.
        for (auto* o :
             {world.FindByPath("/Canvas"), world.FindByPath("/Loose"), world.FindByPath("/Popup")})
            if (o) world.Destroy(*o);
        // A frame passes before new objects are made under the same paths as the destroyed ones.
        Step();
        clicks = 0;
        canvas = &MakeCanvas("Canvas");
        panel = &MakeRect("Panel", *canvas, {0, 0}, {800, 600});
        // The panel is centred on a 1920 x 1080 screen with y pointing up, so the button's centre
        // is at (960, 540 - 200) = (960, 340).
        ok = &MakeImage("OkButton", *panel, {0, -200}, {200, 80});
        button = ok->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // The label lies over the button's centre, so a pointer there meets the text first and the
        // click has to reach the button above it in the hierarchy.
        MakeRect("Label", *ok, {0, 0}, {180, 60}).AddComponent<Text>()->SetText("OK");
        world.CreateObject("Loose");  // not on a canvas
    }

    // Build replaces these pointers, and those from an earlier scene must not be used after it.
    SceneObject* canvas;
    SceneObject* panel;
    SceneObject* ok;
    Button* button;
    int clicks = 0;
};

TEST_F(ClickByPathTest, ClicksAnElementThroughTheDispatcher) {
    EXPECT_TRUE(ui::CanClickByPath(world, "/Canvas/Panel/OkButton"));
    // Asking whether a click is possible must not perform one.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui::ClickByPath(world, "/Canvas/Panel/OkButton"));
    EXPECT_TRUE(ui::ClickByPath(world, "/Canvas/Panel/OkButton/Label")) << "reaches the button";
    EXPECT_EQ(clicks, 2);
}

TEST_F(ClickByPathTest, RefusesWhatAPlayerCouldNotClick) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* path;
        const char* reason;
    };
    // The arrange functions reach panel, ok and button through the fixture when they are called,
    // so they change the scene Build has just made and not the one standing when this table was
    // filled.
    const Case cases[] = {
        {"missing", [] {}, "/Canvas/Panel/Cancel", "no object has this path"},
        {"inactive", [&] { panel->SetActive(false); }, "/Canvas/Panel/OkButton", "inactive"},
        {"no handler", [] {}, "/Canvas/Panel", "handles clicks"},
        {"button disabled", [&] { button->SetEnabled(false); }, "/Canvas/Panel/OkButton",
         "handles clicks"},
        {"not on a canvas", [&] { world.FindByPath("/Loose")->AddComponent<Button>(); }, "/Loose",
         "not on a canvas"},
        {"canvas disabled", [&] { canvas->GetComponent<Canvas>()->SetEnabled(false); },
         "/Canvas/Panel/OkButton", "canvas /Canvas is disabled"},
        {"not interactable", [&] { button->SetInteractable(false); }, "/Canvas/Panel/OkButton",
         "not interactable"},
        {"group not interactable",
         [&] { panel->AddComponent<CanvasGroup>()->interactable = false; },
         "/Canvas/Panel/OkButton", "not interactable"},
        {"group lets the pointer through",
         [&] { panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "/Canvas/Panel/OkButton", "takes no pointer hits"},
        {"no raycast target",
         [&] {
             // Both graphics must be switched off, since either one alone would still take the hit
             // at the button's centre.
             ok->GetComponent<Image>()->raycastTarget = false;
             world.FindByPath("/Canvas/Panel/OkButton/Label")->GetComponent<Text>()->raycastTarget =
                 false;
         },
         "/Canvas/Panel/OkButton", "takes no pointer hits"},
        {"covered",
         [&] {
             // Shade is as large as the screen and sits on a separate canvas, so the button is
             // covered from outside its own hierarchy.
             SceneObject& popup = MakeCanvas("Popup", 1);
             MakeImage("Shade", popup, {0, 0}, {1920, 1080});
         },
         "/Canvas/Panel/OkButton", "covered at its centre by /Popup/Shade"},
        // What a player cannot see is not there to tap.
        {"off the screen",
         [&] {
             // Moves the button's centre to x = 960 + 1300 = 2260, past the right edge at 1920,
             // while y stays at 340.
             RectOf(*panel).SetAnchoredPosition({1300, 0});
         },
         "/Canvas/Panel/OkButton", "its centre (2260, 340) is off the screen (1920 x 1080)"},
        {"below the screen",
         [&] {
             // The centre lands at y = 540 - 400 - 200 = -60, under the bottom edge.
             RectOf(*panel).SetAnchoredPosition({0, -400});
         },
         "/Canvas/Panel/OkButton", "off the screen"},
        {"faded out", [&] { panel->AddComponent<CanvasGroup>()->alpha = 0.0f; },
         "/Canvas/Panel/OkButton", "invisible: the canvas groups above it give it alpha 0"},
        {"clipped away",
         [&] {
             // The panel reaches 300 below its centre, while the button now spans 360 to 440 below
             // it, wholly outside the mask. Its centre is still on the screen at y = 140, so
             // clipping is the only reason to refuse.
             panel->AddComponent<RectMask>();
             RectOf(*ok).SetAnchoredPosition({0, -400});
         },
         "/Canvas/Panel/OkButton", "clipped away by /Canvas/Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene keeps one case's obstacle out of the next, and sets clicks back to 0 for
        // the check at the end of the loop.
        Build();
        c.arrange();
        EXPECT_FALSE(ui::CanClickByPath(world, c.path));
        const ui::ClickResult r = ui::ClickByPath(world, c.path);
        EXPECT_FALSE(r);
        EXPECT_THAT(r.reason, HasSubstr(c.reason));
        EXPECT_THAT(r.reason, HasSubstr(c.path));
        const ui::ClickResult press = ui::PressByPath(world, c.path);
        EXPECT_FALSE(press);
        EXPECT_EQ(press.reason, r.reason) << "a press is refused exactly as a click is";
        EXPECT_EQ(clicks, 0);
    }
}

// Headless too, a full-screen ad covers everything: no scripted click, and no press or release
// of a pointer, reaches what is under it.
TEST_F(ClickByPathTest, NothingUnderAFullScreenAdTakesAClickOrAPress) {
    auto& ads = world.Get<AdDisplay>();
    auto& events = world.Get<PointerEvents>();
    const glm::vec2 at = RectOf(*ok).ScreenCenter();
    // This press lands on the button itself, so only the ad can keep the release below from
    // completing a click.
    events.PointerDown(at);  // pressed just before the ad comes up
    ads.fullScreen = FullScreenAdView{"Interstitial", 3.0f, false};
    const ui::ClickResult r = ui::ClickByPath(world, "/Canvas/Panel/OkButton");
    EXPECT_FALSE(r);
    EXPECT_THAT(r.reason, HasSubstr("a full-screen ad (\"Interstitial\") covers the screen"));
    EXPECT_FALSE(ui::CanClickByPath(world, "/Canvas/Panel/OkButton"));
    events.PointerUp(at);  // released over the ad
    // Unlike the pair before it, this press and release both happen while the ad is up.
    events.PointerDown(at, 3);
    events.PointerUp(at, 3);
    EXPECT_EQ(clicks, 0);

    ads.fullScreen.reset();
    EXPECT_TRUE(ui::ClickByPath(world, "/Canvas/Panel/OkButton"));
    // Exactly one: the presses made around the ad leave nothing behind that adds a click once it
    // is gone.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
