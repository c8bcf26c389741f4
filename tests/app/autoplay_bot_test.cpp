// The autoplay bot in front of a full-screen ad in the window, where the network leaves the ad up
// until the player closes it.
#include <gtest/gtest.h>

#include "app/autoplay_bot.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/ad_display.hpp"

namespace {

TEST(AutoplayBot, ClosesAFullScreenAdOnceItsCloseButtonShows) {
    engine::WorldOptions options;
    options.logToStderr = false;
    engine::World world(options);
    engine::AdDisplay& ads = world.Get<engine::AdDisplay>();
    int closed = 0;
    ads.onClose = [&] { ++closed; };
    ads.fullScreen = engine::FullScreenAdView("Interstitial", 3.0f, false);

    app::autoplay::Bot bot(world);
    bot.Look();
    bot.Act({});
    EXPECT_EQ(closed, 0) << "the close button is not shown during the countdown";
    EXPECT_TRUE(ads.fullScreen.has_value());

    ads.fullScreen->secondsLeft = 0.0f;
    ads.fullScreen->closable = true;
    world.Step(1.0f);
    bot.Look();
    bot.Act({});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.fullScreen.has_value());
}

}  // namespace
