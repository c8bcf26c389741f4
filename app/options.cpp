#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace app {

namespace {

constexpr double kSlowest = 0.01;    // headless pacing: slower would wait for ages per frame
constexpr double kFastest = 1000.0;  // faster is as good as unpaced
constexpr int kSmallestWindow = 64, kLargestWindow = 16384;

// Values of the command line, read strictly: the whole text is the number, or it is refused
// with a short message that says what the option takes.
struct Refusal {
    std::string message;
};

template <class T>
bool ReadWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && at == end && !text.empty();
}

long ReadFrames(const std::string& text) {
    long n = 0;
    if (!ReadWhole(text, n)) {
        // A number too large for the counter is still a number: say what the range is.
        const bool digits =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        throw Refusal{
            digits ? fmt::format("--quit-after: {} frames is too many", text)
                   : fmt::format("--quit-after takes a whole number of frames, not '{}'", text)};
    }
    if (n < 1) throw Refusal{fmt::format("--quit-after takes 1 frame or more, not {}", n)};
    return n;
}

double ReadSeconds(const std::string& option, const std::string& text) {
    double v = 0;
    if (!ReadWhole(text, v) || !std::isfinite(v))
        throw Refusal{fmt::format("{} takes a number of seconds, not '{}'", option, text)};
    if (v < 0) throw Refusal{fmt::format("{} takes 0 seconds or more, not {}", option, text)};
    return v;
}

double ReadLimit(const std::string& text) {
    double v = 0;
    if (!ReadWhole(text, v) || !std::isfinite(v) || v <= 0)
        throw Refusal{
            fmt::format("--autoplay-limit takes a number of seconds above 0, not '{}'", text)};
    return v;
}

double ReadCameraLimit(const std::string& text) {
    double v = 0;
    if (!ReadWhole(text, v) || !std::isfinite(v) || v < 0 || v > 100)
        throw Refusal{fmt::format(
            "--autoplay-camera-limit takes a percentage from 0 to 100, not '{}'", text)};
    return v;
}

double ReadSpeed(const std::string& text) {
    double v = 0;
    if (!ReadWhole(text, v) || !std::isfinite(v))
        throw Refusal{fmt::format("--speed takes a number, not '{}'", text)};
    if (v != 0 && (v < kSlowest || v > kFastest))
        throw Refusal{fmt::format("--speed takes 0 (as fast as possible) or {} to {}, not {}",
                                  kSlowest, kFastest, text)};
    return v;
}

// "1280x720": two whole numbers and an 'x', nothing else.
void ReadWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !ReadWhole(text.substr(0, x), w) ||
        !ReadWhole(text.substr(x + 1), h) || w < kSmallestWindow || h < kSmallestWindow ||
        w > kLargestWindow || h > kLargestWindow)
        throw Refusal{fmt::format("--windowed takes a size like 1280x720 ({} to {} each), not '{}'",
                                  kSmallestWindow, kLargestWindow, text)};
    width = w;
    height = h;
}

// "mode 1 has levels 1 to 3, mode 2 has level 1".
std::string ListLevels(const std::vector<int>& levelsPerMode) {
    std::string out;
    for (size_t m = 0; m < levelsPerMode.size(); ++m) {
        if (!out.empty()) out += ", ";
        const int n = levelsPerMode[m];
        if (n <= 0)
            out += fmt::format("mode {} has no levels", m + 1);
        else if (n == 1)
            out += fmt::format("mode {} has level 1", m + 1);
        else
            out += fmt::format("mode {} has levels 1 to {}", m + 1, n);
    }
    return out.empty() ? "the game has no levels" : out;
}

}  // namespace

LevelCheck CheckLevel(const std::string& text, const std::vector<int>& levelsPerMode) {
    LevelCheck check;
    const auto colon = text.find(':');
    int mode = 0, level = 0;
    std::string problem;
    if (colon == std::string::npos || !ReadWhole(text.substr(0, colon), mode) ||
        !ReadWhole(text.substr(colon + 1), level))
        problem = fmt::format("--level takes MODE:LEVEL, both counted from 1, not '{}'", text);
    else if (mode < 1 || level < 1)
        problem = fmt::format("--level {}: modes and levels are counted from 1", text);
    else if (mode > static_cast<int>(levelsPerMode.size()))
        problem = fmt::format("--level {}: the game has no mode {}", text, mode);
    else if (level > levelsPerMode[mode - 1])
        problem = fmt::format("--level {}: mode {} has no level {}", text, mode, level);
    if (problem.empty()) {
        check.choice = LevelChoice{mode, level};
        return check;
    }
    check.error = fmt::format("{}; {}", problem, ListLevels(levelsPerMode));
    return check;
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hearthwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hearthwick";
    return std::filesystem::current_path() / "hearthwick-data";
}

std::filesystem::path DefaultStateDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hearthwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "hearthwick";
    return std::filesystem::current_path() / "hearthwick-state";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App cli{"Hearthwick: a household simulation game", "hearthwick"};
    Options o;
    o.dataDir = DefaultDataDir();
    std::string quitAfter, speed, at;
    std::string dataDir = o.dataDir.string();
    cli.add_flag("--headless", o.headless, "Run without a window");
    auto* quit = cli.add_option("--quit-after", quitAfter, "Quit after N frames (1 or more)");
    auto* data = cli.add_option("--data-dir", dataDir, "Folder of the saved progress")
                     ->capture_default_str();
    cli.add_option("--seed", o.seed, "Seed of the random source");
    auto* pace = cli.add_option(
        "--speed", speed,
        fmt::format("Headless pacing: 0 runs as fast as possible, 1 in real time ({} to {})",
                    kSlowest, kFastest));

    std::string screenshot, windowed, scene, checkDir, contentDir;
    cli.add_option("--screenshot", screenshot, "Write a PNG of the window, then quit");
    auto* shotAt = cli.add_option("--at", at, "Seconds of play before the screenshot");
    auto* win = cli.add_option("--windowed", windowed, "Window size, e.g. 1280x720");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    cli.add_option("--scene", scene, "Open this scene instead of the first one");
    cli.add_option("--content", contentDir,
                   "Folder of the game's content (default: share/hearthwick/content of the "
                   "installation, or content/ beside the executable)");
    auto* check = cli.add_option("--check-content", checkDir,
                                 "Check every scene and asset file (of DIR, default the content "
                                 "folder), report each error and exit")
                      ->expected(0, 1);

    cli.add_option("--ads", o.ads, "What the simulated ad network does: fill, none or flaky")
        ->check(CLI::IsMember({"fill", "none", "flaky"}))
        ->capture_default_str();
    cli.add_flag("--offline", o.offline, "Start with no network connection");
    cli.add_flag("--watch", o.watch,
                 "For level designers: reload the running scene when a file under the content "
                 "folder changes, and show a saved file's errors instead of loading it");
    cli.add_option("--consent", o.consent,
                   "The user's answer to the consent form: granted, denied or error")
        ->check(CLI::IsMember({"granted", "denied", "error"}))
        ->capture_default_str();

    std::string limit, level, cameraLimit;
    cli.add_flag("--autoplay", o.autoplay,
                 "A bot plays every level of every mode in order from SplashScene, on a fresh "
                 "store (headless unless --windowed or --fullscreen is given)");
    auto* levelOption = cli.add_option(
        "--level", level,
        "Start this level directly: MODE:LEVEL, both counted from 1 (with --autoplay, "
        "the bot plays this level only)");
    auto* limitOption =
        cli.add_option("--autoplay-limit", limit,
                       "Game seconds the bot has for a level before it is stuck (default 240)");
    auto* cameraLimitOption = cli.add_option(
        "--autoplay-camera-limit", cameraLimit,
        "A level whose camera is blocked in more than this percentage of its follow frames "
        "fails the run (default: the share is only reported)");
    cli.add_option("--autoplay-videos", o.autoplayVideos,
                   "Whether the bot takes rewarded videos: take or decline")
        ->check(CLI::IsMember({"take", "decline"}))
        ->capture_default_str();

    ParseResult result;
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.output = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.output = std::string("hearthwick: ") + e.what() + "\n\n" + cli.help();
        return result;
    }
    try {
        if (*quit) o.quitAfterFrames = ReadFrames(quitAfter);
        if (*pace) o.speed = ReadSpeed(speed);
        if (*shotAt) o.screenshotAt = ReadSeconds("--at", at);
        if (*win) ReadWindowSize(windowed, o.width, o.height);
        if (*limitOption) o.autoplayLimit = ReadLimit(limit);
        if (*cameraLimitOption) o.autoplayCameraLimit = ReadCameraLimit(cameraLimit);
        if (*levelOption) o.level = level;
        if (o.level && !scene.empty())
            throw Refusal{"--level starts the level in its gameplay scene: leave out --scene"};
        // Without a folder the store would keep the progress in memory and lose it on quit.
        if (*data && dataDir.empty())
            throw Refusal{"--data-dir needs a folder: without one no progress would be saved"};
    } catch (const Refusal& r) {
        result.exitCode = 2;
        result.output = "hearthwick: " + r.message + " (see hearthwick --help)\n";
        return result;
    }
    o.dataDir = dataDir;
    // Analytics events go next to the saved progress when a folder is given, else to the state
    // folder.
    o.dataDirGiven = cli.get_option("--data-dir")->count() > 0;
    o.analyticsFile = (o.dataDirGiven ? o.dataDir : DefaultStateDir()) / "analytics.jsonl";
    o.logFile = o.analyticsFile.parent_path() / "hearthwick.log";
    o.windowAsked = *win || o.fullscreen;
    o.screenshot = screenshot;
    o.scene = scene;
    o.contentDir = contentDir;
    if (*check) o.checkContent = checkDir.empty() ? o.contentDir : std::filesystem::path(checkDir);
    result.options = o;
    return result;
}

}  // namespace app
