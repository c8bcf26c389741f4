#include "app/options.hpp"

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
    result.options = o;
    return result;
}

}  // namespace app
