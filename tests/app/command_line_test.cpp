#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_app.hpp"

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

TEST(CommandLine, HeadlessRunStepsTheRequestedFrames) {
    const auto dir = std::filesystem::temp_directory_path() / "hw-cli-run";
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--headless", "--quit-after", "5", "--data-dir", dir.string()}, out, err),
              0);
    EXPECT_NE(out.str().find("after 5 frames"), std::string::npos) << out.str();
    std::filesystem::remove_all(dir);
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
