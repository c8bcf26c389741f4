/*
 * Exercises app::WriteWholeFile on the real file system. A successful write has to replace what
 * was there, and a failed one has to return false with the system's error text in the string
 * passed in. The fixture gives each test a directory named after the process id, emptied before
 * the test and removed after it, and a payload of 64 KiB.
 */
#include "app/whole_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
  protected:
    WholeFile() : dir(fs::temp_directory_path() / ("hw-whole-file-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~WholeFile() override {
        // The error_code overload reports a failure instead of throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
    const std::vector<unsigned char> bytes = std::vector<unsigned char>(64 * 1024, 'x');
};

TEST_F(WholeFile, IsWrittenInFullReplacingAnOlderOne) {
    // Longer than the 64 KiB payload, so writing over it without truncating would leave a tail of
    // 'o'.
    std::ofstream(dir / "shot.png") << std::string(200 * 1024, 'o');
    std::string error;
    ASSERT_TRUE(app::WriteWholeFile(dir / "shot.png", bytes, &error)) << error;
    EXPECT_EQ(Read(dir / "shot.png"), std::string(bytes.begin(), bytes.end()));
}

TEST_F(WholeFile, AFullDeviceIsAnErrorAndTheDeviceStays) {
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::string error;
    EXPECT_FALSE(app::WriteWholeFile("/dev/full", bytes, &error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A disk that fills up part way: the process may not make files larger than 4 KiB, so the
// writes past that fail as they would on a full disk, and what was written is removed.
TEST_F(WholeFile, AWriteThatFailsPartWayLeavesNoTruncatedFile) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    rlimit small = before;
    // Lowering just the soft limit lets an unprivileged process raise it again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = app::WriteWholeFile(dir / "shot.png", bytes, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    EXPECT_FALSE(app::WriteWholeFile(dir / "none" / "shot.png", bytes, &error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
