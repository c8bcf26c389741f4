#include "app/game_app.hpp"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "app/content_watch.hpp"
#include "app/desktop.hpp"
#include "app/install_paths.hpp"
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
        // The game stands still while the window is in the background; a content reload still
        // happens, in a frame that takes no time, so a designer sees the save at once.
        if (desktop.Focused()) {
            world.Step(dt);
            ++frames;
        } else if (auto* watch = world.Find<ContentWatch>(); watch && watch->ChangeWaiting()) {
            world.Step(0.0f);
        }
        if (capturing && world.GetTime().time + 1e-6 >= options.screenshotAt) {
            std::string error;
            if (!desktop.WriteScreenshot(options.screenshot, &error)) {
                out << fmt::format("hearthwick: {}\n", error);
                return 1;
            }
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

namespace {

// Makes the folder of the screenshot before the game runs, so that a path that cannot be
// written is refused at once instead of after the play.
bool PrepareScreenshot(const std::filesystem::path& file, std::ostream& out) {
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            out << fmt::format(
                "hearthwick: cannot write the screenshot {}: cannot make the folder "
                "{}: {}\n",
                file.string(), folder.string(), ec.message());
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> ContentFolder(const Options& options, std::ostream& out) {
    if (!options.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.contentDir, ec)) {
            out << fmt::format("hearthwick: the content folder {} does not exist\n",
                               options.contentDir.string());
            return std::nullopt;
        }
        return options.contentDir;
    }
    std::string error;
    auto found = FindContentDir(ExecutablePath(), error);
    if (!found)
        out << fmt::format(
            "hearthwick: cannot find the game's content: {}; name it with --content "
            "DIR\n",
            error);
    return found;
}

int RunGame(const Options& given, std::ostream& out) {
    Options options = given;
    const auto content = ContentFolder(options, out);
    if (!content) return 1;
    options.contentDir = *content;
    if (!options.screenshot.empty() && !PrepareScreenshot(options.screenshot, out)) return 1;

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
    std::string watchError;
    if (options.watch && !world.Get<ContentWatch>().Start(options.contentDir, {}, &watchError)) {
        out << fmt::format("hearthwick: {}\n", watchError);
        return 1;
    }

    std::unique_ptr<Desktop> desktop;
    if (!options.headless) {
        WindowOptions wo2;
        wo2.width = options.width;
        wo2.height = options.height;
        wo2.fullscreen = options.fullscreen;
        wo2.contentDir = options.contentDir;
        std::string error;
        bool noDisplay = false;
        desktop = Desktop::Open(world, wo2, &error, &noDisplay);
        if (!desktop && noDisplay && !options.screenshot.empty() &&
            !std::getenv("SDL_VIDEODRIVER")) {
            // No display, but a picture was asked for: render without one.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            desktop = Desktop::Open(world, wo2, &error, &noDisplay);
        }
        if (!desktop && !noDisplay) {
            // There is a display, but the window cannot be made (no font, say): say so rather
            // than play on without one.
            out << fmt::format("hearthwick: cannot open the window: {}\n", error);
            return 1;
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
    if (parsed.options->checkContent) {
        std::filesystem::path dir = *parsed.options->checkContent;
        if (dir.empty()) {
            const auto content = ContentFolder(*parsed.options, out);
            if (!content) return 1;
            dir = *content;
        }
        return engine::content::CheckContent(dir, out) == 0 ? 0 : 1;
    }
    return RunGame(*parsed.options, out);
}

}  // namespace app
