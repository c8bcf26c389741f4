#include "app/game_app.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "app/desktop.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/sdk/network_reachability.hpp"

namespace app {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall is not allowed to jump the game ahead further

using Clock = std::chrono::steady_clock;

bool QuitDue(const Options& o, long frames) {
    return o.quitAfterFrames && frames >= *o.quitAfterFrames;
}

int RunHeadless(engine::World& world, const Options& options, std::ostream& out) {
    out << fmt::format("Hearthwick running headless in scene \"{}\" (data in {})\n",
                       world.Scenes().ActiveSceneName(), options.dataDir.string());
    const auto start = Clock::now();
    long frames = 0;
    while (!world.QuitRequested() && !QuitDue(options, frames)) {
        world.Step(kFixedFrame);
        ++frames;
        if (options.speed > 0)
            std::this_thread::sleep_until(
                start + std::chrono::duration<double>(frames * kFixedFrame / options.speed));
    }
    out << fmt::format(
        "Hearthwick stopped after {} frames ({:.2f} s of game time) in scene \"{}\"\n", frames,
        world.GetTime().time, world.Scenes().ActiveSceneName());
    return 0;
}

int RunWindowed(engine::World& world, Desktop& desktop, const Options& options, std::ostream& out) {
    const bool capturing = !options.screenshot.empty();
    long frames = 0;
    auto last = Clock::now();
    while (!world.QuitRequested() && !QuitDue(options, frames)) {
        if (!desktop.PumpEvents()) break;
        const auto now = Clock::now();
        float dt = std::min(kLongestFrame, std::chrono::duration<float>(now - last).count());
        last = now;
        // A screenshot is taken after a fixed amount of play, however slow the renderer is.
        if (capturing) dt = kFixedFrame;
        // The game stands still while the window is in the background.
        if (desktop.Focused()) {
            world.Step(dt);
            ++frames;
        }
        if (capturing && world.GetTime().time + 1e-6 >= options.screenshotAt) {
            if (!desktop.WriteScreenshot(options.screenshot)) return 1;
            out << fmt::format("screenshot of scene \"{}\" at {:.2f} s written to {}\n",
                               world.Scenes().ActiveSceneName(), world.GetTime().time,
                               options.screenshot.string());
            return 0;
        }
        desktop.Draw();
        desktop.Present();
    }
    out << fmt::format("Hearthwick closed after {} frames in scene \"{}\"\n", frames,
                       world.Scenes().ActiveSceneName());
    return 0;
}

// The simulated SDKs as the command line asks: where analytics events go, the network
// connection and the user's consent, before the first scene is built.
void SetUpSdks(engine::World& world, const Options& options) {
    if (!options.analyticsFile.empty())
        world.Get<engine::Analytics>().SetOutputFile(options.analyticsFile);
    world.Get<engine::NetworkReachability>().Set(
        options.offline ? engine::Reachability::NotReachable
                        : engine::Reachability::ReachableViaLocalAreaNetwork);
    world.Get<engine::ConsentService>().SetOutcome(
        engine::ConsentOutcomeFromName(options.consent).value_or(engine::ConsentOutcome::Granted));
}

// The ad network's outcomes, seeded by --seed. In the window the player closes a shown ad;
// headless the network closes it after its watch time.
void SetUpAdNetwork(engine::World& world, const Options& options, bool windowed) {
    engine::AdNetworkSettings ads =
        engine::AdNetworkSettings::FromName(options.ads).value_or(engine::AdNetworkSettings{});
    ads.seed = options.seed;
    ads.autoClose = !windowed;
    world.Get<engine::AdNetwork>().Configure(ads);
}

}  // namespace

bool RegisterScenes(engine::World& world, const std::filesystem::path& contentDir) {
    const auto errors = engine::content::RegisterContentScenes(world, contentDir);
    return errors.empty() && world.Scenes().SceneCount() > 0;
}

int RunGame(const Options& options, std::ostream& out) {
    engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.dataDir = options.dataDir;
    engine::World world(wo);
    world.MakeCurrent();
    engine::UsePhysicsForPointerPicking(world);
    SetUpSdks(world, options);
    if (!RegisterScenes(world, options.contentDir)) {
        out << fmt::format(
            "hearthwick: the content in {} has errors (see the log); run "
            "hearthwick --check-content for the list\n",
            options.contentDir.string());
        return 1;
    }
    const std::string first = options.scene.empty() ? world.Scenes().NameAt(0) : options.scene;
    if (!world.Scenes().LoadSceneNow(first)) {
        out << fmt::format("hearthwick: cannot open scene \"{}\"\n", first);
        return 1;
    }

    std::unique_ptr<Desktop> desktop;
    if (!options.headless) {
        WindowOptions wo2{options.width, options.height, options.fullscreen, false,
                          options.contentDir};
        std::string error;
        desktop = Desktop::Open(world, wo2, &error);
        if (!desktop && !options.screenshot.empty() && !std::getenv("SDL_VIDEODRIVER")) {
            // No display, but a picture was asked for: render without one.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            desktop = Desktop::Open(world, wo2, &error);
        }
        if (!desktop) {
            if (!options.screenshot.empty()) {
                out << fmt::format("hearthwick: cannot take a screenshot: {}\n", error);
                return 1;
            }
            out << fmt::format("No display ({}): running headless instead.\n", error);
        }
    }
    SetUpAdNetwork(world, options, desktop != nullptr);
    return desktop ? RunWindowed(world, *desktop, options, out) : RunHeadless(world, options, out);
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? out : err) << parsed.output;
        return parsed.exitCode;
    }
    if (parsed.options->checkContent)
        return engine::content::CheckContent(*parsed.options->checkContent, out) == 0 ? 0 : 1;
    return RunGame(*parsed.options, out);
}

}  // namespace app
