// The run's files on a full disk: the game plays on, and each file's failed writes are reported
// once on the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "app/game_app.hpp"

namespace {

int Lines(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

TEST(RunFiles, WritesThatFailAreReportedOnceEachOnTheTerminalAndTheGameGoesOn) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("hw-full-disk-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The log and the analytics events land on a disk that is full.
    fs::create_symlink("/dev/full", dir / "hearthwick.log");
    fs::create_symlink("/dev/full", dir / "analytics.jsonl");
    std::ostringstream out, err;
    EXPECT_EQ(
        app::Main({"--headless", "--quit-after", "600", "--data-dir", dir.string()}, out, err), 0);
    EXPECT_NE(out.str().find("stopped after 600 frames"), std::string::npos) << out.str();
    const std::string text = err.str();
    EXPECT_EQ(Lines(text, "hearthwick: cannot write the log file " +
                              (dir / "hearthwick.log").string() + ": No space left on device"),
              1)
        << text;
    EXPECT_EQ(Lines(text, "hearthwick: cannot write the analytics event file " +
                              (dir / "analytics.jsonl").string() + ": No space left on device"),
              1)
        << text;
    fs::remove_all(dir);
}

}  // namespace
