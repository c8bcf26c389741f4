#pragma once
// The running game of the executable: makes the World, registers the scenes, opens the first one
// and steps frames until the player or --quit-after ends it: in a window where there is a display
// (real time, clamped), headless otherwise (a fixed 1/60 s per frame, as fast as it can or at
// --speed). With --autoplay the bot plays after every frame until it has played its levels, and
// its report decides the exit code; --level starts a level directly. SIGTERM and SIGINT end the
// run after the frame under way (quit_signals.hpp), saving first, with exit code 128 + the
// signal's number.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.hpp"

namespace engine {
class World;
}

namespace app {

// Loads the assets and templates of `contentDir` and registers its scenes in build-index order;
// false (with the errors in the log) when the content has errors.
bool RegisterScenes(engine::World& world, const std::filesystem::path& contentDir);

// The file of the objects that live for the whole run (ads, analytics, music, the no-connection
// panel), inside the content folder. The first scene of the build includes it.
inline constexpr const char* kLongLivedInclude = "scenes/shared/LongLived.json";

// Builds `scene` as the first scene of the run, with the long-lived objects beside it when the
// scene does not bring them (an ad manager) itself and the content has them. False, with the
// reason written to `out`, when either cannot be built.
bool OpenFirstScene(engine::World& world, const std::filesystem::path& contentDir,
                    const std::string& scene, std::ostream& out);

// The content folder to run: --content when given (it must exist), else the one found beside
// the executable (install_paths.hpp). Nothing, with the reason written to `out`, when there is
// none.
std::optional<std::filesystem::path> ContentFolder(const Options& options, std::ostream& out);

// Runs the game; returns the process exit code. Usage errors that need the content to be read
// (a --level outside the catalogue) go to `err`, everything else to `out`.
int RunGame(const Options& options, std::ostream& out);
int RunGame(const Options& options, std::ostream& out, std::ostream& err);

// The whole executable: parses the command line and runs. Used by main() and end-to-end tests.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
