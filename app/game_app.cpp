#include "app/game_app.hpp"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>

#include "app/autoplay_run.hpp"
#include "app/content_watch.hpp"
#include "app/desktop.hpp"
#include "app/install_paths.hpp"
#include "app/log_file.hpp"
#include "app/quit_signals.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/flow/game_data.hpp"
#include "game/flow/player_data.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/sdk/network_reachability.hpp"
#include "platform/sdk/open_link.hpp"
#include "platform/sdk/screen_notice.hpp"
#include "platform/sdk/share.hpp"

namespace app {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall is not allowed to jump the game ahead further
constexpr float kCannotSaveNoticeSeconds = 8.0f;
// The scene that plays a level (--level and the autoplay start levels there), and the first
// scene of the game, where the autoplay starts.
constexpr const char* kGameplayScene = "MainScene";
constexpr const char* kFirstScene = "SplashScene";

using Clock = std::chrono::steady_clock;

bool QuitDue(const Options& o, long frames) {
    return o.quitAfterFrames && frames >= *o.quitAfterFrames;
}

// The exit code of a run that a quit signal ended, as a shell reports a process the signal
// stopped: 128 + its number.
int SignalExit(int signal) {
    return 128 + signal;
}

// Says that a quit signal ended the run (the preferences are saved as the World ends) and
// forgets the signal; returns the exit code.
int StoppedBySignal(engine::World& world, long frames, std::ostream& out) {
    const int signal = QuitSignal();
    ClearQuitSignal();
    out << fmt::format("Hearthwick stopped by {} after {} frames in scene \"{}\"\n",
                       QuitSignalName(signal), frames, world.Scenes().ActiveSceneName());
    return SignalExit(signal);
}

std::string DataText(const Options& options) {
    return options.dataDir.empty() ? std::string("in memory, thrown away at the end")
                                   : "in " + options.dataDir.string();
}

// `run`: the autoplay bot, which acts after every frame until it has played its levels.
int RunHeadless(engine::World& world, const Options& options, std::ostream& out,
                autoplay::Run* run) {
    out << fmt::format("Hearthwick running headless in scene \"{}\" (data {})\n",
                       world.Scenes().ActiveSceneName(), DataText(options));
    const auto start = Clock::now();
    long frames = 0;
    while (!world.QuitRequested() && !QuitDue(options, frames) && !QuitSignal()) {
        // Unpaced, a frame takes no time of its own: a scene read on the loader's worker is
        // waited for, so the game time a load takes does not depend on how fast the machine
        // runs frames, and runs repeat under a seed.
        if (options.speed <= 0) world.Scenes().WaitForAsyncLoad();
        world.Step(kFixedFrame);
        ++frames;
        if (run && !run->Tick()) break;
        if (options.speed > 0)
            std::this_thread::sleep_until(
                start + std::chrono::duration<double>(frames * kFixedFrame / options.speed));
    }
    if (QuitSignal()) {
        if (run) run->Finish();
        return StoppedBySignal(world, frames, out);
    }
    if (run) return run->Finish();
    out << fmt::format(
        "Hearthwick stopped after {} frames ({:.2f} s of game time) in scene \"{}\"\n", frames,
        world.GetTime().time, world.Scenes().ActiveSceneName());
    return 0;
}

int RunWindowed(engine::World& world, Desktop& desktop, const Options& options, std::ostream& out,
                autoplay::Run* run) {
    const bool capturing = !options.screenshot.empty();
    long frames = 0;
    auto last = Clock::now();
    while (!world.QuitRequested() && !QuitDue(options, frames) && !QuitSignal()) {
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
            if (run && !run->Tick()) break;
        } else if (auto* watch = world.Find<ContentWatch>(); watch && watch->ChangeWaiting()) {
            world.Step(0.0f);
        }
        // Counted in frame time, not game time: a paused game (the no-connection panel stops
        // the game clock) is still photographed after that much play.
        if (capturing && world.GetTime().unscaledTime + 1e-6 >= options.screenshotAt) {
            std::string error;
            if (!desktop.WriteScreenshot(options.screenshot, &error)) {
                out << fmt::format("hearthwick: {}\n", error);
                return 1;
            }
            out << fmt::format("screenshot of scene \"{}\" at {:.2f} s written to {}\n",
                               world.Scenes().ActiveSceneName(), world.GetTime().unscaledTime,
                               options.screenshot.string());
            return 0;
        }
        desktop.Draw();
        desktop.Present();
    }
    if (QuitSignal()) {
        if (run) run->Finish();
        return StoppedBySignal(world, frames, out);
    }
    if (run) return run->Finish();
    out << fmt::format("Hearthwick closed after {} frames in scene \"{}\"\n", frames,
                       world.Scenes().ActiveSceneName());
    return 0;
}

// The simulated SDKs as the command line asks: where analytics events go, the network
// connection and the user's consent, before the first scene is built. Failed writes of the
// events are reported on `err`.
void SetUpSdks(engine::World& world, const Options& options, std::ostream& err) {
    if (!options.analyticsFile.empty())
        world.Get<engine::Analytics>().SetOutputFile(options.analyticsFile, err);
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

// On the desktop a shared text goes to the clipboard, and the player is told so; links open in
// the desktop's browser. Headless both only log.
void SetUpDesktopServices(engine::World& world) {
    world.Get<engine::OpenLinkService>().UseDesktop();
    engine::World* w = &world;
    world.Get<engine::ShareService>().SetHandler([w](const engine::ShareRequest& request) {
        const std::string text = request.intent.Text();
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            w->GetLog().Warning("[Share] Cannot copy to the clipboard: {}", SDL_GetError());
            w->Get<engine::ScreenNotice>().Show("Share: " + text);
            return;
        }
        w->Get<engine::ScreenNotice>().Show("Copied to the clipboard: " + text);
    });
}

// The level catalogue of the content: how many levels each mode has, from its gameData asset
// (the one named "Catalogue" when there are several). Empty when the content has none.
std::vector<int> LevelsPerMode(engine::World& world) {
    const auto& assets = world.Get<engine::Assets>();
    const std::vector<std::string> names = assets.Names<game::GameData>();
    if (names.empty()) return {};
    const bool named = std::find(names.begin(), names.end(), "Catalogue") != names.end();
    const engine::Asset<game::GameData> data =
        assets.Find<game::GameData>(named ? "Catalogue" : names.front());
    std::vector<int> counts;
    for (const game::GameMode& mode : data->gameModes)
        counts.push_back(mode.levels.count);
    return counts;
}

// The game's own way into a level, as the selection screen takes it: the chosen mode and level
// in the store (counted from 0 there), then the gameplay scene.
void SelectLevel(engine::World& world, const LevelChoice& level) {
    world.Prefs().SetInt(game::keys::SelectedMode, level.mode - 1);
    world.Prefs().SetInt(game::keys::SelectedLevels, level.level - 1);
}

std::vector<autoplay::LevelId> EveryLevel(const std::vector<int>& levelsPerMode) {
    std::vector<autoplay::LevelId> out;
    for (size_t m = 0; m < levelsPerMode.size(); ++m)
        for (int l = 1; l <= levelsPerMode[m]; ++l)
            out.push_back({static_cast<int>(m) + 1, l});
    return out;
}

// The first errors of a list, where the game was started; the rest are in the log.
void PrintFirstErrors(std::ostream& out, const std::vector<std::string>& lines, size_t count,
                      const std::string& logFile) {
    constexpr size_t kShown = 5;
    for (size_t i = 0; i < lines.size() && i < kShown; ++i)
        out << "  " << lines[i] << "\n";
    if (count > kShown)
        out << fmt::format("  ... and {} more in the log{}\n", count - kShown,
                           logFile.empty() ? "" : " " + logFile);
}

// A scene that does not load leaves the player in an empty world: its first errors go to the
// terminal as well as to the log.
void ReportFailedLoads(engine::World& world, std::ostream& out, const std::string& logFile) {
    engine::World* w = &world;
    world.Scenes().OnSceneLoaded([w, &out, logFile](const std::string& scene) {
        const engine::SceneManager& scenes = w->Scenes();
        if (scenes.ActiveSceneLoaded()) return;
        out << fmt::format("hearthwick: scene \"{}\" did not load{}\n", scene,
                           scenes.LoadErrorCount() ? ":" : "");
        PrintFirstErrors(out, scenes.LoadErrors(), scenes.LoadErrorCount(), logFile);
        out.flush();
    });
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

bool OpenFirstScene(engine::World& world, const std::filesystem::path& contentDir,
                    const std::string& scene, std::ostream& out) {
    // The name comes from the command line: echoed with its control characters escaped, and
    // looked up here so that the scene manager's own log line never echoes it as it is.
    if (world.Scenes().IndexOf(scene) < 0) {
        std::string names;
        for (int i = 0; i < world.Scenes().SceneCount(); ++i)
            names += (i == 0 ? "" : ", ") + Printable(world.Scenes().NameAt(i));
        out << fmt::format(
            "hearthwick: cannot open scene \"{}\": the content has no such scene "
            "(it has {})\n",
            Printable(scene), names);
        return false;
    }
    if (!world.Scenes().LoadSceneNow(scene)) {
        out << fmt::format("hearthwick: cannot open scene \"{}\"\n", Printable(scene));
        return false;
    }
    // The first scene of the build includes the long-lived objects; any other scene that brings
    // no ad manager of its own gets them beside it, so ads and music run wherever play starts.
    if (game::AdManager::Instance) return true;
    // Content without the file (a designer's test folder) simply runs without them.
    std::error_code ec;
    if (!std::filesystem::exists(contentDir / kLongLivedInclude, ec)) return true;
    const auto result = engine::content::LoadSceneFile(world, contentDir / kLongLivedInclude);
    if (!result.Ok()) {
        out << fmt::format("hearthwick: cannot load the long-lived objects:\n{}", result.Report());
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> ContentFolder(const Options& options, std::ostream& out) {
    if (!options.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.contentDir, ec)) {
            out << fmt::format("hearthwick: the content folder {} does not exist\n",
                               Printable(options.contentDir.string()));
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
    return RunGame(given, out, out);
}

int RunGame(const Options& given, std::ostream& out, std::ostream& err) {
    // From here on SIGTERM and SIGINT end the run after the frame under way, saving first.
    InstallQuitSignals();
    Options options = given;
    if (options.autoplay) {
        // The bot never touches a player's progress: a store in memory, and analytics kept in
        // memory too, unless a folder is named.
        if (!options.dataDirGiven) {
            options.dataDir.clear();
            options.analyticsFile.clear();
            options.logFile.clear();
        }
        if (!options.windowAsked && options.screenshot.empty()) options.headless = true;
    }
    const auto content = ContentFolder(options, out);
    if (!content) return 1;
    options.contentDir = *content;
    if (!options.screenshot.empty() && !PrepareScreenshot(options.screenshot, out)) return 1;

    // The run's log goes to its file from the World's first line on; a file that cannot be
    // written leaves the log on standard error only.
    LogFile logFile(err);
    std::string logError;
    if (!options.logFile.empty() && !logFile.Open(options.logFile, &logError))
        err << fmt::format("hearthwick: no log file: {}\n", logError);
    engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.dataDir = options.dataDir;
    if (logFile.IsOpen()) wo.logSink = logFile.Sink();
    engine::World world(wo);
    world.MakeCurrent();
    engine::UsePhysicsForPointerPicking(world);
    SetUpSdks(world, options, err);
    const std::string logPath = logFile.IsOpen() ? logFile.Path().string() : std::string();
    const auto contentErrors = engine::content::RegisterContentScenes(world, options.contentDir);
    if (QuitSignal()) return StoppedBySignal(world, 0, out);
    if (!contentErrors.empty() || world.Scenes().SceneCount() == 0) {
        out << fmt::format("hearthwick: the content in {} has errors{}\n",
                           options.contentDir.string(), contentErrors.empty() ? "" : ":");
        std::vector<std::string> lines;
        for (const auto& e : contentErrors)
            lines.push_back(e.ToString());
        PrintFirstErrors(out, lines, lines.size(), logPath);
        out << "run hearthwick --check-content for the whole list\n";
        return 1;
    }
    ReportFailedLoads(world, out, logPath);
    std::string first = options.scene.empty() ? world.Scenes().NameAt(0) : options.scene;
    // The bot plays the game from its start, as a player would.
    if (options.autoplay && options.scene.empty() && world.Scenes().IndexOf(kFirstScene) >= 0)
        first = kFirstScene;

    // The level catalogue, for --level and the autoplay.
    const std::vector<int> levelsPerMode = LevelsPerMode(world);
    if ((options.level || options.autoplay) && levelsPerMode.empty()) {
        out << fmt::format(
            "hearthwick: {} needs the level catalogue, and the content in {} has "
            "none (no gameData asset)\n",
            options.level ? "--level" : "--autoplay", options.contentDir.string());
        return 1;
    }
    std::optional<LevelChoice> level;
    if (options.level) {
        const LevelCheck check = CheckLevel(*options.level, levelsPerMode);
        if (!check.choice) {
            err << "hearthwick: " << check.error << " (see hearthwick --help)\n";
            return 2;
        }
        level = check.choice;
        SelectLevel(world, *level);
        first = kGameplayScene;
    }
    std::unique_ptr<autoplay::Run> run;
    if (options.autoplay) {
        autoplay::RunSettings settings;
        settings.levels = level ? std::vector<autoplay::LevelId>{{level->mode, level->level}}
                                : EveryLevel(levelsPerMode);
        settings.limitSeconds = options.autoplayLimit;
        settings.cameraLimitPercent = options.autoplayCameraLimit;
        settings.videos =
            options.autoplayVideos == "take" ? autoplay::Videos::Take : autoplay::Videos::Decline;
        settings.gameplayScene = kGameplayScene;
        settings.startLevel = [&world](const autoplay::LevelId& id) {
            SelectLevel(world, {id.mode, id.level});
            world.Scenes().LoadScene(kGameplayScene);
        };
        // Made before the first scene loads, so that it sees that load too.
        run = std::make_unique<autoplay::Run>(world, std::move(settings), out);
    }

    if (!OpenFirstScene(world, options.contentDir, first, out)) return 1;
    if (QuitSignal()) return StoppedBySignal(world, 0, out);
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
        if (desktop) SetUpDesktopServices(world);
        // The log says why; a player in the window hears it too.
        if (desktop && world.Prefs().ReadOnly())
            world.Get<engine::ScreenNotice>().Show(
                "Progress cannot be saved this time (the log says why)", kCannotSaveNoticeSeconds);
        if (!desktop) {
            if (!options.screenshot.empty()) {
                out << fmt::format("hearthwick: cannot take a screenshot: {}\n", error);
                return 1;
            }
            out << fmt::format("No display ({}): running headless instead.\n", error);
        }
    }
    if (QuitSignal()) return StoppedBySignal(world, 0, out);
    SetUpAdNetwork(world, options, desktop != nullptr);
    return desktop ? RunWindowed(world, *desktop, options, out, run.get())
                   : RunHeadless(world, options, out, run.get());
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
    return RunGame(*parsed.options, out, err);
}

}  // namespace app
