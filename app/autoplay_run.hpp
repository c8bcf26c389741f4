#pragma once
// Run: the autoplay bot playing a list of levels in order, and its report. It knows the game
// only by the scene chain's names: the gameplay scene "MainScene" and the selection scene
// "LevelSelector". After every frame (Tick) the bot acts once, and the run reads the outcome of
// the level it is going for from the screen: the mode and level the HUD shows while it is
// played, and its end panel (the success panel or a variant of it, or the failure panel, see
// autoplay_verdict.hpp). A panel shown while the HUD showed another level (or none) is not this
// level's result: the level is reported as skipped and the run goes for the next one directly.
//
// A level's clock starts when the run begins going for it (at the start, or when the level
// before has its result) and counts the frame clock's seconds (unscaled, so a paused game still
// runs out of time). A level that shows no result within `limitSeconds` is stuck: the run
// prints what the screen showed and goes on. So is, sooner, a level the bot has seen blocked for
// two seconds: one it cannot take on by anything it may do (an item panel whose prices the
// coins on screen do not cover, with the video declined). After a stuck or failed level the run
// starts the next one directly through `startLevel` (the menus would need a "Restart" or "Home",
// which the bot never taps); after a completed one the bot taps on ("Next") as a player would. A
// new load of the gameplay scene while a level is played without a result means the level gave way
// to the next (a skip video): it is reported as skipped. A level left for another scene without a
// result is gone for again, on the same clock.
//
// While a level is played the run also measures the camera of walking play (CameraWatch) and
// reports its blocked frames on the level's line; with a limit set, a level above it fails the
// run's exit code. The measurement reads the frame after the bot has looked and before it acts,
// and changes nothing the bot does.
//
// A completed level is closed before its line is printed: the bot answers what stands over the
// success panel (the doubled-coins offer and its result), and once the panel stands alone and the
// coin counter is still, the run reads the counter and the panel's coins and checks them against
// what the screen said since the level before (autoplay_coins.hpp); then the bot taps on. A
// level that is not closed within kCloseSeconds is printed without the reading.
//
// Lifecycle: made before the first scene loads, over a World that outlives it; it prints to
// `out` as levels end and the summary in Finish().
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay_bot.hpp"
#include "app/autoplay_camera.hpp"
#include "app/autoplay_report.hpp"

namespace engine {
class World;
}

namespace app::autoplay {

struct RunSettings {
    std::vector<LevelId> levels;  // what to play, in order
    double limitSeconds = 240.0;
    Videos videos = Videos::Decline;
    // Starts a level directly, as --level does (the game's own level start).
    std::function<void(const LevelId&)> startLevel;
    // A level whose camera was blocked in more than this percentage of its follow frames fails
    // the run (its exit code); none: the share is only reported.
    std::optional<double> cameraLimitPercent;
    std::string gameplayScene = "MainScene";
    std::string selectorScene = "LevelSelector";
};

inline constexpr double kCloseSeconds = 30.0;

class Run {
  public:
    Run(engine::World& world, RunSettings settings, std::ostream& out);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // After every frame: the bot acts and the level's outcome is read. False once every level
    // has its result.
    bool Tick();
    // Prints the summary line; returns the exit code (see ExitCode).
    int Finish();

    const std::vector<LevelResult>& Results() const { return results_; }

  private:
    using WallClock = std::chrono::steady_clock;
    enum class Stage { Heading, Playing, Closing };

    void OnGameplayLoaded();
    void Record(Outcome outcome, EndPanel end = {}, std::optional<CoinCheck> coins = {});
    // While Closing: whether the level is closed now (it was recorded); else `answer` says
    // whether the bot should answer what stands over the success panel.
    bool Close(bool& answer);
    PolicyContext Context() const;
    double Now() const;
    bool InGameplay() const;

    engine::World& world_;
    RunSettings settings_;
    std::ostream& out_;
    Bot bot_;
    CameraWatch camera_;
    std::shared_ptr<uint64_t> loads_;  // scene loads so far, counted by the scene manager
    uint64_t seenLoads_ = 0;
    size_t current_ = 0;
    Stage stage_ = Stage::Heading;
    double since_ = 0.0;  // the level's clock: heading for it, then playing it
    WallClock::time_point wallSince_;
    double runStart_ = 0.0;
    WallClock::time_point wallStart_;
    std::vector<LevelResult> results_;
    std::optional<LevelInPlay> shown_;  // what the HUD last showed while the level was played
    // The completed level being closed: its end panel, and its times at the verdict.
    EndPanel closing_;
    double closingSince_ = 0.0;
    double verdictSeconds_ = 0.0;
    double verdictWallMilliseconds_ = 0.0;
};

}  // namespace app::autoplay
