#pragma once
// The command line of `hearthwick`: what the player or a test asked for. Parsing never exits the
// process; the caller gets an exit code and the text to print. Values are read strictly (the
// whole text is the value) and a wrong one is a one-line usage error, exit code 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> quitAfterFrames;  // frames, then quit
    std::filesystem::path dataDir;        // the preference store's folder
    uint64_t seed = 0;
    double speed = 0.0;  // headless pacing: 0 as fast as possible, 1 real time, 2 twice as fast
    std::filesystem::path screenshot;  // write a PNG of the window ...
    double screenshotAt = 0.0;         // ... after this many seconds of game time, then quit
    int width = 1280, height = 720;    // --windowed WxH
    bool fullscreen = false;
    std::string scene;                 // open this scene instead of the first one
    std::filesystem::path contentDir;  // --content; empty: found beside the executable
    // --check-content [DIR]: check and exit (an empty DIR: the content folder)
    std::optional<std::filesystem::path> checkContent;
    // The simulated ad, consent and network services.
    std::string ads = "fill";             // --ads fill|none|flaky: what the ad network does
    bool offline = false;                 // --offline: the device has no network
    std::string consent = "granted";      // --consent granted|denied|error: the user's answer
    std::filesystem::path analyticsFile;  // analytics.jsonl in --data-dir, else the state folder
    std::filesystem::path logFile;        // hearthwick.log beside the analytics events
    bool dataDirGiven = false;            // --data-dir was on the command line
    bool windowAsked = false;             // --windowed or --fullscreen was on the command line
    // The autoplay bot and the level start.
    bool autoplay = false;             // --autoplay: the bot plays
    std::optional<std::string> level;  // --level M:L as given, checked against the catalogue
    double autoplayLimit = 240.0;      // --autoplay-limit: game seconds per level
    // --autoplay-camera-limit: the most blocked camera frames a level may have, percent
    std::optional<double> autoplayCameraLimit;
    std::string autoplayVideos = "decline";  // --autoplay-videos take|decline
    bool watch = false;  // --watch: reload the running scene when a content file changes
};

// A level as a player counts it, from 1.
struct LevelChoice {
    int mode = 1;
    int level = 1;
};

struct LevelCheck {
    std::optional<LevelChoice> choice;
    std::string error;  // when there is no choice: what is wrong and which levels there are
};

// Reads --level's "M:L" against the catalogue: `levelsPerMode[m]` levels in mode m + 1.
LevelCheck CheckLevel(const std::string& text, const std::vector<int>& levelsPerMode);

struct ParseResult {
    std::optional<Options> options;  // set when the game should run
    int exitCode = 0;                // when it should not: 0 for --help, 2 for a usage error
    std::string output;              // help or error text to print
};

// `text` as it can be echoed to a terminal: control characters (a line break, an escape
// sequence's start, C1 controls) written as \n, \t, \r or \xNN, everything else as it is.
std::string Printable(std::string_view text);

// The default data folder: $XDG_DATA_HOME/hearthwick, else ~/.local/share/hearthwick.
std::filesystem::path DefaultDataDir();
// The default state folder (logs of a run): $XDG_STATE_HOME/hearthwick, else
// ~/.local/state/hearthwick.
std::filesystem::path DefaultStateDir();

ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
