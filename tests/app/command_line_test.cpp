#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "app/game_app.hpp"
#include "app/install_paths.hpp"

namespace {

TEST(CommandLine, UnknownFlagIsAUsageErrorWithExitCodeTwo) {
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--no-such-flag"}, out, err), 2);
    EXPECT_NE(err.str().find("--no-such-flag"), std::string::npos);
    EXPECT_NE(err.str().find("--quit-after"), std::string::npos) << "the usage text follows";
    EXPECT_EQ(app::Main({"--quit-after", "zero"}, out, err), 2);
}

TEST(CommandLine, OptionsAreParsed) {
    auto r = app::ParseCommandLine({"--headless", "--quit-after", "30", "--data-dir", "/tmp/x",
                                    "--seed", "7", "--speed", "2"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->quitAfterFrames, 30);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->speed, 2.0);
    EXPECT_FALSE(app::ParseCommandLine({}).options->quitAfterFrames);
}

TEST(CommandLine, WrongValuesGetAShortUsageErrorThatSaysWhatTheOptionTakes) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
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
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(c.args, out, err), 2) << c.args[0] << " " << c.args[1];
        const std::string text = err.str();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
        EXPECT_LT(text.size(), 120u) << text;
    }
    auto r = app::ParseCommandLine({"--windowed", "800x600", "--speed", "0.5", "--at", "2"});
    ASSERT_TRUE(r.options) << r.output;
    EXPECT_EQ(r.options->width, 800);
    EXPECT_EQ(r.options->height, 600);
    EXPECT_EQ(r.options->speed, 0.5);
    EXPECT_EQ(r.options->screenshotAt, 2.0);
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenIsAClearErrorBeforeThePlay) {
    const auto dir = std::filesystem::temp_directory_path() / "hw-cli-shot";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "x";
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
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--headless", "--quit-after", "5", "--data-dir", dir.string()}, out, err),
              0);
    EXPECT_NE(out.str().find("after 5 frames"), std::string::npos) << out.str();
    // The run's log is kept beside the saves, from the World's first line on; the next run
    // keeps the previous log as hearthwick.log.1.
    auto read = [](const std::filesystem::path& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(read(dir / "hearthwick.log").find("[info] [Prefs] preference store"),
              std::string::npos);
    EXPECT_EQ(app::Main({"--headless", "--quit-after", "5", "--data-dir", dir.string()}, out, err),
              0);
    EXPECT_NE(read(dir / "hearthwick.log.1").find("[Prefs] preference store"), std::string::npos);
    EXPECT_NE(read(dir / "hearthwick.log").find("[Prefs] preference store"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// An installed tree or a build tree around a made-up executable.
struct Tree {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hw-tree-" + std::to_string(::getpid()));
    Tree() { std::filesystem::remove_all(root); }
    ~Tree() { std::filesystem::remove_all(root); }
    void Write(const std::string& relative, const std::string& text = "{}") const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
};

TEST(InstallPaths, TheContentFolderIsFoundBesideTheExecutableOrNamedWhereItWasLookedFor) {
    Tree tree;
    const auto exe = tree.root / "bin" / "hearthwick";
    std::string error;
    EXPECT_FALSE(app::FindContentDir(exe, error));
    EXPECT_NE(error.find((tree.root / "share" / "hearthwick" / "content").string()),
              std::string::npos)
        << error;
    EXPECT_NE(error.find((tree.root / "bin" / "content").string()), std::string::npos) << error;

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
    EXPECT_EQ(app::FindFont(exe, error),
              tree.root / "share" / "hearthwick" / "fonts" / "DejaVuSans.ttf");

    const auto elsewhere = tree.root / "elsewhere" / "bin" / "hearthwick";
    const auto system = app::FindFont(elsewhere, error);
    ASSERT_TRUE(system) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(*system));

    // A fontconfig that knows no fonts.
    tree.Write("fonts.conf", "<?xml version=\"1.0\"?><fontconfig></fontconfig>");
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", (tree.root / "fonts.conf").c_str(), 1);
    EXPECT_FALSE(app::FindFont(elsewhere, error));
    before ? setenv("FONTCONFIG_FILE", saved.c_str(), 1) : unsetenv("FONTCONFIG_FILE");
    EXPECT_NE(error.find("no font: DejaVuSans.ttf is not at"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(CommandLine, CheckContentReportsEveryErrorAndFailsOnAny) {
    std::ostringstream out, err;
    const auto shipped = std::filesystem::path(HW_SOURCE_DIR) / "content";
    EXPECT_EQ(app::Main({"--check-content", shipped.string()}, out, err), 0) << out.str();

    const auto dir = std::filesystem::temp_directory_path() / "hw-check-content";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    {
        std::ofstream(dir / "build.json") << R"({"scenes": ["Broken"]})";
        std::ofstream(dir / "scenes" / "Broken.json")
            << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})";
    }
    std::ostringstream report;
    EXPECT_EQ(app::Main({"--check-content", dir.string()}, report, err), 1);
    EXPECT_NE(report.str().find("Broken.json"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("NoSuchType"), std::string::npos) << report.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
