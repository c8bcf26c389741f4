// Keyboard and gamepad focus on the shipped screens, walked as a player walks them: on every
// panel focus starts on the panel's default (Play, OK, Next, the task button, Resume, Restart, No
// on the exit question), and at no frame of the way does it start on a video offer or the HUD's
// "Skip level", which a player only reaches by moving the focus there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/game_app.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/focus_order.hpp"

namespace {

const std::filesystem::path kContent = std::filesystem::path(HW_SOURCE_DIR) / "content";

class ShippedFocus : public ::testing::Test {
  protected:
    ShippedFocus() : world(Quiet()) {
        world.MakeCurrent();
        engine::UsePhysicsForPointerPicking(world);
        EXPECT_TRUE(app::RegisterScenes(world, kContent));
        engine::AdNetworkSettings ads;
        ads.autoClose = true;
        world.Get<engine::AdNetwork>().Configure(ads);
    }
    static engine::WorldOptions Quiet() {
        engine::WorldOptions o;
        o.logToStderr = false;
        return o;
    }

    // Where focus would start now (empty: nowhere).
    std::string Start() {
        const auto targets = engine::ui::FocusOrder(world);
        const engine::ui::FocusTarget* t = engine::ui::StartTarget(targets);
        return t ? t->path : std::string();
    }
    // Steps frames; at each one focus may not start on a video offer or the level skip.
    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            world.Scenes().WaitForAsyncLoad();  // as the headless game does
            world.Step(1.0f / 60);
            const auto targets = engine::ui::FocusOrder(world);
            if (const engine::ui::FocusTarget* t = engine::ui::StartTarget(targets)) {
                EXPECT_FALSE(t->videoOffer) << "focus would start on the video offer " << t->path;
                EXPECT_EQ(t->path.find("SkipLevel"), std::string::npos) << t->path;
            }
        }
    }
    bool Until(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Step(1.0 / 60);
        return done();
    }
    // Waits until focus would start on `path`.
    bool Expect(const std::string& path, const char* where) {
        const bool ok = Until([&] { return Start() == path; }, 20.0);
        EXPECT_TRUE(ok) << where << ": focus starts on \"" << Start() << "\", not on " << path;
        return ok;
    }
    // The same, then presses it as Enter would.
    void StartsOn(const std::string& path, const char* where) {
        Expect(path, where);
        Step(0.5);  // a player's moment before the press
        ASSERT_TRUE(engine::ui::ClickByPath(world, path).clicked) << where << ": " << path;
    }
    bool Shown(const char* path) {
        const engine::SceneObject* o = world.FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    bool InScene(const char* name) { return world.Scenes().ActiveSceneName() == name; }

    engine::World world;
};

TEST_F(ShippedFocus, EveryPanelStartsItsFocusOnItsDefaultAndNeverOnAVideoOffer) {
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world, kContent, "SplashScene", out)) << out.str();
    ASSERT_TRUE(Until([&] { return InScene("MainMenu"); }, 15.0));
    Step(1.0);
    // A first run is paid its first day: today's box, then OK.
    if (Shown("/Canvas/DailyReward/Calendar")) {
        StartsOn("/Canvas/DailyReward/Calendar/Days/Day1", "the daily reward");
        StartsOn("/Canvas/DailyReward/Collected/OkButton", "the daily reward's coins");
    }
    // The exit question, the settings and the way to a level.
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/MainMenuPanel/ExitButton").clicked);
    StartsOn("/Canvas/ExitPanel/NoButton", "the exit question");
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/MainMenuPanel/SettingsButton").clicked);
    StartsOn("/Canvas/SettingPanel/CloseButton", "the main menu's settings");
    StartsOn("/Canvas/MainMenuPanel/PlayButton", "the main menu");
    ASSERT_TRUE(Until([&] { return InScene("InApp"); }, 10.0));
    StartsOn("/Canvas/PlayBtn", "the wardrobe");
    ASSERT_TRUE(Until([&] { return InScene("LevelSelector"); }, 10.0));
    StartsOn("/Canvas/ModesPanel/Mode0", "the modes");
    StartsOn("/Canvas/LevelsPanel/Scroll/Viewport/Grid/Level1", "the levels");
    ASSERT_TRUE(Until([&] { return InScene("MainScene"); }, 15.0));

    // The level: its instruction, a task, the pause and its settings, the success panel.
    StartsOn("/Canvas/Instruction/Ok", "the level's instruction");
    StartsOn("/Canvas/TaskPanel/TaskPerfrome", "the first task");
    // The task plays; whatever shows on its way, focus never starts on "Skip level".
    Step(4.0);
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/Hud/PauseButton").clicked);
    Expect("/Canvas/Pause/Resume", "the pause panel");
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/Pause/Settings").clicked);
    StartsOn("/SettingsCanvas/Panel/CloseButton", "the level's settings");
    StartsOn("/Canvas/Pause/Resume", "the pause panel");
    Step(0.5);
    game::GameManager::Instance->LevelComplete();
    StartsOn("/Canvas/Win/WellDone/Offer/NoThanksButton", "the success panel's offer");
    Expect("/Canvas/Win/Complete/Next", "the success panel");

    // The same level lost.
    world.Scenes().LoadScene("MainScene");
    StartsOn("/Canvas/Instruction/Ok", "the level's instruction");
    Step(0.5);
    game::GameManager::Instance->failLevel();
    Expect("/Canvas/Loose/Restart", "the failure panel");
}

}  // namespace
