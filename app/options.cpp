#include "app/options.hpp"

#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

namespace app {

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
    long quitAfter = 0;
    std::string dataDir = o.dataDir.string();
    cli.add_flag("--headless", o.headless, "Run without a window");
    auto* quit = cli.add_option("--quit-after", quitAfter, "Quit after N frames")
                     ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "Folder of the saved progress")->capture_default_str();
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--speed", o.speed,
                   "Headless pacing: 0 runs as fast as possible, 1 in real time")
        ->check(CLI::NonNegativeNumber);

    std::string screenshot, windowed, scene, checkDir;
    cli.add_option("--screenshot", screenshot, "Write a PNG of the window, then quit");
    cli.add_option("--at", o.screenshotAt, "Seconds of play before the screenshot")
        ->check(CLI::NonNegativeNumber);
    auto* win = cli.add_option("--windowed", windowed, "Window size, e.g. 1280x720");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    cli.add_option("--scene", scene, "Open this scene instead of the first one");
    std::string contentDir = (std::filesystem::path(HW_SOURCE_DIR) / "content").string();
    cli.add_option("--content", contentDir, "Folder of the game's content")->capture_default_str();
    auto* check = cli.add_option("--check-content", checkDir,
                                 "Check every scene and asset file (of DIR, default the content "
                                 "folder), report each error and exit")
                      ->expected(0, 1);

    cli.add_option("--ads", o.ads, "What the simulated ad network does: fill, none or flaky")
        ->check(CLI::IsMember({"fill", "none", "flaky"}))
        ->capture_default_str();
    cli.add_flag("--offline", o.offline, "Start with no network connection");
    cli.add_option("--consent", o.consent,
                   "The user's answer to the consent form: granted, denied or error")
        ->check(CLI::IsMember({"granted", "denied", "error"}))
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
    if (*quit) o.quitAfterFrames = quitAfter;
    o.dataDir = dataDir;
    // Analytics events go next to the saved progress when a folder is given, else to the state
    // folder.
    const bool dataDirGiven = cli.get_option("--data-dir")->count() > 0;
    o.analyticsFile = (dataDirGiven ? o.dataDir : DefaultStateDir()) / "analytics.jsonl";
    o.screenshot = screenshot;
    o.scene = scene;
    o.contentDir = contentDir;
    if (*check) o.checkContent = checkDir.empty() ? o.contentDir : std::filesystem::path(checkDir);
    if (*win) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(windowed.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') ||
            w < 64 || h < 64 || w > 16384 || h > 16384) {
            result.exitCode = 2;
            result.output = "hearthwick: --windowed takes a size like 1280x720, not '" + windowed +
                            "'\n\n" + cli.help();
            return result;
        }
        o.width = w;
        o.height = h;
    }
    result.options = o;
    return result;
}

}  // namespace app
