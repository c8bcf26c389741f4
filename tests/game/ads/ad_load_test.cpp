// The timed loading panel: its three phases, its completion, the time scale, requests that wait
// for a running panel, and a newer panel replacing an older one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/ad_load.hpp"
#include "game/ui_motion/timer_scheduler.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "support/world_fixture.hpp"

namespace {

using game::AdLoad;

class AdLoadTest : public testing_support::WorldTest {
  protected:
    // A panel as a scene authors it: a canvas with the filling bar below it.
    AdLoad& MakePanel(const std::string& name) {
        // Everything the panel refers to is created and assigned between BeginBatch and EndBatch,
        // so the panel has its canvas and filler by the time the batch ends.
        world.BeginBatch();
        engine::SceneObject& root = world.CreateObject(name);
        auto* canvas = root.AddComponent<engine::Canvas>();
        engine::SceneObject& bar = world.CreateObject("Bar", &root);
        auto* image = bar.AddComponent<engine::Image>();
        image->type = engine::Image::Type::Filled;
        auto* panel = root.AddComponent<AdLoad>();
        panel->loadingCanvas = canvas;
        panel->loadingFiller = image;
        world.EndBatch();
        return *panel;
    }
    float Fill(AdLoad& panel) { return panel.loadingFiller->FillAmount(); }
    // Steps until `seconds` of game time have passed since `start`.
    void StepTo(double start, double seconds) {
        // The target is an absolute moment, so calls that share one start do not add up:
        // StepTo(start, 1.5) after StepTo(start, 0.95) advances about 0.55 s.
        StepUntil([&] { return world.GetTime().time >= start + seconds; });
    }
};

TEST_F(AdLoadTest, AnEmptyBarForASecondThenItFillsThenItHoldsThenTheCompletionRuns) {
    AdLoad& panel = MakePanel("Loading");
    EXPECT_EQ(AdLoad::Instance, &panel);
    EXPECT_FALSE(panel.IsShown()) << "idle between requests";
    int completions = 0;
    const double start = world.GetTime().time;
    panel.ShowPanel([&] { ++completions; }, false);
    EXPECT_TRUE(panel.IsShown());
    StepTo(start, 0.95);
    EXPECT_FLOAT_EQ(Fill(panel), 0.0f);
    StepTo(start, 1.5);
    // The bar fills during the second second, so at 1.5 s it stands at (1.5 - 1.0) / 1.0 = 0.5.
    // The tolerance absorbs the overshoot of the last step.
    EXPECT_NEAR(Fill(panel), 0.5f, 0.05f);
    StepTo(start, 2.1);
    EXPECT_FLOAT_EQ(Fill(panel), 1.0f);
    // 2.95 and 3.05 bracket the end of the panel at three seconds: one second empty, one filling,
    // one holding full.
    StepTo(start, 2.95);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(panel.IsShown());
    StepTo(start, 3.05);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(panel.IsShown()) << "without SceneShift the panel hides itself";
    EXPECT_EQ(game::TimerScheduler::TimersCount(world), 0);

    // With SceneShift it stays up for the next scene's panel.
    panel.ShowPanel(nullptr, true);
    // 3.1 s takes the panel past its three seconds. Shown and running are separate states: this
    // panel has finished but is still visible, and a null completion is accepted.
    StepFor(3.1);
    EXPECT_TRUE(panel.IsShown());
    EXPECT_FALSE(panel.IsRunning());
}

TEST_F(AdLoadTest, ThePanelStandsStillAtTimeScaleZero) {
    AdLoad& panel = MakePanel("Loading");
    int completions = 0;
    panel.ShowPanel([&] { ++completions; }, false);
    // This stops the panel in mid-fill, near 0.5, where any further movement of the bar would
    // show. An empty or full bar would look frozen anyway.
    StepFor(1.5);
    const float fill = Fill(panel);
    EXPECT_GT(fill, 0.3f);
    world.GetTime().timeScale = 0.0f;
    // Five seconds is longer than a whole panel, so a timer that ignored the time scale would have
    // completed here.
    StepFor(5.0);
    EXPECT_FLOAT_EQ(Fill(panel), fill);
    EXPECT_EQ(completions, 0);
    world.GetTime().timeScale = 1.0f;
    // Only the 1.5 s before the pause count, so 1.5 + 1.6 = 3.1 s just passes the three-second
    // end.
    StepFor(1.6);
    EXPECT_EQ(completions, 1);
}

TEST_F(AdLoadTest, ASecondRequestWaitsForTheFirstAndGetsAPanelOfItsOwn) {
    AdLoad& panel = MakePanel("Loading");
    std::vector<std::string> done;
    const double start = world.GetTime().time;
    panel.ShowPanel([&] { done.push_back("settings"); }, false);
    Step(3);
    panel.ShowPanel([&] { done.push_back("wardrobe"); }, false);  // another button, a moment later
    // The count covers waiting requests only; the running one is not included.
    EXPECT_EQ(panel.QueuedRequests(), 1);
    StepTo(start, 3.05);
    EXPECT_EQ(done, std::vector<std::string>{"settings"});
    EXPECT_TRUE(panel.IsShown()) << "the waiting request's panel starts at once";
    EXPECT_FLOAT_EQ(Fill(panel), 0.0f);
    // The second panel starts when the first ends, at about 3 s, and so ends at about 6 s. The
    // checks at 5.95 and 6.15 bracket that.
    StepTo(start, 5.95);
    EXPECT_EQ(done.size(), 1u) << "with its own three seconds";
    StepTo(start, 6.15);
    EXPECT_EQ(done, (std::vector<std::string>{"settings", "wardrobe"}));
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(panel.IsRunning());
}

TEST_F(AdLoadTest, ACompletionThatChangesTheSceneDropsTheWaitingRequests) {
    world.Scenes().Register("Next", [](engine::World&) { return true; });
    AdLoad& panel = MakePanel("Loading");
    for (const bool sceneShift : {false, true}) {
        SCOPED_TRACE(sceneShift ? "SceneShift" : "a load asked by the completion");
        // Both passes expect the same message, so the log is cleared to keep the first pass from
        // satisfying the second.
        log.Clear();
        int waiting = 0;
        panel.ShowPanel([&] { world.Scenes().LoadScene("Next"); }, sceneShift);
        panel.ShowPanel([&] { ++waiting; }, false);
        // Two panels in a row take about six seconds, so the waiting completion would have run by
        // now had it stayed in the queue.
        StepFor(6.5);
        EXPECT_EQ(world.Scenes().ActiveSceneName(), "Next");
        EXPECT_EQ(waiting, 0);
        EXPECT_EQ(panel.QueuedRequests(), 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "1 waiting panel request(s) dropped"));
    }
}

TEST_F(AdLoadTest, ANewerPanelReplacesTheOlderOneWhoseCompletionNeverRuns) {
    AdLoad& older = MakePanel("OldLoading");
    int completions = 0;
    older.ShowPanel([&] { ++completions; }, true);
    StepFor(2.0);
    AdLoad& newer = MakePanel("NewLoading");  // the next scene's panel
    EXPECT_EQ(AdLoad::Instance, &newer);
    // The older panel was 2 s into its three when it was replaced. At 4 s its completion would be
    // overdue, so a count of zero means it was cancelled, not merely pending.
    StepFor(2.0);
    // The lookup goes by name because the reference older must not be used once its object is
    // destroyed.
    EXPECT_EQ(world.FindByName("OldLoading"), nullptr);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(game::TimerScheduler::TimersCount(world), 0);
    EXPECT_TRUE(newer.Object().KeptAcrossLoads());
}

TEST_F(AdLoadTest, WithoutAPanelTheCompletionRunsAtOnce) {
    int completions = 0;
    game::ShowLoadingPanel(
        world, [&] { ++completions; }, false);
    // No step comes between the call and this check, so the completion ran inside
    // ShowLoadingPanel.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No loading panel"));
}

}  // namespace
