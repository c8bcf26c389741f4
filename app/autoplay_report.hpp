#pragma once
// The autoplay run's report: one line per level, the details of a level the bot got stuck in,
// and the summary line with the exit code. Plain functions over plain results.
//
//   autoplay: mode 1 level 2: completed in 41.3 s of game time (612 ms)
//   autoplay: mode 2 level 1: stuck after 240.0 s of game time (3021 ms)
//     <where the player stood, the nearest marker, the shown buttons and texts>
//   autoplay: 8 of 9 levels completed, 1 stuck, 0 failed (612.4 s of game time, 9.1 s)
#include <cstddef>
#include <string>
#include <vector>

#include "app/autoplay_screen.hpp"

namespace app::autoplay {

// A level as a player counts it: modes and levels from 1.
struct LevelId {
    int mode = 1;
    int level = 1;
};

enum class Outcome {
    Completed,  // "Level Complete" was shown
    Failed,     // "Level Failed" was shown
    Stuck,      // neither within the time limit
    Skipped,    // the level gave way to the next without a result (a skip video taken)
};

struct LevelResult {
    LevelId level;
    Outcome outcome = Outcome::Completed;
    double gameSeconds = 0.0;
    double wallMilliseconds = 0.0;
};

std::string LevelLine(const LevelResult& result);

// What a stuck level looked like at the end, indented under its line: the scene, the player
// and the nearest marker, what the walker was doing, every shown button with what the bot made
// of it (`buttons`, one per line) and every shown text.
std::string StuckDetails(const ScreenView& view, const std::string& buttons,
                         const std::string& walking, const std::string& waiting);

std::string SummaryLine(const std::vector<LevelResult>& results, size_t planned, double gameSeconds,
                        double wallSeconds);

// 1 when a level was stuck or failed, or when the run ended before it played them all.
int ExitCode(const std::vector<LevelResult>& results, size_t planned);

}  // namespace app::autoplay
