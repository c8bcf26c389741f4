#pragma once
// The autoplay run's report: one line per level with what the bot read on the screen (the mode
// and level the HUD showed, and the end panel), the details of a level the bot got stuck in,
// and the summary line with the exit code. Plain functions over plain results.
//
//   autoplay: mode 1 level 2: completed in 41.3 s of game time (612 ms); the HUD showed
//             "Mode 1 · Level 2", then "Level Complete" on /Canvas/Win       (one line)
//   autoplay: mode 2 level 1: stuck after 240.0 s of game time (3021 ms); the HUD showed ...
//     <where the player stood, the nearest marker, the shown buttons and texts>
//   autoplay: 8 of 9 levels completed, 1 stuck, 0 failed (612.4 s of game time, 9.1 s)
//
// A level line ends with the share of frames in which the camera of walking play was blocked
// (autoplay_camera.hpp), "; the camera was blocked in 1.2% of 2046 follow frames", and with
// "(above the 2% limit)" when the run has a limit and the level went over it. A completed
// level's line then gives the coin counter read at its end, against the reading before and
// what the screen said since ("; coins 200 → 650 as the screen said: +200 \"You have got 200
// coins.\", +250 ..."); the summary says at how many levels the two agreed.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_camera.hpp"
#include "app/autoplay_coins.hpp"
#include "app/autoplay_screen.hpp"
#include "app/autoplay_verdict.hpp"

namespace app::autoplay {

// A level as a player counts it: modes and levels from 1.
struct LevelId {
    int mode = 1;
    int level = 1;
    bool operator==(const LevelId&) const = default;
};

enum class Outcome {
    Completed,  // the success panel was shown while the HUD showed this level
    Failed,     // the failure panel was shown while the HUD showed this level
    Stuck,      // neither within the time limit
    // The level gave way to another without a result (a skip video taken, a reload of the
    // scene), or the panel that ended it was not this level's (the HUD showed another mode and
    // level, or none).
    Skipped,
};

struct LevelResult {
    LevelId level;
    Outcome outcome = Outcome::Completed;
    double gameSeconds = 0.0;
    double wallMilliseconds = 0.0;
    std::optional<LevelInPlay> shown;   // what the HUD last showed while the level was played
    EndPanel end;                       // the end panel read, if one was
    CameraShare camera;                 // the camera's blocked frames while the level was played
    std::optional<double> cameraLimit;  // the run's limit of blocked frames, percent, if any
    bool CameraOver() const { return cameraLimit && camera.Percent() > *cameraLimit; }
    std::optional<CoinCheck> coins;  // the coin counter at the level's end, if it was read
};

std::string LevelLine(const LevelResult& result);

// What a stuck level looked like at the end, indented under its line: the scene, the player
// and the nearest marker, what the walker was doing, every shown button with what the bot made
// of it (`buttons`, one per line) and every shown text.
std::string StuckDetails(const ScreenView& view, const std::string& buttons,
                         const std::string& walking, const std::string& waiting);

// The summary counts each level the run set out to play once: completed when one of its results
// was (a level failed and then completed counts as completed), else by its last result, else
// not played.
std::string SummaryLine(const std::vector<LevelResult>& results,
                        const std::vector<LevelId>& planned, double gameSeconds,
                        double wallSeconds);

// 0 only when every level the run set out to play was completed, none of its results had the
// camera blocked above the run's limit and the coin counter agreed with the screen at every
// level it was read; 1 otherwise (a level stuck, failed or skipped, not played because the run
// ended first, above the camera limit, or coins that moved by other than the screen said).
int ExitCode(const std::vector<LevelResult>& results, const std::vector<LevelId>& planned);

}  // namespace app::autoplay
