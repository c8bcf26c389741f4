// The ads in the window, on the sandbox's ad panel: the small banner at its place, the large
// banner, an interstitial over everything with its countdown and then its close button, and a
// rewarded video whose reward is earned at its time to reward, on the main thread, while the
// player watches. With HW_SCREENSHOT_DIR set the pictures are kept there for people to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/desktop.hpp"
#include "app/game_app.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "support/content_window.hpp"

namespace {

// The pixel at screen point p (origin bottom-left) of a PNG.
glm::ivec3 PixelAt(const std::filesystem::path& file, glm::vec2 p) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
    if (!data) return glm::ivec3(-1);
    const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
    const unsigned char* px = &data[(static_cast<size_t>(y) * w + x) * 3];
    const glm::ivec3 out{px[0], px[1], px[2]};
    stbi_image_free(data);
    return out;
}

TEST(AdWindow, TheSandboxShowsItsBannersInterstitialAndRewardedVideo) {
    testing_support::ContentWindow window;
    ASSERT_TRUE(window.scenesRegistered);
    if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
    engine::World& world = window.world;
    std::unique_ptr<app::Desktop>& desktop = window.desktop;
    engine::AdNetworkSettings ads;
    ads.autoClose = false;  // in the window the player closes the ad
    world.Get<engine::AdNetwork>().Configure(ads);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Sandbox"));

    const char* keep = std::getenv("HW_SCREENSHOT_DIR");
    const auto dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    auto shot = [&](const char* name) {
        const auto file = dir / name;
        EXPECT_TRUE(desktop->WriteScreenshot(file));
        return file;
    };
    auto step = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            desktop->PumpEvents();
            world.Step(1.0f / 60);
        }
    };
    auto& display = world.Get<engine::AdDisplay>();
    step(1.5);
    ASSERT_EQ(display.banners.size(), 1u) << "the small banner is up";
    const glm::vec2 size(desktop->DrawableSize());
    const engine::BannerView banner = display.banners[0];
    EXPECT_EQ(banner.position.y + banner.size.y, size.y) << "at the top";
    auto file = shot("ads-small-banner.png");
    EXPECT_GT(PixelAt(file, banner.position + glm::vec2(banner.size.x * 0.8f, 8)).x, 200)
        << "the banner's light box is drawn";

    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/BannerButton"));
    step(0.1);
    ASSERT_EQ(display.banners.size(), 1u);
    EXPECT_EQ(display.banners[0].label, "Test ad: medium rectangle");
    shot("ads-large-banner.png");
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/BannerButton"));

    // The interstitial: a countdown, then the close button, which the player clicks.
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/InterstitialButton"));
    step(1.0);
    ASSERT_TRUE(display.fullScreen);
    EXPECT_FALSE(display.fullScreen->closable);
    EXPECT_NEAR(display.fullScreen->secondsLeft, 4.0f, 0.05f);
    file = shot("ads-interstitial.png");
    EXPECT_LT(PixelAt(file, size * 0.5f + glm::vec2(0, -size.y * 0.3f)).x, 60)
        << "the overlay covers the room";
    step(4.5);
    ASSERT_TRUE(display.fullScreen && display.fullScreen->closable);
    shot("ads-interstitial-closable.png");
    glm::vec2 closeAt;
    float half;
    engine::AdCloseButton(size, closeAt, half);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(closeAt.x);
    e.button.y = static_cast<int>(size.y - closeAt.y);
    SDL_PushEvent(&e);
    step(0.1);
    EXPECT_FALSE(display.fullScreen);
    step(1.0);

    // The rewarded video pays at its time to reward, while it is still on screen.
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/RewardedButton"));
    step(2.0);
    shot("ads-rewarded.png");
    step(2.9);
    EXPECT_EQ(game::ScoreManager::instance->TotalCoins(), 0);
    step(0.5);
    EXPECT_EQ(game::ScoreManager::instance->TotalCoins(), 100);
    EXPECT_TRUE(display.fullScreen) << "the player has not closed it yet";
    if (!keep)
        for (const char* name :
             {"ads-small-banner.png", "ads-large-banner.png", "ads-interstitial.png",
              "ads-interstitial-closable.png", "ads-rewarded.png"})
            std::filesystem::remove(dir / name);
}

// The tappable controls shown now (buttons, toggles, sliders the pointer reaches at their centre,
// not covered there by something in front) that lie, even in part, under a banner on the screen,
// with the rectangles.
std::vector<std::string> ControlsUnderAds(engine::World& world) {
    std::vector<std::string> out;
    const auto* display = world.Find<engine::AdDisplay>();
    if (!display || display->banners.empty()) return out;
    auto& canvases = world.Get<engine::Canvases>();
    std::set<const engine::Selectable*> seen;
    for (const engine::UiDrawItem& item : canvases.DrawList()) {
        if (!item.graphic || item.alpha < 0.01f || !item.interactable) continue;
        const engine::SceneObject& o = item.graphic->Object();
        const auto* control = o.GetComponent<engine::Selectable>();
        if (!control || !control->IsActiveAndEnabled() || !control->IsInteractable() ||
            !seen.insert(control).second)
            continue;
        auto* rect = o.GetComponent<engine::RectTransform>();
        if (!rect) continue;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec2& c : rect->ScreenCorners()) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        const auto hit = canvases.Raycast((lo + hi) * 0.5f);
        if (!hit || !hit->object || !(hit->object == &o || hit->object->IsChildOf(o))) continue;
        for (const engine::BannerView& b : display->banners) {
            const glm::vec2 blo = b.position, bhi = b.position + b.size;
            if (lo.x < bhi.x && hi.x > blo.x && lo.y < bhi.y && hi.y > blo.y)
                out.push_back(fmt::format(
                    "{} ({:.0f}, {:.0f})-({:.0f}, {:.0f}) under the {} at "
                    "({:.0f}, {:.0f})-({:.0f}, {:.0f})",
                    o.Path(), lo.x, lo.y, hi.x, hi.y, b.label, blo.x, blo.y, bhi.x, bhi.y));
        }
    }
    return out;
}

// Every screen and panel that comes with the large banner (the medium rectangle in the middle of
// the screen), opened as a player opens them: no button, toggle or slider a player could tap lies
// under it (or under the small banner) at any frame on the way.
TEST(AdWindow, NoControlOfAPanelShownWithAnAdLiesUnderIt) {
    testing_support::ContentWindow window;
    ASSERT_TRUE(window.scenesRegistered);
    if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
    engine::World& world = window.world;
    engine::AdNetworkSettings ads;
    ads.autoClose = true;  // the interstitials close themselves, so the walk goes on
    world.Get<engine::AdNetwork>().Configure(ads);
    std::ostringstream out;
    ASSERT_TRUE(app::OpenFirstScene(world, window.content, "SplashScene", out)) << out.str();

    auto& display = world.Get<engine::AdDisplay>();
    std::set<std::string> withRectangle;  // the moments the medium rectangle was up
    auto step = [&](double seconds, const char* moment) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            window.desktop->PumpEvents();
            world.Scenes().WaitForAsyncLoad();
            world.Step(1.0f / 60);
            for (const std::string& under : ControlsUnderAds(world))
                ADD_FAILURE() << moment << ": " << under;
            for (const engine::BannerView& b : display.banners)
                if (b.label.find("medium rectangle") != std::string::npos)
                    withRectangle.insert(moment);
        }
    };
    auto until = [&](const std::function<bool()>& done, double seconds, const char* moment) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            step(1.0 / 60, moment);
        return done();
    };
    auto shown = [&](const char* path) {
        const engine::SceneObject* o = world.FindByPath(path);
        return o && o->ActiveInHierarchy();
    };
    auto tap = [&](const char* path, const char* moment) {
        ASSERT_TRUE(
            until([&] { return engine::ui::CanClickByPath(world, path).clicked; }, 20, moment))
            << path << ": " << engine::ui::CanClickByPath(world, path).reason;
        step(0.5, moment);  // a player's moment before the tap
        ASSERT_TRUE(engine::ui::ClickByPath(world, path).clicked) << path;
    };
    auto scene = [&](const char* name) { return world.Scenes().ActiveSceneName() == name; };

    ASSERT_TRUE(until([&] { return scene("MainMenu"); }, 15, "the splash"));
    step(1.0, "the main menu");
    if (shown("/Canvas/DailyReward/Calendar")) {  // a first run is paid its first day
        tap("/Canvas/DailyReward/Calendar/Days/Day1", "the daily reward");
        tap("/Canvas/DailyReward/Collected/OkButton", "the daily reward");
    }
    tap("/Canvas/MainMenuPanel/ExitButton", "the main menu");
    step(1.5, "the exit question");
    tap("/Canvas/ExitPanel/NoButton", "the exit question");
    tap("/Canvas/MainMenuPanel/SettingsButton", "the main menu");
    step(4.0, "the main menu's loading panel");
    tap("/Canvas/SettingPanel/CloseButton", "the main menu's settings");
    tap("/Canvas/MainMenuPanel/PlayButton", "the main menu");
    ASSERT_TRUE(until([&] { return scene("InApp"); }, 10, "the main menu's loading panel"));
    tap("/Canvas/PlayBtn", "the wardrobe");
    ASSERT_TRUE(until([&] { return scene("LevelSelector"); }, 10, "the wardrobe's loading panel"));
    tap("/Canvas/ModesPanel/Mode0", "the selector");
    step(3.5, "the selector's loading panel");
    tap("/Canvas/LevelsPanel/Scroll/Viewport/Grid/Level1", "the selector");
    ASSERT_TRUE(until([&] { return scene("MainScene"); }, 15, "the loading scene"));

    tap("/Canvas/Instruction/Ok", "the level's instruction");
    tap("/Canvas/Hud/PauseButton", "the level");
    ASSERT_TRUE(until([&] { return shown("/Canvas/Pause"); }, 5, "the pause's loading panel"));
    step(1.0, "the pause panel");
    tap("/Canvas/Pause/Settings", "the pause panel");
    step(1.0, "the level's settings");
    tap("/SettingsCanvas/Panel/CloseButton", "the level's settings");
    step(0.5, "the pause panel");
    tap("/Canvas/Pause/Resume", "the pause panel");
    step(0.5, "the level");
    game::GameManager::Instance->LevelComplete();
    ASSERT_TRUE(until([&] { return shown("/Canvas/Win"); }, 10, "the success camera"));
    step(1.5, "the success panel's offer");
    tap("/Canvas/Win/WellDone/Offer/NoThanksButton", "the success panel's offer");
    step(1.5, "the success panel");

    // The same level again, lost this time.
    world.Scenes().LoadScene("MainScene");
    tap("/Canvas/Instruction/Ok", "the level's instruction");
    step(0.5, "the level");
    game::GameManager::Instance->failLevel();
    ASSERT_TRUE(until([&] { return shown("/Canvas/Loose"); }, 10, "the level's end"));
    step(1.5, "the failure panel");

    for (const char* moment :
         {"the exit question", "the main menu's loading panel", "the wardrobe's loading panel",
          "the selector's loading panel", "the loading scene", "the pause panel",
          "the level's settings", "the success panel's offer", "the success panel",
          "the failure panel"})
        EXPECT_TRUE(withRectangle.count(moment)) << moment << " showed no medium rectangle";
}

}  // namespace
