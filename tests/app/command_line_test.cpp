/*
 * Drives the game's command line from outside: a test hands app::Main an argument list and two
 * string streams, or calls app::ParseCommandLine alone, then compares the exit code, the text and
 * the parsed options. Usage errors give exit code 2 and one line on the error stream; failures met
 * after parsing, such as a missing scene, give 1 and are read from the output stream; a finished
 * run gives 0. Tests that need files build small folders under the temporary directory and remove
 * them again. Some also change environment variables, which belong to the whole process, so those
 * changes must come before the call that reads them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>
#include <unistd.h>

#include "app/game_app.hpp"
#include "app/install_paths.hpp"
#include "app/options.hpp"
#include "support/scene_json.hpp"
#include "support/temp_content.hpp"

namespace {

using testing_support::Comp;
using testing_support::Obj;

TEST(CommandLine, UnknownFlagsAndBadChoicesAreOneLineUsageErrorsWithExitCodeTwo) {
    // The wrong word stands last in each list, whether it is the flag itself or its value. The
    // check on args.back() below relies on that order.
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-flag"}, {"--ads", "bogus"}, {"--consent", "maybe"}, {"\x1b[2J--odd"}};
    for (const auto& args : cases) {
        // New streams for each case, so that the text of one error cannot satisfy the checks of
        // the next.
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(args, out, err), 2) << args[0];
        const std::string text = err.str();
        // rfind with start position 0 can match nowhere but at the front, which makes this a test
        // for the prefix.
        EXPECT_EQ(text.rfind("hearthwick: ", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(" (see hearthwick --help)\n")) << text;
        // The first newline must also be the last character. Empty text would pass here, because
        // npos equals size() - 1 when the size is 0; the prefix check above is what fails then.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line, not the help: " << text;
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << "control characters are escaped";
        // The message is searched for the escaped form: the fourth case must show \x1b[2J--odd in
        // visible characters, not the raw escape byte.
        EXPECT_NE(text.find(app::Printable(args.back())), std::string::npos) << text;
    }
}

TEST(CommandLine, OptionsAreParsed) {
    auto r = app::ParseCommandLine({"--headless", "--quit-after", "30", "--data-dir", "/tmp/x",
                                    "--seed", "7", "--speed", "2"});
    // ASSERT rather than EXPECT, since the lines below dereference the options, which are absent
    // when parsing fails.
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->quitAfterFrames, 30);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->speed, 2.0);
    // Without the flag quitAfterFrames holds no value, which keeps "no limit given" apart from a
    // number of frames.
    EXPECT_FALSE(app::ParseCommandLine({}).options->quitAfterFrames);
}

TEST(CommandLine, WrongValuesGetAShortUsageErrorThatSaysWhatTheOptionTakes) {
    struct Case {
        std::vector<std::string> args;
        // A piece of the expected line, not the whole of it, so a case may give just the part that
        // matters.
        const char* message;
    };
    // Each case needs at least two arguments, because the failure text below prints args[1].
    // Several values sit just outside a limit: 18446744073709551616 is 2^64, one more than the
    // largest seed, and 59 frames at 60 a second last 0.98 s, just short of the screenshot asked
    // for at 1 s. The last case holds a real newline, which must come out as a backslash and an n
    // or the error would take two lines.
    const Case cases[] = {
        {{"--quit-after", "0"}, "--quit-after takes 1 frame or more, not 0"},
        {{"--quit-after", "abc"}, "--quit-after takes a whole number of frames, not 'abc'"},
        {{"--quit-after", "99999999999999999999999"}, "frames is too many"},
        {{"--speed", "1e-30"}, "--speed takes 0 (as fast as possible) or 0.01 to 1000, not 1e-30"},
        {{"--speed", "nan"}, "--speed takes a number, not 'nan'"},
        {{"--windowed", "800x600junk"}, "--windowed takes a size like 1280x720"},
        {{"--windowed", "800x"}, "--windowed takes a size like 1280x720"},
        {{"--at", "soon"}, "--at takes a number of seconds, not 'soon'"},
        {{"--data-dir", ""}, "--data-dir needs a folder: without one no progress would be saved"},
        {{"--autoplay-camera-limit", "150"},
         "--autoplay-camera-limit takes a percentage from 0 to 100, not '150'"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 2^64-1, not '-1'"},
        {{"--seed", "18446744073709551616"},
         "--seed takes a whole number from 0 to 2^64-1, not '18446744073709551616'"},
        {{"--seed", ""}, "--seed takes a whole number from 0 to 2^64-1, not ''"},
        {{"--seed", "7x"}, "not '7x'"},
        {{"--scene", ""}, "--scene needs a scene name, not an empty text"},
        {{"--content", ""}, "--content needs a folder, not an empty text"},
        {{"--screenshot", ""}, "--screenshot needs a file to write, not an empty text"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot draws the window: leave out"},
        {{"--at", "2"}, "--at says when to take the --screenshot: give --screenshot FILE too"},
        {{"--screenshot", "x.png", "--at", "1", "--quit-after", "59"},
         "--at 1 s is after --quit-after 59 frames (0.98 s): no screenshot would be taken"},
        {{"--autoplay-limit", "0.01"}, "--autoplay-limit takes a number of seconds, one frame"},
        {{"--autoplay-limit", "0"}, "--autoplay-limit takes a number of seconds, one frame"},
        {{"--speed", "x\ny"}, "--speed takes a number, not 'x\\ny'"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(c.args, out, err), 2) << c.args[0] << " " << c.args[1];
        const std::string text = err.str();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
        // The length includes the closing newline, so a message may have at most 118 characters
        // before it.
        EXPECT_LT(text.size(), 120u) << text;
    }
    // The accepted side of the same limits: 18446744073709551615 is 2^64-1, the largest seed that
    // fits in 64 bits.
    auto r = app::ParseCommandLine({"--windowed", "800x600", "--speed", "0.5", "--screenshot",
                                    "x.png", "--at", "2", "--seed", "18446744073709551615"});
    ASSERT_TRUE(r.options) << r.output;
    EXPECT_EQ(r.options->width, 800);
    EXPECT_EQ(r.options->height, 600);
    // Exact comparison is fine here, as 0.5 and 2.0 have exact binary forms.
    EXPECT_EQ(r.options->speed, 0.5);
    EXPECT_EQ(r.options->screenshotAt, 2.0);
    EXPECT_EQ(r.options->seed, 18446744073709551615u);
    // The picture in the last frame is still taken; one frame of autoplay is enough to judge.
    EXPECT_TRUE(app::ParseCommandLine({"--screenshot", "x.png", "--at", "1", "--quit-after", "60"})
                    .options);
    // One frame lasts 1/60 s, about 0.01667 s. 0.0167 is just above that and is accepted, while
    // 0.01 in the table above is below it and is refused.
    EXPECT_TRUE(app::ParseCommandLine({"--autoplay-limit", "0.0167"}).options);
}

TEST(CommandLine, ADataFolderThatIsAFileIsAUsageError) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hw-cli-data-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the parser looks at it.
    std::ofstream(dir / "file") << "x";
    struct Case {
        std::filesystem::path dataDir;
        std::string message;  // empty: accepted
    };
    // A file is refused both as the folder itself and as a parent of it. In the second case the
    // message names two paths: the one asked for and the parent that is in the way. A folder that
    // does not exist yet is accepted as long as no file blocks its path.
    const Case cases[] = {
        {dir / "file", "--data-dir " + (dir / "file").string() + " is a file, not a folder"},
        {dir / "file" / "saves", "--data-dir " + (dir / "file" / "saves").string() + ": " +
                                     (dir / "file").string() + " is a file, not a folder"},
        {dir, ""},
        {dir / "new" / "saves", ""},  // made when the game starts
    };
    for (const Case& c : cases) {
        const auto r = app::ParseCommandLine({"--data-dir", c.dataDir.string()});
        if (c.message.empty()) {
            EXPECT_TRUE(r.options) << c.dataDir << ": " << r.output;
            // Accepted cases stop here, since the exit code and the message below belong to
            // refusals.
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << c.dataDir;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, EchoedNamesHaveTheirControlCharactersEscaped) {
    struct Case {
        std::string text, shown;
    };
    // Readable text passes unchanged, including letters outside ASCII. Newline, tab and carriage
    // return get their short escapes, other control characters \x and two hex digits for each
    // byte. The bytes c2 9b form one valid UTF-8 character, U+009B, and are escaped because it is
    // a control character. That literal is split before "31m" because a hex escape in C++ takes in
    // as many hex digits as follow it, so 9b31 would be read as one number.
    const Case cases[] = {
        {"Sandbox", "Sandbox"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b"
         "31m"},  // the C1 escape sequence start
        {"Küche ключ", "Küche ключ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::Printable(c.text), c.shown) << c.shown;

    // A scene name that is not in the content says so, escaped, and lists the scenes there are.
    const testing_support::TempContent content("cli-scene",
                                               {{"Room", {{"objects", {Obj("Floor")}}}}});
    std::ostringstream out, err;
    // The arguments are well formed, and whether the scene exists shows only once the content is
    // read. Hence exit code 1 and a message on the output stream, not the 2 of a usage error.
    EXPECT_EQ(app::Main({"--headless", "--content", content.dir.string(), "--scene",
                         "\x1b[2JHall\n", "--data-dir", content.Data().string()},
                        out, err),
              1);
    EXPECT_NE(out.str().find("cannot open scene \"\\x1b[2JHall\\n\": the content has no such "
                             "scene (it has Room)"),
              std::string::npos)
        << out.str();
    // Both streams are joined, so a raw escape byte is caught wherever it was written.
    EXPECT_EQ((out.str() + err.str()).find('\x1b'), std::string::npos);
}

// A window with a camera, and a check of the connection that stops the game clock behind its
// panel when the device is offline, as the game's no-connection panel does.
testing_support::TempContent ScreenshotContent() {
    // Shared by the two screenshot tests. The scene name Room is part of the success message that
    // the first one looks for, so the two have to change together.
    return testing_support::TempContent(
        "cli-shot",
        {{"Room",
          {{"objects",
            {Obj("Main Camera", {Comp("Camera")}),
             Obj("No Connection", nlohmann::json::array(), nlohmann::json::array(), false),
             Obj("Check",
                 {Comp("CheckConnectivity", {{"Connection_Canvas", "/No Connection"}})})}}}}});
}

// In a window: a display, else SDL's offscreen driver, and no sound.
void UseOffscreenWindow() {
    // Call this before app::Main opens the window, because SDL reads these variables when it
    // starts up. The settings stay in force for later tests in the same process.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The last argument 0 keeps an audio driver that the caller's environment has already chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

TEST(Screenshot, IsTakenAfterThatMuchPlayWhileTheGameClockStandsStill) {
    UseOffscreenWindow();
    const testing_support::TempContent content = ScreenshotContent();
    const auto shot = content.dir / "shot.png";
    std::ostringstream out, err;
    // --quit-after guards the run: a clock that does not move would end it there, pictureless.
    const int code =
        app::Main({"--windowed", "160x90", "--offline", "--content", content.dir.string(),
                   "--data-dir", content.Data().string(), "--screenshot", shot.string(), "--at",
                   "0.25", "--quit-after", "60"},
                  out, err);
    // A machine that can open no window is recognised by the message, and the test is skipped
    // instead of failed. This has to come before the exit code is compared.
    if (out.str().find("cannot take a screenshot") != std::string::npos)
        GTEST_SKIP() << "no display and no offscreen driver: " << out.str();
    EXPECT_EQ(code, 0) << out.str() << err.str();
    // 0.25 s is 15 frames at 60 a second, well before the 60 frames at which --quit-after would
    // end the run.
    EXPECT_NE(out.str().find("screenshot of scene \"Room\" at 0.25 s written to " + shot.string()),
              std::string::npos)
        << out.str();
    int w = 0, h = 0, channels = 0;
    // stbi_info returns 1 when it can read the header of a picture, so an empty or foreign file
    // fails here. The three numbers are just receivers and are not compared.
    EXPECT_EQ(stbi_info(shot.c_str(), &w, &h, &channels), 1);
}

TEST(Screenshot, AFailedWriteIsAnErrorWithExitCodeOneNotWritten) {
    // /dev/full is a Linux device that opens normally and fails on writing with "No space left on
    // device". That makes a full disk repeatable without filling one.
    UseOffscreenWindow();
    const testing_support::TempContent content = ScreenshotContent();
    std::ostringstream out, err;
    const int code =
        app::Main({"--windowed", "160x90", "--content", content.dir.string(), "--data-dir",
                   content.Data().string(), "--screenshot", "/dev/full", "--at", "0"},
                  out, err);
    if (out.str().find("cannot take a screenshot") != std::string::npos)
        GTEST_SKIP() << "no display and no offscreen driver: " << out.str();
    EXPECT_EQ(code, 1) << out.str();
    EXPECT_NE(out.str().find("hearthwick: cannot write the screenshot /dev/full: No space left on "
                             "device"),
              std::string::npos)
        << out.str();
    // The success message says "written to", so the word must not turn up beside the error.
    EXPECT_EQ(out.str().find("written"), std::string::npos) << out.str();
    // Clearing away a half-written picture must not reach a device file. A process with root
    // rights could really delete it.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "a device is never removed";
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenIsAClearErrorBeforeThePlay) {
    const auto dir = std::filesystem::temp_directory_path() / "hw-cli-shot";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    // A regular file stands where a folder is needed, so making "pictures" below it fails whatever
    // rights the test runs with. Missing write permission would not stop root.
    const auto shot = dir / "file" / "pictures" / "shot.png";
    std::ostringstream out, err;
    EXPECT_EQ(
        app::Main({"--screenshot", shot.string(), "--data-dir", (dir / "data").string()}, out, err),
        1);
    EXPECT_NE(
        out.str().find("cannot write the screenshot " + shot.string() + ": cannot make the folder"),
        std::string::npos)
        << out.str();
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, HeadlessRunStepsTheRequestedFrames) {
    const auto dir = std::filesystem::temp_directory_path() / "hw-cli-run";
    // The two runs below share these streams, so the frame count is checked after the first run,
    // before the second adds its text.
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--headless", "--quit-after", "5", "--data-dir", dir.string()}, out, err),
              0);
    EXPECT_NE(out.str().find("after 5 frames"), std::string::npos) << out.str();
    // The run's log is kept beside the saves, from the World's first line on; the next run
    // keeps the previous log as hearthwick.log.1.
    auto read = [](const std::filesystem::path& f) {
        // A missing file reads as empty text; the searches below then find nothing and the test
        // fails without a separate check for existence.
        std::ifstream in(f);
        // The empty braces make the end-of-stream iterator, so the whole file is read.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(read(dir / "hearthwick.log").find("[info] [Prefs] preference store"),
              std::string::npos);
    // The same data folder again: the second run finds the first one's log there and has to move
    // it aside before it starts its own.
    EXPECT_EQ(app::Main({"--headless", "--quit-after", "5", "--data-dir", dir.string()}, out, err),
              0);
    EXPECT_NE(read(dir / "hearthwick.log.1").find("[Prefs] preference store"), std::string::npos);
    EXPECT_NE(read(dir / "hearthwick.log").find("[Prefs] preference store"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// What the README says of the files a run writes: the log and the analytics events in the state
// folder, the saves in the data folder; an autoplay without --data-dir writes none of them.
TEST(CommandLine, ARunLogsToTheStateFolderButAnAutoplayWithoutADataFolderWritesNoFiles) {
    const testing_support::TempContent content("cli-state",
                                               {{"Room", {{"objects", {Obj("Floor")}}}}});
    // This folder is not created here, so its mere existence later shows that a run wrote
    // something.
    const auto home = content.dir / "home";
    auto setHome = [](const char* name, const std::filesystem::path& to) {
        const char* before = std::getenv(name);
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        std::string saved = before ? before : "";
        setenv(name, to.c_str(), 1);
        // The returned function puts the old state back. It keeps "had" beside the text because a
        // variable that was unset must be removed again, not set to empty. Nothing calls it
        // automatically: the test has to reach the two calls at its end, which is why its checks
        // are EXPECT and not ASSERT.
        return [name, saved, had = before != nullptr] {
            had ? setenv(name, saved.c_str(), 1) : unsetenv(name);
        };
    };
    const auto restoreState = setHome("XDG_STATE_HOME", home / "state");
    const auto restoreData = setHome("XDG_DATA_HOME", home / "data");
    std::ostringstream out, err;
    // The content has no level catalogue, so the bot stops at once, but after the log would
    // have been opened.
    EXPECT_EQ(app::Main({"--autoplay", "--content", content.dir.string()}, out, err), 1);
    EXPECT_NE(out.str().find("--autoplay needs the level catalogue"), std::string::npos)
        << out.str();
    EXPECT_FALSE(std::filesystem::exists(home)) << "nothing written for the bot";

    EXPECT_EQ(
        app::Main({"--headless", "--quit-after", "2", "--content", content.dir.string()}, out, err),
        0);
    // Both files sit in a hearthwick folder below the directory that the matching XDG variable
    // names.
    EXPECT_TRUE(std::filesystem::is_regular_file(home / "state" / "hearthwick" / "hearthwick.log"));
    EXPECT_TRUE(std::filesystem::is_regular_file(home / "data" / "hearthwick" / "prefs.db"));
    restoreState();
    restoreData();
}

// An installed tree or a build tree around a made-up executable.
struct Tree {
    // The name depends on the process id alone, so two trees alive at once in one process would
    // share a folder. Each test here holds one at a time.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hw-tree-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind, as a stray file would
    // change what the lookups find.
    Tree() { std::filesystem::remove_all(root); }
    ~Tree() { std::filesystem::remove_all(root); }
    void Write(const std::string& relative, const std::string& text = "{}") const {
        // An output stream does not create folders, so the parents have to be made first.
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
};

TEST(InstallPaths, TheContentFolderIsFoundBesideTheExecutableOrNamedWhereItWasLookedFor) {
    Tree tree;
    const auto exe = tree.root / "bin" / "hearthwick";
    std::string error;
    // Nothing has been written yet, not even the executable: the lookup works from its path alone,
    // and its error has to name both places it tried.
    EXPECT_FALSE(app::FindContentDir(exe, error));
    EXPECT_NE(error.find((tree.root / "share" / "hearthwick" / "content").string()),
              std::string::npos)
        << error;
    EXPECT_NE(error.find((tree.root / "bin" / "content").string()), std::string::npos) << error;

    // The folder beside the executable is filled first and the installed one second, so the next
    // lookup has both to choose from and shows which wins.
    tree.Write("bin/content/build.json");
    EXPECT_EQ(app::FindContentDir(exe, error), tree.root / "bin" / "content");
    tree.Write("share/hearthwick/content/build.json");
    EXPECT_EQ(app::FindContentDir(exe, error), tree.root / "share" / "hearthwick" / "content")
        << "the installed data folder comes first";

    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--headless", "--content", (tree.root / "none").string()}, out, err), 1);
    EXPECT_NE(
        out.str().find("the content folder " + (tree.root / "none").string() + " does not exist"),
        std::string::npos)
        << out.str();
}

TEST(InstallPaths, TheFontComesFromTheDataFolderThenFontconfigOrIsReportedMissing) {
    Tree tree;
    const auto exe = tree.root / "bin" / "hearthwick";
    tree.Write("share/hearthwick/fonts/DejaVuSans.ttf", "font");
    std::string error;
    // The file holds the word "font" and no font data, so this lookup goes by the place of the
    // file and not by whether it can be drawn with.
    EXPECT_EQ(app::FindFont(exe, error),
              tree.root / "share" / "hearthwick" / "fonts" / "DejaVuSans.ttf");

    // Seen from this path there is no share folder in the tree, so the lookup falls through to
    // fontconfig. This part needs a machine with a font installed.
    const auto elsewhere = tree.root / "elsewhere" / "bin" / "hearthwick";
    const auto system = app::FindFont(elsewhere, error);
    ASSERT_TRUE(system) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(*system));

    // A fontconfig that knows no fonts.
    tree.Write("fonts.conf", "<?xml version=\"1.0\"?><fontconfig></fontconfig>");
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    // FONTCONFIG_FILE names the configuration that fontconfig loads. The lookup below must follow
    // the new value although an earlier one has already succeeded in this process.
    setenv("FONTCONFIG_FILE", (tree.root / "fonts.conf").c_str(), 1);
    EXPECT_FALSE(app::FindFont(elsewhere, error));
    // Restores the variable, or removes it if it was not set, so that later font lookups in this
    // process see the system's fonts again.
    before ? setenv("FONTCONFIG_FILE", saved.c_str(), 1) : unsetenv("FONTCONFIG_FILE");
    EXPECT_NE(error.find("no font: DejaVuSans.ttf is not at"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(CommandLine, CheckContentReportsEveryErrorAndFailsOnAny) {
    std::ostringstream out, err;
    const auto shipped = std::filesystem::path(HW_SOURCE_DIR) / "content";
    // The content in the source tree itself must check without errors, so a broken scene or asset
    // added there fails this test.
    EXPECT_EQ(app::Main({"--check-content", shipped.string()}, out, err), 0) << out.str();

    const auto dir = std::filesystem::temp_directory_path() / "hw-check-content";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    {
        std::ofstream(dir / "build.json") << R"({"scenes": ["Broken"]})";
        std::ofstream(dir / "scenes" / "Broken.json")
            << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})";
    }
    // A stream of its own, so the names searched for below must come from the second check and not
    // from the first.
    std::ostringstream report;
    EXPECT_EQ(app::Main({"--check-content", dir.string()}, report, err), 1);
    EXPECT_NE(report.str().find("Broken.json"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("NoSuchType"), std::string::npos) << report.str();
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(CommandLine, AScenesFirstLoadErrorsGoToTheTerminal) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("hw-load-errors-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "content" / "scenes");
    {
        std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["Start", "Broken"]})";
        std::ofstream(dir / "content" / "scenes" / "Start.json") << R"({"objects": []})";
        std::string objects;
        // Writes objects A0 to A6, each with one unknown component. The comma goes before every
        // object but the first, which keeps the array valid JSON, so the seven types are the sole
        // errors.
        for (int i = 0; i < 7; ++i)
            objects += std::string(i ? "," : "") + R"({"name": "A)" + std::to_string(i) +
                       R"(", "components": [{"type": "NoSuchType"}]})";
        std::ofstream(dir / "content" / "scenes" / "Broken.json")
            << R"({"objects": [)" + objects + "]}";
    }
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--headless", "--scene", "Broken", "--content", (dir / "content").string(),
                         "--data-dir", (dir / "data").string()},
                        out, err),
              1);
    const std::string text = out.str();
    // Of the seven errors the terminal shows five, A0 to A4, and counts the other 7 - 5 = 2 with
    // the path of the log. A5 must therefore be absent below.
    for (const std::string& expected :
         {std::string("hearthwick: scene \"Broken\" did not load:\n  "),
          std::string("Broken.json:/objects/0/components/0/type: object /A0: unknown component "
                      "type 'NoSuchType'"),
          std::string("object /A4"),
          "... and 2 more in the log " + (dir / "data" / "hearthwick.log").string()})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("object /A5"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

}  // namespace
