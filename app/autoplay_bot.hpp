#pragma once
// Bot: the autoplay player. Once per frame it reads the screen (Look), asks the policy what to
// do and (Act) does it the way a player's fingers would: taps through ui::ClickByPath (at most one
// tap every half second), holds a held button with ui::PressByPath for two seconds and lets go with
// ui::ReleaseByPath, or walks with the Walker. It includes nothing of the game and reads no game
// component: everything it knows comes from ScreenReader.
//
// It gives the policy the coin counter's reading once it is still (CoinBook::Still: the counter
// rolls up or down for a while after a change), for the item panel's purchases.
//
// It gives up on a proceed, offer or decline button that it tapped three times with the screen
// the same before each tap (a "Close" that closes nothing, a video that is not available), so
// that it moves on to what else is shown; the memory of taps lasts for one visit to a scene.
// In the menus it looks for kMenuLookSeconds before its first tap in a scene (and after a
// full-screen ad), so that a popup that opens by itself (the daily calendar) is answered before
// it goes on.
//
// It keeps the run's errands (the free spin, the store's video) and its CoinBook: what the coin
// counter read and what the screen said was earned or spent (autoplay_coins.hpp).
//
// Lifecycle: owned by the autoplay run, over a World that outlives it. OnSceneChanged() after
// every scene load forgets the scene's memory and lets go of what it holds.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/autoplay_coins.hpp"
#include "app/autoplay_policy.hpp"
#include "app/autoplay_screen.hpp"
#include "app/autoplay_walker.hpp"

namespace engine {
class World;
}

namespace app::autoplay {

inline constexpr double kMenuLookSeconds = 1.0;

class Bot {
  public:
    explicit Bot(engine::World& world);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Reads the screen; View() shows it until the next Look.
    const ScreenView& Look();
    // Acts once on what Look read. The context's modeChosen is the bot's own.
    void Act(PolicyContext context);
    void OnSceneChanged();

    const ScreenView& View() const { return view_; }
    // What the policy makes of the last view, without acting on it.
    Decision Consider(PolicyContext context) const;
    // The shown buttons with what the bot makes of each, one per line, for a stuck report.
    std::string ExplainButtons(const PolicyContext& context) const;
    std::string DescribeWalk() const { return walker_.Describe(); }
    // Since when the bot has seen the level blocked (the policy's last decision), and why; none
    // while it is not.
    std::optional<double> BlockedSince() const { return blockedSince_; }
    CoinBook& Coins() { return coins_; }
    const Errands& RunErrands() const { return errands_; }

  private:
    // The context with what the bot itself knows: the mode it chose, its errands, the coins once
    // the counter is still.
    PolicyContext Completed(PolicyContext context) const;
    void Tap(const Decision& decision);
    void Release();
    uint64_t Signature() const;
    void FollowPickups(const Decision& decision);
    void DoneErrand(const Decision& decision);

    engine::World& world_;
    ScreenReader reader_;
    Policy policy_;
    Walker walker_;
    ScreenView view_;
    Decision decision_;
    TapMemory memory_;
    bool modeChosen_ = false;
    double lastTap_ = -1e9;
    // Taps that changed nothing on screen, by path.
    std::map<std::string, uint64_t> screenAtTap_;
    std::map<std::string, int> idleTaps_;
    std::string holding_;
    double holdSince_ = 0.0;
    std::optional<double> sceneSince_;  // when the bot first looked at this scene, or last ad
    Errands errands_;
    std::map<std::string, double> pickupSince_;  // when the bot first went for each pickup
    CoinBook coins_;
    std::optional<double> blockedSince_;
};

}  // namespace app::autoplay
