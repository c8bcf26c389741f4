// The ads in the window, on the sandbox's ad panel: the small banner at its place, the large
// banner, an interstitial over everything with its countdown and then its close button, and a
// rewarded video whose reward is earned at its time to reward, on the main thread, while the
// player watches. With HW_SCREENSHOT_DIR set the pictures are kept there for people to look at.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/desktop.hpp"
#include "app/game_app.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/ui/click_by_path.hpp"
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

}  // namespace
