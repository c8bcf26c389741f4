// The autoplay bot end to end, through the executable's Main on the small content folders of
// autoplay_content/: "levels" is a gameplay scene alone (mode 1: a button level, a walking level,
// a level whose task button never shows, one whose task button a panel covers, a level with a
// held button, a level whose HUD names another level; mode 2: a level that offers a video),
// "chain" a splash, menu, selection and loading scene around three levels in two modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_app.hpp"

namespace {

struct Played {
    int code = -1;
    std::string out, err;
};

std::string Content(const std::string& name) {
    return std::string(HW_SOURCE_DIR) + "/tests/app/autoplay_content/" + name;
}

Played Play(const std::string& content, std::vector<std::string> args) {
    args.insert(args.begin(), {"--content", Content(content)});
    std::ostringstream out, err;
    Played p;
    p.code = app::Main(args, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

// The lines of the output that start with "autoplay: ", their times replaced by "T":
// "... completed in T" for "... completed in 7.0 s of game time (65 ms)", and "... 0 failed T"
// for the summary's "... 0 failed (74.6 s of game time, 0.2 s)".
std::vector<std::string> ResultLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("autoplay: ", 0) != 0) continue;
        const size_t seconds = line.find(" s of game time");
        if (seconds != std::string::npos) {
            size_t start = line.find_last_of(" (", seconds - 1);
            if (line[start] == '(') --start;
            line = line.substr(0, start) + " T";
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(Autoplay, CompletesAButtonLevelAWalkingLevelAndAHoldLevel) {
    // The walking level opens with the first-run panel ("Got it") and puts a wall between the
    // player and the task point, so the bot has to walk round it. The hold level's only way on
    // is a held button, which completes the level when it is let go.
    for (const char* level : {"1:1", "1:2", "1:5"}) {
        const Played p = Play("levels", {"--autoplay", "--level", level, "--autoplay-limit", "60"});
        EXPECT_EQ(p.code, 0) << level << "\n" << p.out;
        const std::string which = std::string("mode 1 level ") + level[2];
        EXPECT_EQ(ResultLines(p.out), (std::vector<std::string>{
                                          "autoplay: " + which + ": completed in T",
                                          "autoplay: 1 of 1 level completed, 0 stuck, 0 failed T",
                                      }))
            << p.out;
        // What it read: the HUD's tag of the level, then the success panel, and how often the
        // orbit camera lost the player.
        EXPECT_TRUE(Has(p.out, std::string("; the HUD showed \"Mode 1 · Level ") + level[2] +
                                   "\", then \"Level Complete\" on /UI/Win; the camera was "
                                   "blocked in "))
            << p.out;
    }
}

TEST(Autoplay, ASuccessPanelUnderAnotherLevelsTagIsNotThisLevelsWin) {
    // The level's HUD names mode 1 level 1 while mode 1 level 6 is asked for: the success panel
    // it ends with is no completion of level 6.
    const Played p = Play("levels", {"--autoplay", "--level", "1:6", "--autoplay-limit", "30"});
    EXPECT_EQ(p.code, 1) << p.out;
    EXPECT_EQ(ResultLines(p.out),
              (std::vector<std::string>{
                  "autoplay: mode 1 level 6: skipped after T",
                  "autoplay: 0 of 1 level completed, 0 stuck, 0 failed, 1 skipped T",
              }))
        << p.out;
    EXPECT_TRUE(Has(p.out,
                    "the HUD showed \"Mode 1 · Level 1\" (another level), then \"Level "
                    "Complete\" on /UI/Win"))
        << p.out;
}

TEST(Autoplay, ALevelItCannotFinishIsStuckWithWhatWasOnScreen) {
    struct Case {
        const char* level;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        // The task button never shows (the level opens for a car it does not have): nothing but
        // the HUD, which the bot leaves alone. Its instruction says "Level Complete?", which is no
        // result.
        {"1:3",
         {"autoplay: mode 1 level 3: stuck after 15.0 s of game time",
          "the player /Players/Wife stood at (0.00, 0.00, -6.00)", "no marker was shown",
          "/UI/Hud/Pause \"Pause\": never tapped",
          "/UI/Hud/SkipLevel \"Skip level\": a rewarded video that skips the level, never "
          "taken"}},
        // The task button shows under a panel: a player could not tap it, and neither does the
        // bot.
        {"1:4",
         {"autoplay: mode 1 level 4: stuck after 15.0 s of game time",
          "/UI/TaskPanel/TaskPerfrome \"Fold the towels\": cannot click "
          "/UI/TaskPanel/TaskPerfrome: it is covered at its centre by "
          "/Levels/CoveredLevel/Cover/Panel",
          "/UI/TaskPanel/Caption \"Fold the towels\""}},
    };
    for (const Case& c : cases) {
        const Played p =
            Play("levels", {"--autoplay", "--level", c.level, "--autoplay-limit", "15"});
        EXPECT_EQ(p.code, 1) << c.level;
        for (const std::string& fragment : c.report)
            EXPECT_TRUE(Has(p.out, fragment)) << c.level << ": no \"" << fragment << "\" in\n"
                                              << p.out;
        EXPECT_FALSE(Has(p.out, "completed in")) << p.out;
        EXPECT_TRUE(Has(p.out, "autoplay: 0 of 1 level completed, 1 stuck, 0 failed")) << p.out;
    }
}

TEST(Autoplay, VideoOffersAreDeclinedUnlessTheRunTakesThem) {
    // The level's gift popup covers the task button; its "Watch video" fails the level.
    const Played declined = Play("levels", {"--autoplay", "--level", "2:1"});
    EXPECT_EQ(declined.code, 0) << declined.out;
    EXPECT_TRUE(Has(declined.out, "autoplay: mode 2 level 1: completed in")) << declined.out;

    const Played taken =
        Play("levels", {"--autoplay", "--level", "2:1", "--autoplay-videos", "take"});
    EXPECT_EQ(taken.code, 1) << taken.out;
    EXPECT_TRUE(Has(taken.out, "autoplay: mode 2 level 1: failed after")) << taken.out;
    EXPECT_TRUE(Has(taken.out, "0 of 1 level completed, 0 stuck, 1 failed")) << taken.out;
}

TEST(Autoplay, PlaysEveryLevelOfEveryModeFromTheSplashScene) {
    // Splash, then the menu's "Play" (not its "Settings"), the selector's first mode in screen
    // order (authored second), level 1; after each level the success panel's "Next" or
    // "Next mode".
    const Played p = Play("chain", {"--autoplay", "--autoplay-limit", "60"});
    EXPECT_EQ(p.code, 0) << p.out;
    EXPECT_EQ(ResultLines(p.out), (std::vector<std::string>{
                                      "autoplay: mode 1 level 1: completed in T",
                                      "autoplay: mode 1 level 2: completed in T",
                                      "autoplay: mode 2 level 1: completed in T",
                                      "autoplay: 3 of 3 levels completed, 0 stuck, 0 failed T",
                                  }))
        << p.out;
}

TEST(Autoplay, AStuckLevelDoesNotEndTheRun) {
    // A limit too short for any level: each one is stuck, and after each the run starts the
    // next one directly, so every level still gets its line.
    const Played p = Play("chain", {"--autoplay", "--autoplay-limit", "2"});
    EXPECT_EQ(p.code, 1);
    const std::vector<std::string> lines = ResultLines(p.out);
    ASSERT_EQ(lines.size(), 4u) << p.out;
    EXPECT_EQ(lines[0], "autoplay: mode 1 level 1: stuck after T") << p.out;
    EXPECT_EQ(lines[3], "autoplay: 0 of 3 levels completed, 3 stuck, 0 failed T") << p.out;
}

TEST(Autoplay, PlaysOnAStoreItThrowsAwayUnlessAFolderIsNamed) {
    const auto home =
        std::filesystem::temp_directory_path() / ("hw-autoplay-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const char* saved[] = {std::getenv("XDG_DATA_HOME"), std::getenv("XDG_STATE_HOME")};
    const std::string before[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);

    const Played fresh = Play("levels", {"--autoplay", "--level", "1:1"});
    EXPECT_EQ(fresh.code, 0) << fresh.out;
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the player's folders are left alone";
    EXPECT_TRUE(Has(fresh.out, "data in memory")) << fresh.out;

    const auto named = home / "named";
    const Played kept =
        Play("levels", {"--autoplay", "--level", "1:1", "--data-dir", named.string()});
    EXPECT_EQ(kept.code, 0) << kept.out;
    EXPECT_TRUE(std::filesystem::exists(named) && !std::filesystem::is_empty(named));

    saved[0] ? setenv("XDG_DATA_HOME", before[0].c_str(), 1) : unsetenv("XDG_DATA_HOME");
    saved[1] ? setenv("XDG_STATE_HOME", before[1].c_str(), 1) : unsetenv("XDG_STATE_HOME");
    std::filesystem::remove_all(home);
}

TEST(LevelOption, BadValuesAreAUsageErrorThatListsTheLevels) {
    for (const char* bad : {"0:1", "9:9", "x", "1:", "1:7", ""}) {
        for (const bool autoplay : {false, true}) {
            std::vector<std::string> args = {"--headless", "--quit-after", "1", "--level", bad};
            if (autoplay) args.push_back("--autoplay");
            const Played p = Play("levels", args);
            EXPECT_EQ(p.code, 2) << "'" << bad << "'";
            EXPECT_TRUE(Has(p.err, "mode 1 has levels 1 to 6, mode 2 has level 1")) << p.err;
            EXPECT_TRUE(Has(p.err, bad)) << p.err;
            EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line: " << p.err;
        }
    }
    // A good one starts that level, bot or not.
    const Played p = Play("levels", {"--headless", "--quit-after", "3", "--level", "1:2"});
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_TRUE(Has(p.out, "in scene \"MainScene\"")) << p.out;
}

TEST(Autoplay, TestContentLoadsWithoutErrors) {
    for (const char* content : {"levels", "chain"}) {
        std::ostringstream out, err;
        EXPECT_EQ(app::Main({"--check-content", Content(content)}, out, err), 0) << out.str();
    }
}

// The bot plays from what is on screen: its sources include the engine and themselves, never
// the game.
TEST(Autoplay, TheBotIncludesNothingOfTheGame) {
    const std::filesystem::path dir = std::filesystem::path(HW_SOURCE_DIR) / "app";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("autoplay", 0) != 0) continue;
        ++files;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t hash = line.find_first_not_of(" \t");
            if (hash == std::string::npos || line[hash] != '#' ||
                line.find("include", hash) == std::string::npos)
                continue;
            const size_t open = line.find_first_of("<\"", hash);
            ASSERT_NE(open, std::string::npos) << name << ": " << line;
            const std::string header =
                line.substr(open + 1, line.find_first_of(">\"", open + 1) - open - 1);
            const bool engine = header.rfind("platform/", 0) == 0;
            const bool own = header.rfind("app/autoplay", 0) == 0;
            const bool library = line[open] == '<';
            EXPECT_TRUE(engine || own || library) << name << " includes " << header;
        }
    }
    EXPECT_GT(files, 0) << "no autoplay sources in " << dir;
}

// Keyboard and gamepad focus goes by what the UI knows (its tab order and default buttons), not
// by the bot's reading of the screen and its labels.
TEST(UiFocus, IncludesNothingOfTheBot) {
    for (const char* name : {"ui_focus.hpp", "ui_focus.cpp"}) {
        std::ifstream in(std::filesystem::path(HW_SOURCE_DIR) / "app" / name);
        ASSERT_TRUE(in) << name;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#include", 0) != 0) continue;
            EXPECT_EQ(line.find("app/autoplay"), std::string::npos) << name << ": " << line;
        }
    }
}

}  // namespace
