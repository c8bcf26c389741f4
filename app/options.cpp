/*
 * Turns the command line into an Options value, or into a text and an exit code. CLI11 splits the
 * arguments and checks the fixed choices; numbers arrive as plain strings and go through the Read
 * functions, which throw a Refusal when a value is wrong. ParseCommandLine catches that as well as
 * CLI11's own parse errors, so a usage error leaves as a ParseResult without options. CheckLevel
 * is a separate step, because it needs the level counts of the catalogue. Text from the user goes
 * through Printable before it is echoed, unless a check has already shown it to be numeric.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace app {

namespace {

constexpr double kSlowest = 0.01;    // headless pacing: slower would wait for ages per frame
constexpr double kFastest = 1000.0;  // faster is as good as unpaced
constexpr int kSmallestWindow = 64, kLargestWindow = 16384;
// A screenshot run steps this much per frame, so --at and --quit-after can be compared; the bot
// cannot judge a level in less than one frame either.
constexpr double kFrame = 1.0 / 60.0;

// Values of the command line, read strictly: the whole text is the number, or it is refused
// with a short message that says what the option takes.
struct Refusal {
    // Holds the bare sentence; ParseCommandLine adds the program name in front and the --help hint
    // behind.
    std::string message;
};

// Succeeds only when from_chars stops exactly at the end of the text: "12x" stops at the 'x' and
// is refused, and so are a leading space or '+', which from_chars does not skip. After a failure
// `out` may already hold the part that was read (12 here), so callers must not use it.
template <class T>
bool ReadWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && at == end && !text.empty();
}

// Used after ReadWhole has failed, to tell a number that is out of range from text that is no
// number. A minus sign is not a digit.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

long ReadFrames(const std::string& text) {
    long n = 0;
    if (!ReadWhole(text, n)) {
        // A number too large for the counter is still a number: say what the range is.
        throw Refusal{AllDigits(text)
                          ? fmt::format("--quit-after: {} frames is too many", text)
                          : fmt::format("--quit-after takes a whole number of frames, not '{}'",
                                        Printable(text))};
    }
    // Zero and negative counts parse well as a long, so they reach this line and get a message of
    // their own.
    if (n < 1) throw Refusal{fmt::format("--quit-after takes 1 frame or more, not {}", n)};
    return n;
}

double ReadSeconds(const std::string& option, const std::string& text) {
    double v = 0;
    // from_chars also accepts "inf" and "nan" for a double; isfinite keeps them out, which matters
    // because a NaN would pass the `v < 0` test below.
    if (!ReadWhole(text, v) || !std::isfinite(v))
        throw Refusal{
            fmt::format("{} takes a number of seconds, not '{}'", option, Printable(text))};
    // The text can be echoed as it stands here, since it was read as a number to its last
    // character.
    if (v < 0) throw Refusal{fmt::format("{} takes 0 seconds or more, not {}", option, text)};
    return v;
}

// The bot needs at least one frame to see a level's result.
double ReadLimit(const std::string& text) {
    double v = 0;
    // With kFrame at about 0.01667, "0.016" is refused and "0.017" is accepted.
    if (!ReadWhole(text, v) || !std::isfinite(v) || v < kFrame)
        throw Refusal{fmt::format(
            "--autoplay-limit takes a number of seconds, one frame (1/60 s) or more, not '{}'",
            Printable(text))};
    return v;
}

double ReadCameraLimit(const std::string& text) {
    double v = 0;
    // Both ends are allowed. The value is the percentage itself, so "30" means 30 percent, while
    // "30%" is refused for the character left over after the number.
    if (!ReadWhole(text, v) || !std::isfinite(v) || v < 0 || v > 100)
        throw Refusal{fmt::format(
            "--autoplay-camera-limit takes a percentage from 0 to 100, not '{}'", Printable(text))};
    return v;
}

uint64_t ReadSeed(const std::string& text) {
    uint64_t v = 0;
    // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
    // round to the largest seed. A number above 2^64-1 fails as out of range and gets the same
    // message.
    if (!ReadWhole(text, v))
        throw Refusal{
            fmt::format("--seed takes a whole number from 0 to 2^64-1, not '{}'", Printable(text))};
    return v;
}

// A path given for a file or a folder: an empty one names nothing.
void RequireText(const char* option, const char* what, const std::string& text) {
    if (text.empty()) throw Refusal{fmt::format("{} needs {}, not an empty text", option, what)};
}

// The data folder must be a folder or a place where one can be made: the nearest part of the
// path that exists must be a folder.
void CheckDataDir(const std::string& text) {
    namespace fs = std::filesystem;
    // Climbs from the full path towards the root until something exists. For "/tmp/a/b" with only
    // /tmp present, it passes b and a and accepts at /tmp. A relative path such as "saves/x" ends
    // in an empty parent, which ends the loop and accepts the path. Nothing is created here.
    for (fs::path p = text; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        // The overload with an error code reports a missing path through the status instead of
        // throwing, so the climb can go on.
        const fs::file_status st = fs::status(p, ec);
        if (fs::exists(st)) {
            if (fs::is_directory(st)) return;
            throw Refusal{
                p == fs::path(text)
                    ? fmt::format("--data-dir {} is a file, not a folder", Printable(text))
                    : fmt::format("--data-dir {}: {} is a file, not a folder", Printable(text),
                                  Printable(p.string()))};
        }
        // The parent of the root is the root itself; without this test the loop would never end
        // there.
        if (p == p.parent_path()) return;
    }
}

double ReadSpeed(const std::string& text) {
    double v = 0;
    if (!ReadWhole(text, v) || !std::isfinite(v))
        throw Refusal{fmt::format("--speed takes a number, not '{}'", Printable(text))};
    // Zero is let through first because it means unpaced and lies outside the range. Negative
    // speeds fall below kSlowest and are refused with the rest.
    if (v != 0 && (v < kSlowest || v > kFastest))
        throw Refusal{fmt::format("--speed takes 0 (as fast as possible) or {} to {}, not {}",
                                  kSlowest, kFastest, Printable(text))};
    return v;
}

// "1280x720": two whole numbers and an 'x', nothing else.
void ReadWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x' of either case. In "1280x720x2" the second part is "720x2", which
    // ReadWhole refuses.
    const auto x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !ReadWhole(text.substr(0, x), w) ||
        !ReadWhole(text.substr(x + 1), h) || w < kSmallestWindow || h < kSmallestWindow ||
        w > kLargestWindow || h > kLargestWindow)
        throw Refusal{fmt::format("--windowed takes a size like 1280x720 ({} to {} each), not '{}'",
                                  kSmallestWindow, kLargestWindow, Printable(text))};
    // Written only after both numbers have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
}

// "mode 1 has levels 1 to 3, mode 2 has level 1".
std::string ListLevels(const std::vector<int>& levelsPerMode) {
    std::string out;
    for (size_t m = 0; m < levelsPerMode.size(); ++m) {
        if (!out.empty()) out += ", ";
        const int n = levelsPerMode[m];
        // A mode without levels is still listed, so that the numbers of the modes after it stay
        // right: {3, 0, 1} gives "mode 1 has levels 1 to 3, mode 2 has no levels, mode 3 has level
        // 1".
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

// Works byte by byte and looks one byte ahead for the two-byte C1 controls. Other bytes from 0x80
// up are copied unchanged, so ordinary UTF-8 text such as an accented letter stays readable.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // At the last byte there is nothing to look at; 0 lies outside the C1 range, so a lone
        // 0xc2 at the end is copied as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            // Escape, byte 0x1b, comes out as the four plain characters \x1b, so the terminal
            // shows it and does not act on it.
            out += fmt::format("\\x{:02x}", c);
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // U+0080 to U+009F in UTF-8: the C1 controls, which some terminals obey.
            out += fmt::format("\\xc2\\x{:02x}", next);
            // The second byte of the pair has been written already; without this step the next
            // round would copy it raw.
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Sets either `choice` or `error`, never both. The tests run from form to range, and each relies
// on the ones before it: the mode is known to lie between 1 and the number of modes before it is
// used as an index. With {3, 1}, "2:2" passes until the last test and gives "--level 2:2: mode 2
// has no level 2", followed by the list of levels.
LevelCheck CheckLevel(const std::string& text, const std::vector<int>& levelsPerMode) {
    LevelCheck check;
    const auto colon = text.find(':');
    int mode = 0, level = 0;
    std::string problem;
    if (colon == std::string::npos || !ReadWhole(text.substr(0, colon), mode) ||
        !ReadWhole(text.substr(colon + 1), level))
        problem =
            fmt::format("--level takes MODE:LEVEL, both counted from 1, not '{}'", Printable(text));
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

// A variable that is set but empty counts as unset, so the search goes on from XDG_DATA_HOME to
// HOME and at last to a folder under the current directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hearthwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hearthwick";
    return std::filesystem::current_path() / "hearthwick-data";
}

// Same order of fallbacks as DefaultDataDir, with a different folder at each step, so that logs
// and saved progress stay apart by default.
std::filesystem::path DefaultStateDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hearthwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "hearthwick";
    return std::filesystem::current_path() / "hearthwick-state";
}

// Works in three stages: declare the options, let CLI11 parse, then read and cross-check the
// values. Flags and fixed choices are bound straight to `o`; the other values go to local strings
// first, so the strict readers decide what is valid and word the message.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App cli{"Hearthwick: a household simulation game", "hearthwick"};
    Options o;
    o.dataDir = DefaultDataDir();
    std::string quitAfter, speed, at;
    // Starts as the default so that --help can show it; the parse overwrites it only when
    // --data-dir is given.
    std::string dataDir = o.dataDir.string();
    cli.add_flag("--headless", o.headless, "Run without a window");
    auto* quit = cli.add_option("--quit-after", quitAfter, "Quit after N frames (1 or more)");
    auto* data = cli.add_option("--data-dir", dataDir, "Folder of the saved progress")
                     ->capture_default_str();
    std::string seed;
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source (0 or more)");
    auto* pace = cli.add_option(
        "--speed", speed,
        fmt::format("Headless pacing: 0 runs as fast as possible, 1 in real time ({} to {})",
                    kSlowest, kFastest));

    std::string screenshot, windowed, scene, checkDir, contentDir;
    auto* shot = cli.add_option("--screenshot", screenshot, "Write a PNG of the window, then quit");
    auto* shotAt =
        cli.add_option("--at", at, "Seconds of play before the --screenshot (default 0)");
    auto* win = cli.add_option("--windowed", windowed, "Window size, e.g. 1280x720");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    auto* sceneOption =
        cli.add_option("--scene", scene, "Open this scene instead of the first one");
    auto* contentOption =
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
    // The text is kept as given, since the catalogue it is checked against by CheckLevel is not
    // known here.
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
    // CLI11's parse of a vector takes the arguments from the back, so it expects them in reverse
    // order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Asking for help is no error: exitCode keeps its 0. CallForHelp derives from ParseError,
        // so its handler must stand before the general one.
        result.output = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        // An unknown flag or a choice that is not offered: the one line that says which, as for
        // every other usage error; --help has the rest.
        std::string what = e.what();
        // Line breaks become spaces before Printable runs, which would otherwise write each one as
        // a visible \n. The spaces this leaves at the end are cut off next.
        for (char& c : what)
            if (c == '\n') c = ' ';
        while (!what.empty() && what.back() == ' ')
            what.pop_back();
        result.exitCode = 2;
        result.output = "hearthwick: " + Printable(what) + " (see hearthwick --help)\n";
        return result;
    }
    try {
        // `*quit` is true when the option was on the command line, so an option left out keeps its
        // default from Options. The first check that throws decides the message, so a wrong value
        // is reported before any conflict between options.
        if (*quit) o.quitAfterFrames = ReadFrames(quitAfter);
        if (*pace) o.speed = ReadSpeed(speed);
        if (*seedOption) o.seed = ReadSeed(seed);
        if (*shotAt) o.screenshotAt = ReadSeconds("--at", at);
        if (*win) ReadWindowSize(windowed, o.width, o.height);
        if (*limitOption) o.autoplayLimit = ReadLimit(limit);
        if (*cameraLimitOption) o.autoplayCameraLimit = ReadCameraLimit(cameraLimit);
        if (*levelOption) o.level = level;
        if (*shot) RequireText("--screenshot", "a file to write", screenshot);
        if (*sceneOption) RequireText("--scene", "a scene name", scene);
        if (*contentOption) RequireText("--content", "a folder", contentDir);
        // An empty --scene was refused above, so a scene that is not empty means the option was
        // given.
        if (o.level && !scene.empty())
            throw Refusal{"--level starts the level in its gameplay scene: leave out --scene"};
        // Without a folder the store would keep the progress in memory and lose it on quit.
        if (*data && dataDir.empty())
            throw Refusal{"--data-dir needs a folder: without one no progress would be saved"};
        // Only a folder that was asked for is checked here; the default one is taken as it is.
        if (*data) CheckDataDir(dataDir);
        if (*shot && o.headless)
            throw Refusal{"--screenshot draws the window: leave out --headless"};
        if (*shotAt && !*shot)
            throw Refusal{"--at says when to take the --screenshot: give --screenshot FILE too"};
        // A screenshot run steps one frame (1/60 s) at a time: the picture must come before the
        // last frame, or the game quits without it.
        if (*shot && o.quitAfterFrames &&
            o.screenshotAt > static_cast<double>(*o.quitAfterFrames) * kFrame + 1e-6)
            throw Refusal{fmt::format(
                "--at {} s is after --quit-after {} frames ({:.2f} s): no screenshot would "
                "be taken",
                at, *o.quitAfterFrames, static_cast<double>(*o.quitAfterFrames) * kFrame)};
    } catch (const Refusal& r) {
        // `o` may be half filled at this point, but it is dropped: result.options stays empty,
        // which tells the caller not to run.
        result.exitCode = 2;
        result.output = "hearthwick: " + r.message + " (see hearthwick --help)\n";
        return result;
    }
    // Must come before the analytics path, which is built from o.dataDir when the folder was
    // given.
    o.dataDir = dataDir;
    // Analytics events go next to the saved progress when a folder is given, else to the state
    // folder.
    o.dataDirGiven = cli.get_option("--data-dir")->count() > 0;
    // With --data-dir /tmp/p this is /tmp/p/analytics.jsonl, and the log on the next line becomes
    // /tmp/p/hearthwick.log, because it takes the same parent folder.
    o.analyticsFile = (o.dataDirGiven ? o.dataDir : DefaultStateDir()) / "analytics.jsonl";
    o.logFile = o.analyticsFile.parent_path() / "hearthwick.log";
    o.windowAsked = *win || o.fullscreen;
    o.screenshot = screenshot;
    o.scene = scene;
    o.contentDir = contentDir;
    // --check-content may come without a value; checkDir is then empty and the folder of --content
    // is used, itself empty when that option was not given.
    if (*check) o.checkContent = checkDir.empty() ? o.contentDir : std::filesystem::path(checkDir);
    // The only place where options is set, so a caller that finds it filled knows that every check
    // above has passed.
    result.options = o;
    return result;
}

}  // namespace app
