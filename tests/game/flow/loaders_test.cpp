// The loaders between scenes: the splash bar, the loading scene's banner, interstitial and
// asynchronous bar, the percentage counter and the hiding of a panel left up.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include "chain_fixture.hpp"
#include "game/ads/ad_load.hpp"
#include "game/flow/check_active_loading.hpp"
#include "game/flow/loading.hpp"
#include "game/flow/loading_canvas.hpp"
#include "game/flow/loading_script.hpp"
#include "platform/core/scene_manager.hpp"

namespace chain_test {
namespace {

class Loaders : public ChainTest {
  protected:
    float Fill(const std::string& path) {
        return Obj(path).GetComponent<engine::Image>()->FillAmount();
    }
    int Interstitials(const std::string& placement) {
        int n = 0;
        for (const auto& e : Analytics().Events())
            n +=
                e.name == "interstitial_ad" && !e.params.empty() && e.params[0].second == placement;
        return n;
    }
};

TEST_F(Loaders, TheSplashBarFillsOverItsTimeThenOffersTheAppOpenAdAndLoadsTheMenu) {
    Open("MainMenu");                  // the ads are up; home leads back to the splash scene
    world.GetTime().timeScale = 0.0f;  // a paused scene before does not hold the bar
    ASSERT_TRUE(world.Scenes().LoadSceneNow("SplashScene"));
    Step();
    auto* splash = Obj("/Splash").GetComponent<game::LoadingCanvas>();
    const std::string bar = "/Canvas/Background/Bar/Fill";
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
    Step();
    EXPECT_GT(Fill(bar), 0.0f);
    StepFor(2.5);
    EXPECT_NEAR(Fill(bar), 2.55f / 3.0f, 0.03f);
    EXPECT_FALSE(splash->SceneRequested());
    ASSERT_TRUE(ReachScene("MainMenu", 1.0));
    EXPECT_EQ(Analytics().Count("app_open_ad"), 1);
}

TEST_F(Loaders, ALoadingTimeOfZeroFillsTheBarOnTheFirstFrame) {
    engine::SceneObject& o = world.CreateObject("Splash");
    o.SetActive(false);
    engine::SceneObject& barObject = world.CreateObject("Bar", &o);
    auto* bar = barObject.AddComponent<engine::Image>();
    bar->SetFillAmount(0.0f);
    auto* splash = o.AddComponent<game::LoadingCanvas>();
    splash->loadingBar = bar;
    splash->LoadingTime = 0.0f;
    splash->Scenetoload = "NoSuchScene";  // so that this scene stays to be looked at
    o.SetActive(true);
    Step(1, 0.0f);  // even a frame of no time: no division by zero, no NaN
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_FALSE(std::isnan(splash->Fill()));
    EXPECT_TRUE(splash->SceneRequested());
    Step();
    EXPECT_EQ(bar->FillAmount(), 1.0f);
}

TEST_F(Loaders, TheLoadingSceneShowsItsInterstitialAfterTwoAndAHalfSecondsThenLoadsTheLevel) {
    Open("MainMenu");
    // A small build budget spreads the level over frames, so the bar has progress to show.
    world.Scenes().SetBuildBudget(20);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Loading"));
    Step();
    const std::string bar = "/Canvas/Background/Bar/Fill";
    EXPECT_TRUE(game::AdManager::Instance->largeBanner->IsDisplayed());
    StepFor(2.4);
    EXPECT_EQ(Interstitials("loading"), 0);
    StepFor(0.15);
    EXPECT_EQ(Interstitials("loading"), 1);
    EXPECT_EQ(Fill(bar), 0.0f);
    std::vector<float> shown;
    ASSERT_TRUE(StepUntil(
        [&] {
            world.Scenes().WaitForAsyncLoad();  // the frames do not wait on the worker's speed
            if (world.Scenes().ActiveSceneName() != "Loading") return true;
            shown.push_back(Fill(bar));
            return false;
        },
        3.0));
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainScene");
    ASSERT_FALSE(shown.empty());
    for (float f : shown)
        EXPECT_FALSE(f > 0.9f && f < 1.0f) << f;
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()), 0.0f);
    EXPECT_EQ(game::Loading::ShownProgress(0.9f), 1.0f);
    EXPECT_EQ(game::Loading::ShownProgress(0.89f), 0.89f);
    // The loader is gone with its scene, and took the large banner down.
    EXPECT_FALSE(game::AdManager::Instance->largeBanner->IsDisplayed());
}

TEST_F(Loaders, ThePercentageCounterShowsZeroToAHundredAndLoadsOnTheFrameAfter) {
    engine::SceneObject& o = world.CreateObject("Counter");
    o.SetActive(false);
    auto* text = world.CreateObject("Text", &o).AddComponent<engine::Text>();
    auto* fill = world.CreateObject("Fill", &o).AddComponent<engine::Image>();
    fill->SetFillAmount(0.0f);
    auto* counter = o.AddComponent<game::LoadingScript>();
    counter->txt = text;
    counter->fillImage = fill;
    counter->sceneToLoad = "MainMenu";
    o.SetActive(true);
    StepFor(0.45);
    EXPECT_EQ(text->GetText(), "");
    ASSERT_TRUE(StepUntil([&] { return text->GetText() == "0%"; }, 0.2));
    ASSERT_TRUE(StepUntil([&] { return text->GetText() == "100%"; }, 3.0));
    EXPECT_EQ(counter->Count(), 101);
    EXPECT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "");
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainMenu");
}

TEST_F(Loaders, APanelLeftUpIsHiddenByTheNextScenesCheck) {
    Open("MainMenu");
    game::AdLoad* panel = game::AdLoad::Instance.Get();
    ASSERT_NE(panel, nullptr);
    engine::SceneObject& check = world.CreateObject("Check");
    check.AddComponent<game::CheckActiveLoading>();
    Step();
    EXPECT_FALSE(Obj("/AdLoad/Panel").ActiveSelf());  // the panel's first child
    // The panel still shows itself when asked again.
    panel->ShowPanel({}, false);
    Step();
    EXPECT_TRUE(panel->IsShown());
}

}  // namespace
}  // namespace chain_test
