// What the autoplay bot reads off the screen and how a run counts it: only what a player can see
// (nothing off the screen, faded out or clipped away), a win from the success panel as it is
// shown (its title and its buttons, also under an offer popup), never from a word in some text,
// the mode and level on the HUD, and the exit code of a run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_report.hpp"
#include "app/autoplay_screen.hpp"
#include "app/autoplay_verdict.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace {

using app::autoplay::EndPanel;
using app::autoplay::LevelId;
using app::autoplay::LevelResult;
using app::autoplay::Outcome;
using app::autoplay::ReadEndPanel;
using app::autoplay::ScreenView;
using app::autoplay::Verdict;

// The tests build real UI objects in the fixture's world and read them back through ScreenReader,
// so what is checked is the reading of a scene and not of a view made by hand. An object's path
// follows from the names given to the helpers: the title of panel "Win" is /Canvas/Win/Title.
class AutoplayReading : public ui_testing::UiTest {
  protected:
    AutoplayReading() { canvas = &MakeCanvas("Canvas"); }

    engine::SceneObject& Text(const std::string& name, engine::SceneObject& parent, glm::vec2 at,
                              const std::string& text) {
        engine::SceneObject& o = MakeRect(name, parent, at, {900, 80});
        o.AddComponent<engine::Text>()->SetText(text);
        return o;
    }
    engine::SceneObject& Button(const std::string& name, engine::SceneObject& parent, glm::vec2 at,
                                const std::string& label) {
        engine::SceneObject& o = MakeImage(name, parent, at, {240, 100});
        o.AddComponent<engine::Button>();
        // The label is a child object, so the button is found under its own path while the text
        // sits one level below it, in "Label".
        Text("Label", o, {0, 0}, label);
        return o;
    }
    // A panel as the game's end panels are: a title and buttons below it.
    engine::SceneObject& Panel(const std::string& name, const std::string& title,
                               const std::vector<std::string>& buttons,
                               engine::SceneObject* parent = nullptr) {
        // Without a parent the panel goes on the canvas that is current at the time of the call,
        // which matters to tests that replace the canvas between cases.
        engine::SceneObject& panel =
            MakeImage(name, parent ? *parent : *canvas, {0, 0}, {1600, 900});
        Text("Title", panel, {0, 350}, title);
        float x = -300;
        // The label is also the object's name, so equal labels on one panel would share a path.
        // Starting at -300 in steps of 300, buttons 240 wide keep a gap of 60.
        for (const std::string& label : buttons) {
            Button(label, panel, {x, -340}, label);
            x += 300;
        }
        return panel;
    }

    // Steps the world first, so that the reading follows the changes just made. The view is
    // returned by value: after another change a test has to call this again.
    ScreenView Read() {
        Step();
        return app::autoplay::ScreenReader(world).Read();
    }
    // Looks for the exact path among buttons and texts alike. A button that refuses taps still
    // counts as listed.
    static bool Lists(const ScreenView& view, const std::string& path) {
        for (const auto& b : view.buttons)
            if (b.path == path) return true;
        for (const auto& t : view.texts)
            if (t.path == path) return true;
        return false;
    }

    // Points to an object in the world and does not keep it alive. A test that destroys the canvas
    // must set this again before it uses a helper.
    engine::SceneObject* canvas = nullptr;
};

TEST_F(AutoplayReading, WhatAPlayerCannotSeeIsNotRead) {
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject& panel)> arrange;
        // The first flag is for the panel's title, the second for its "Next" button.
        bool text, button;  // still read
    };
    const Case cases[] = {
        {"shown", [](engine::SceneObject&) {}, true, true},
        {"off the screen",
         [](engine::SceneObject& p) {
             // The panel is 1600 wide, so centred at 1800 its left edge is at 1000, past the
             // screen's right edge at 960.
             RectOf(p).SetAnchoredPosition({1800, 0});
         },
         false, false},
        {"faded out",
         [](engine::SceneObject& p) { p.AddComponent<engine::CanvasGroup>()->alpha = 0; }, false,
         false},
        {"clipped away by a mask",
         [](engine::SceneObject& p) {
             p.AddComponent<engine::RectMask>();
             // A height of 200 leaves -100 to 100 visible. The title at 350 covers 310 to 390 and
             // the button at -340 covers -390 to -290, so neither shows through the mask.
             RectOf(p).sizeDelta = {1600, 200};  // the title and the button lie outside
         },
         false, true},  // the button is listed, with the clip as its refusal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its panel at the same path, so the one before has to be gone first, or
        // its title and button could be found in place of the new ones.
        if (engine::SceneObject* old = world.FindByPath("/Canvas/Win")) world.Destroy(*old);
        Step();
        engine::SceneObject& panel = Panel("Win", "Level Complete", {"Next"});
        c.arrange(panel);
        const ScreenView view = Read();
        EXPECT_EQ(Lists(view, "/Canvas/Win/Title"), c.text);
        EXPECT_EQ(Lists(view, "/Canvas/Win/Next"), c.button);
        // A win takes both the title and a button. The masked panel still lists its button but has
        // lost its title, and so is no result.
        EXPECT_EQ(ReadEndPanel(view).verdict, c.text && c.button ? Verdict::Won : Verdict::None);
    }

    // A button partly on the screen is shown, but a tap at its centre, off the screen, is refused.
    if (engine::SceneObject* old = world.FindByPath("/Canvas/Win")) world.Destroy(*old);
    // 240 wide and centred at 960, the button spans 840 to 1080: its left half shows, while its
    // centre falls right on the screen's edge, which already counts as off it.
    Button("Edge", *canvas, {960, 0}, "Next");
    const ScreenView view = Read();
    // An assertion that ends the test, because the next line indexes the first button.
    ASSERT_EQ(view.buttons.size(), 1u);
    EXPECT_NE(view.buttons[0].refusal.find("off the screen"), std::string::npos)
        << view.buttons[0].refusal;
}

TEST_F(AutoplayReading, AWinIsTheSuccessPanelAsShownNeverAWordInSomeText) {
    struct Case {
        const char* name;
        // Runs only when the loop calls it. The lambdas reach the canvas through the fixture, so
        // they build on the one made for their own case and not on the one that stood when the
        // table was written.
        std::function<void()> arrange;
        Verdict verdict;
        const char* panel;
    };
    const Case cases[] = {
        {"the success panel",
         [&] {
             Panel("Win", "Level Complete", {"Next", "Home"});
         },
         Verdict::Won, "/Canvas/Win"},
        {"a variant with its own button",
         [&] { Panel("UnlockMode", "Level Complete! New mode unlocked", {"Next mode"}); },
         Verdict::Won, "/Canvas/UnlockMode"},
        {"the success panel under an offer popup",
         [&] {
             Panel("Win", "Level Complete", {"Next", "Home"});
             engine::SceneObject& top = MakeCanvas("Offer", 1);
             // The shade fills the whole 1920 by 1080 screen, so it lies over every button of the
             // success panel.
             engine::SceneObject& shade = MakeImage("Shade", top, {0, 0}, {1920, 1080});
             Panel("Double", "Double your coins?", {"Watch video", "No thanks"}, &shade);
         },
         Verdict::Won, "/Canvas/Win"},
        {"the failure panel",
         [&] {
             Panel("Loose", "Level Failed", {"Restart", "Home"});
         },
         Verdict::Lost, "/Canvas/Loose"},
        {"the failure panel beside a success panel",
         [&] {
             // The success panel is complete and comes first, but a failure beside it decides the
             // verdict and names the panel.
             Panel("Win", "Level Complete", {"Next"});
             Panel("Loose", "Level Failed", {"Restart"});
         },
         Verdict::Lost, "/Canvas/Loose"},
        // An instruction is no result, whatever it says.
        {"an instruction that says complete",
         [&] { Panel("Instruction", "Complete the laundry, then go home", {"OK"}); }, Verdict::None,
         ""},
        {"an instruction that says Level Complete",
         [&] { Panel("Instruction", "Level Complete? Not until the towels are folded", {"OK"}); },
         Verdict::None, ""},
        {"a title without its panel's buttons",
         [&] {
             // "Next" hangs on the canvas and not below "Win", so it does not count towards the
             // panel, though a player would see both together.
             Panel("Win", "Level Complete", {});
             Button("Next", *canvas, {0, -500}, "Next");  // not the panel's
         },
         Verdict::None, ""},
        {"a title on a button",
         [&] {
             // The same words as a success title, but as a button's label.
             Button("Banner", *canvas, {0, 0}, "Level Complete");
         },
         Verdict::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole canvases go, not just panels, because one case adds a second canvas, "Offer", that
        // would cover the cases after it. The canvas member points to a destroyed object from here
        // until it is set again below.
        for (const char* path : {"/Canvas", "/Offer"})
            if (engine::SceneObject* old = world.FindByPath(path)) world.Destroy(*old);
        Step();
        canvas = &MakeCanvas("Canvas");
        c.arrange();
        const ScreenView view = Read();
        const EndPanel end = ReadEndPanel(view);
        EXPECT_EQ(end.verdict, c.verdict);
        // The panel is named by its path, and the name is empty when there is no verdict.
        EXPECT_EQ(end.panel, c.panel);
    }

    // Under the offer the success panel's buttons are shown, though a tap cannot reach them.
    world.Destroy(*canvas);
    Step();
    canvas = &MakeCanvas("Canvas");
    // Index 2 is the case with the offer popup; a row put in before it in the table would change
    // what is tested here.
    cases[2].arrange();
    bool found = false;
    for (const auto& b : Read().buttons)
        if (b.path == "/Canvas/Win/Next") {
            found = true;
            // Only the start of the covering path is compared. The offer's own panel is a child of
            // the shade, and its "Watch video" stands at the very spot of "Next", at -300 and
            // -340, so anything found on top there has a path that begins with /Offer/Shade.
            EXPECT_NE(b.refusal.find("covered at its centre by /Offer/Shade"), std::string::npos)
                << b.refusal;
        }
    // Without this the test would also pass if the button were not listed at all, since the check
    // in the loop would never run.
    EXPECT_TRUE(found);
}

TEST_F(AutoplayReading, TheItemPricesTheCoinCounterTheDialogueBoxAndAStartButtonAreRead) {
    Text("CoinText", MakeRect("Coins", *canvas, {-800, 450}, {300, 100}), {0, 0}, "350");
    engine::SceneObject& items = MakeImage("ItemPop", *canvas, {0, 0}, {1200, 800});
    float x = -300;
    // Each price sits in the same slot as its "Buy" button and two levels down, in Price/Text. The
    // two slots have different prices, so a button that took its neighbour's price would show up
    // below.
    for (const char* price : {"150", "200"}) {
        engine::SceneObject& slot =
            MakeImage(std::string("Item") + price, items, {x, 100}, {200, 200});
        Text("Text", MakeRect("Price", slot, {0, -120}, {240, 64}), {0, 0}, price);
        Button("Buy", slot, {0, -220}, "Buy");
        x += 400;
    }
    // The label holds no word that marks a task, so the flag checked below cannot come from it.
    Button("StartTask", *canvas, {0, -450}, "Pour the milk");

    ScreenView view = Read();
    EXPECT_EQ(view.CoinCounter(), 350);
    EXPECT_FALSE(view.dialogue);
    // The price is kept as an optional, so a "Buy" whose price was not read fails the comparison
    // instead of dropping out of it. The order of the list is compared as well.
    std::vector<std::pair<std::string, std::optional<int>>> prices;
    for (const auto& b : view.buttons) {
        if (b.label == "Buy") prices.emplace_back(b.path, b.price);
        if (b.path == "/Canvas/StartTask") {
            EXPECT_TRUE(b.taskButton) << "tapped whatever it says";
        }
    }
    EXPECT_EQ(prices,
              (std::vector<std::pair<std::string, std::optional<int>>>{
                  {"/Canvas/ItemPop/Item150/Buy", 150}, {"/Canvas/ItemPop/Item200/Buy", 200}}));

    // The dialogue box shows as long as a text of it does, with or without its buttons.
    engine::SceneObject& box = MakeImage("Dialog", *canvas, {0, -300}, {1400, 300});
    Text("Line", box, {0, 0}, "Good morning!");
    EXPECT_TRUE(Read().dialogue);
    // The line of text is a child of the box and goes out of sight with it.
    box.SetActive(false);
    EXPECT_FALSE(Read().dialogue);
}

TEST(AutoplayLevelInPlay, TheHudsTagNamesTheModeAndLevel) {
    struct Case {
        const char* text;
        int mode, level;  // 0: not a tag
    };
    // The tag has to be the whole text, with both numbers in digits: "Level 3" lacks the mode, and
    // the sentence about level 2 begins like a tag but runs on. Letter case and the sign between
    // the two parts, if there is one, make no difference.
    const Case cases[] = {
        {"Mode 2 · Level 3", 2, 3},
        {"MODE 1 - LEVEL 12", 1, 12},
        {"mode 3 level 1", 3, 1},
        {"Level 3", 0, 0},
        {"Mode 1 · Level 2 is the hard one", 0, 0},
        {"Mode one · Level two", 0, 0},
    };
    for (const Case& c : cases) {
        ScreenView view;
        // The last field tells whether the text is on a button. The case after the loop sets it to
        // true on a well-formed tag, which is then refused for that reason alone.
        view.texts.push_back({"/Canvas/Hud/Tag", c.text, false});
        const auto read = app::autoplay::ReadLevelInPlay(view);
        // Both directions are checked here; rows that are no tag then skip the rest, where the
        // value is read.
        ASSERT_EQ(read.has_value(), c.mode != 0) << c.text;
        if (!read) continue;
        EXPECT_EQ(read->mode, c.mode) << c.text;
        EXPECT_EQ(read->level, c.level) << c.text;
        EXPECT_EQ(read->text, c.text);
    }
    ScreenView onButton;
    onButton.texts.push_back({"/Canvas/Go/Label", "Mode 1 · Level 1", true});
    EXPECT_FALSE(app::autoplay::ReadLevelInPlay(onButton)) << "a button's label is no tag";
}

// The other fields keep their defaults. A result made this way brings no camera trouble, as the
// plain cases below exit with 0.
LevelResult Result(int mode, int level, Outcome outcome) {
    LevelResult r;
    r.level = {mode, level};
    r.outcome = outcome;
    return r;
}

// The result with its camera's follow frames and blocked frames, and the run's limit.
LevelResult Camera(LevelResult r, uint64_t frames, uint64_t blocked, std::optional<double> limit) {
    r.camera = {frames, blocked};
    r.cameraLimit = limit;
    return r;
}

TEST(AutoplayReport, ARunExitsZeroOnlyWhenEveryLevelItSetOutToPlayWasCompleted) {
    // The levels the run set out to play. Exit code and summary are counted over this list, not
    // over the results: a result for level 1 of mode 3 adds nothing, and both levels here stay
    // "not played".
    const std::vector<LevelId> two = {{1, 1}, {1, 2}};
    struct Case {
        const char* name;
        std::vector<LevelResult> results;
        int code;
        const char* summary;
    };
    // One completion settles a level whether a failure came before or after it, and that failure
    // is not counted. The camera limit is a percentage and must be exceeded: 21 of 1000 frames is
    // 2.1 and fails the run, 20 is exactly 2 and passes. Half the frames blocked passes too when
    // no limit is set. A level over the limit still counts as completed, though the exit code is
    // 1.
    const Case cases[] = {
        {"all completed",
         {Result(1, 1, Outcome::Completed), Result(1, 2, Outcome::Completed)},
         0,
         "2 of 2 levels completed, 0 stuck, 0 failed ("},
        {"one skipped (a save under --watch)",
         {Result(1, 1, Outcome::Completed), Result(1, 2, Outcome::Skipped)},
         1,
         "1 of 2 levels completed, 0 stuck, 0 failed, 1 skipped ("},
        {"failed, then completed",
         {Result(1, 1, Outcome::Failed), Result(1, 1, Outcome::Completed),
          Result(1, 2, Outcome::Completed)},
         0,
         "2 of 2 levels completed, 0 stuck, 0 failed ("},
        {"completed, then failed on a replay",
         {Result(1, 1, Outcome::Completed), Result(1, 1, Outcome::Failed),
          Result(1, 2, Outcome::Completed)},
         0,
         "2 of 2 levels completed, 0 stuck, 0 failed ("},
        {"one stuck",
         {Result(1, 1, Outcome::Stuck), Result(1, 2, Outcome::Completed)},
         1,
         "1 of 2 levels completed, 1 stuck, 0 failed ("},
        {"the run ended first",
         {Result(1, 1, Outcome::Completed)},
         1,
         "1 of 2 levels completed, 0 stuck, 0 failed, 1 not played ("},
        {"another level's result",
         {Result(3, 1, Outcome::Completed)},
         1,
         "0 of 2 levels completed, 0 stuck, 0 failed, 2 not played ("},
        {"completed, one with its camera blocked above the limit",
         {Result(1, 1, Outcome::Completed), Camera(Result(1, 2, Outcome::Completed), 1000, 21, 2)},
         1,
         "2 of 2 levels completed, 0 stuck, 0 failed, 1 above the camera limit ("},
        {"at the limit, or above it without a limit set",
         {Camera(Result(1, 1, Outcome::Completed), 1000, 20, 2),
          Camera(Result(1, 2, Outcome::Completed), 1000, 500, std::nullopt)},
         0,
         "2 of 2 levels completed, 0 stuck, 0 failed ("},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::autoplay::ExitCode(c.results, two), c.code) << c.name;
        const std::string summary = app::autoplay::SummaryLine(c.results, two, 1.0, 1.0);
        // The fragments end with the bracket that opens the times, so a count that should not be
        // there, such as "1 skipped", breaks the match, while the times themselves are left out.
        EXPECT_NE(summary.find(c.summary), std::string::npos) << c.name << ": " << summary;
    }
}

// One result is changed step by step, so every check builds on the fields set before it; the times
// stay the same to the end.
TEST(AutoplayReport, TheLevelLineNamesWhatTheBotRead) {
    LevelResult r = Result(1, 2, Outcome::Completed);
    r.gameSeconds = 41.3;
    r.wallMilliseconds = 612;
    r.shown = app::autoplay::LevelInPlay{1, 2, "Mode 1 · Level 2"};
    r.end = {Verdict::Won, "/Canvas/Win", "Level Complete"};
    // Compared whole, line break included: with no follow frames recorded the line has no camera
    // part.
    EXPECT_EQ(app::autoplay::LevelLine(r),
              "autoplay: mode 1 level 2: completed in 41.3 s of game time (612 ms); the HUD "
              "showed \"Mode 1 · Level 2\", then \"Level Complete\" on /Canvas/Win\n");

    r.outcome = Outcome::Skipped;
    // The result is for level 2 and the HUD names level 1, which is what adds "(another level)".
    r.shown = app::autoplay::LevelInPlay{1, 1, "Mode 1 · Level 1"};
    EXPECT_NE(app::autoplay::LevelLine(r).find("skipped after 41.3 s of game time (612 ms); the "
                                               "HUD showed \"Mode 1 · Level 1\" (another level)"),
              std::string::npos);

    r.outcome = Outcome::Stuck;
    r.shown.reset();
    // With the end panel emptied, the part that starts with "then" drops out of the line.
    r.end = {};
    EXPECT_EQ(app::autoplay::LevelLine(r),
              "autoplay: mode 1 level 2: stuck after 41.3 s of game time (612 ms); the HUD "
              "showed no mode and level\n");

    // 25 of 2046 frames is 1.22 percent, printed as 1.2. That is below the limit of 2, so the
    // limit is not mentioned.
    r = Camera(r, 2046, 25, 2);
    EXPECT_EQ(app::autoplay::LevelLine(r),
              "autoplay: mode 1 level 2: stuck after 41.3 s of game time (612 ms); the HUD "
              "showed no mode and level; the camera was blocked in 1.2% of 2046 follow frames\n");
    // 250 of 2046 is 12.2 percent, above the limit, and only now does the line name the limit.
    r = Camera(r, 2046, 250, 2);
    EXPECT_NE(app::autoplay::LevelLine(r).find(
                  "; the camera was blocked in 12.2% of 2046 follow frames (above the 2% limit)\n"),
              std::string::npos);
}

}  // namespace
