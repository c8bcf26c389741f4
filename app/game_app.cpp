#include "app/game_app.hpp"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "platform/core/world.hpp"

namespace app {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
}

void RegisterScenes(engine::World& world) {
    // The first scene of the chain. Scene files replace this builder once content is loaded.
    world.Scenes().Register("SplashScene", [](engine::World& w) {
        w.CreateObject("Main Camera");
        return true;
    });
}

int RunGame(const Options& options, std::ostream& out) {
    engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.dataDir = options.dataDir;
    engine::World world(wo);
    world.MakeCurrent();
    RegisterScenes(world);
    if (!world.Scenes().LoadSceneNow(world.Scenes().NameAt(0))) return 1;

    out << fmt::format("Hearthwick running headless in scene \"{}\" (data in {})\n",
                       world.Scenes().ActiveSceneName(), options.dataDir.string());
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    while (!world.QuitRequested()) {
        if (options.quitAfterFrames && frames >= *options.quitAfterFrames) break;
        world.Step(kHeadlessFrame);
        ++frames;
        if (options.speed > 0) {
            const auto due =
                start + std::chrono::duration<double>(frames * kHeadlessFrame / options.speed);
            std::this_thread::sleep_until(due);
        }
    }
    out << fmt::format(
        "Hearthwick stopped after {} frames ({:.2f} s of game time) in scene \"{}\"\n", frames,
        world.GetTime().time, world.Scenes().ActiveSceneName());
    return 0;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? out : err) << parsed.output;
        return parsed.exitCode;
    }
    return RunGame(*parsed.options, out);
}

}  // namespace app
