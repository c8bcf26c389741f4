// The whole scene chain headless, as a player plays it: from the splash scene through the menu,
// the wardrobe, the level selection and the loading scene into a level, through the level by
// its buttons, and home again; every step a tap on what is on screen (ui::ClickByPath).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game_app.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/audio/music_on.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/ui/click_by_path.hpp"
#include "support/device_date.hpp"

namespace {

const std::filesystem::path kContent = std::filesystem::path(HW_SOURCE_DIR) / "content";

class Chain : public ::testing::Test {
  protected:
    Chain() : world(Options()) {
        world.MakeCurrent();
        testing_support::AtAnOrdinaryNoon(world);
        engine::AdNetworkSettings ads;
        ads.watchTime = 2.0;
        ads.timeToReward = 1.5;
        world.Get<engine::AdNetwork>().Configure(ads);
        EXPECT_TRUE(app::RegisterScenes(world, kContent));
    }
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.logToStderr = false;
        return o;
    }

    // Steps frames until pred() holds. A scene read on the loader's worker is waited for before
    // each frame, so the frames the test steps do not hang on how fast that thread runs.
    bool StepUntil(const std::function<bool()>& pred, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (pred()) return true;
            world.Scenes().WaitForAsyncLoad();
            world.Step(1.0f / 60);
        }
        return pred();
    }
    bool Reach(const std::string& scene, double seconds = 20.0) {
        return StepUntil([&] { return world.Scenes().ActiveSceneName() == scene; }, seconds);
    }
    // Waits until a player could tap `path` (an ad or the loading panel may cover it), then taps.
    void Tap(const std::string& path, double seconds = 15.0) {
        world.Step(1.0f / 60);  // no tap lands before the screen's first frame
        ASSERT_TRUE(
            StepUntil([&] { return bool(engine::ui::CanClickByPath(world, path)); }, seconds))
            << "in " << world.Scenes().ActiveSceneName() << ": " << path << ": "
            << engine::ui::CanClickByPath(world, path).reason;
        const auto clicked = engine::ui::ClickByPath(world, path);
        ASSERT_TRUE(clicked) << path << ": " << clicked.reason;
        world.Step(1.0f / 60);
    }

    engine::World world;
};

TEST_F(Chain, APlayerGoesFromTheSplashSceneToALevelAndBackHome) {
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world, kContent, world.Scenes().NameAt(0), out)) << out.str();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "SplashScene");
    ASSERT_TRUE(Reach("MainMenu", 10.0));

    // The first day's reward waits on the calendar over the menu.
    Tap("/Canvas/DailyReward/Calendar/Days/Day1");
    Tap("/Canvas/DailyReward/Collected/OkButton");
    Tap("/Canvas/MainMenuPanel/PlayButton");
    ASSERT_TRUE(Reach("InApp", 5.0));
    EXPECT_EQ(world.Prefs().GetInt("TotalCoins"), 200);
    Tap("/Canvas/PlayBtn");
    ASSERT_TRUE(Reach("LevelSelector", 5.0));
    Tap("/Canvas/ModesPanel/Mode0");
    Tap("/Canvas/LevelsPanel/Scroll/Viewport/Grid/Level1");
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Loading");
    ASSERT_TRUE(Reach("MainScene", 10.0));

    // The level: its instruction, then its task button tap by tap to the success panel, with
    // the walk to the table in between (the player is put on the table's task point).
    Tap("/Canvas/Instruction/Ok", 20.0);
    auto shown = [&](const char* path) { return world.FindByPath(path)->ActiveInHierarchy(); };
    const char* table = "/Levels/Breakfast/TablePoint";
    int taps = 0;
    while (!shown("/Canvas/Win") && taps < 20) {
        ASSERT_TRUE(StepUntil(
            [&] {
                return shown("/Canvas/TaskPanel") || shown("/Canvas/Win") ||
                       (world.FindByPath(table) && shown(table));
            },
            15.0));
        if (shown("/Canvas/Win")) break;
        if (engine::SceneObject* point = world.FindByPath(table); point && shown(table)) {
            world.FindByPath("/Family/Mother")
                ->GetTransform()
                .SetPosition(point->GetTransform().Position());
            ASSERT_TRUE(StepUntil([&] { return shown("/Canvas/TaskPanel"); }, 15.0));
        }
        Tap("/Canvas/TaskPanel/TaskPerfrome");
        ++taps;
        if (taps == 1) {
            EXPECT_TRUE(StepUntil([&] { return shown("/House/Kitchen/Props/Flame"); }, 5.0));
        }
    }
    EXPECT_TRUE(shown("/Canvas/Win")) << "after " << taps << " taps";
    // Served: the plate, with the eggs on it, went to Dad's place at the table.
    EXPECT_NE(world.FindByPath("/Levels/Breakfast/DadsPlace/PlateSpot/Plate"), nullptr);
    EXPECT_NE(world.FindByPath("/Levels/Breakfast/DadsPlace/PlateSpot/OnPlate/Eggs"), nullptr);
    EXPECT_EQ(world.Prefs().GetInt("CareerModeLevels"), 1);
    // The success panel offers to double the level's coins first.
    Tap("/Canvas/Win/WellDone/Offer/NoThanksButton", 20.0);
    Tap("/Canvas/Win/Complete/HomeButton");
    EXPECT_EQ(world.Prefs().GetInt("TotalCoins"), 400);

    ASSERT_TRUE(Reach("SplashScene", 5.0));
    ASSERT_TRUE(Reach("MainMenu", 10.0));
    // The long-lived objects were made once: the splash scene's second copies gave way.
    int managers = 0;
    for (const auto& root : world.Roots())
        managers += root->GetComponent<game::AdManager>() != nullptr && !root->IsDestroying();
    EXPECT_EQ(managers, 1);
    Tap("/Canvas/MainMenuPanel/PlayButton");
    ASSERT_TRUE(Reach("InApp", 5.0));
}

TEST_F(Chain, StartingAtAnotherSceneBringsTheLongLivedObjects) {
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world, kContent, "LevelSelector", out)) << out.str();
    world.Step(1.0f / 60);
    EXPECT_TRUE(game::AdManager::Instance);
    EXPECT_TRUE(game::MusicOn::Instance);
    ASSERT_NE(world.FindByPath("/Ads/Connectivity"), nullptr);
    // A scene that brings its own ad manager keeps it and gets nothing more.
    engine::World sandbox(Options());
    sandbox.MakeCurrent();
    ASSERT_TRUE(app::RegisterScenes(sandbox, kContent));
    ASSERT_TRUE(app::OpenFirstScene(sandbox, kContent, "Sandbox", out)) << out.str();
    EXPECT_EQ(sandbox.FindByPath("/Music"), nullptr);
    world.MakeCurrent();
}

TEST(ChainDefault, TheGameStartsAtTheSplashScene) {
    std::ostringstream out, err;
    const auto data = std::filesystem::temp_directory_path() / "hw-chain-default";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    EXPECT_EQ(app::Main({"--headless", "--quit-after", "2", "--data-dir", data.string(),
                         "--content", kContent.string()},
                        out, err),
              0);
    EXPECT_NE(out.str().find("in scene \"SplashScene\""), std::string::npos) << out.str();
    std::filesystem::remove_all(data);
}

}  // namespace
