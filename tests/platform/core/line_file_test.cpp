// LineFile: whole lines appended or written afresh, and failed writes reported on the terminal
// once per kind while the writer goes on.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/line_file.hpp"

namespace {

namespace fs = std::filesystem;

// The tests write through LineFile and read the result back from disk with a separate stream, so
// they see what has really left the writer. Read gives an empty string for a missing file as well
// as for an empty one.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LineFile, AppendsOrReplacesWholeLinesAndNamesTheReasonItCannotOpen) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("hw-line-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "events.txt";
    std::ostringstream terminal;
    {
        engine::LineFile out("the test file");
        ASSERT_TRUE(out.Open(file, engine::LineFile::Mode::Replace, terminal, nullptr));
        EXPECT_TRUE(out.WriteLine("one"));
        EXPECT_EQ(Read(file), "one\n") << "written at once, nothing held back";
        // Opened again without a Close: the mode changes to Append and "one" stays in the file.
        ASSERT_TRUE(out.Open(file, engine::LineFile::Mode::Append, terminal, nullptr));
        EXPECT_TRUE(out.WriteLine("two"));
        out.Close();
        EXPECT_FALSE(out.WriteLine("closed"));
    }
    EXPECT_EQ(Read(file), "one\ntwo\n");
    engine::LineFile again("the test file");
    ASSERT_TRUE(again.Open(file, engine::LineFile::Mode::Replace, terminal, nullptr));
    // Replace empties the file on opening, before any line is written.
    EXPECT_EQ(Read(file), "");

    engine::LineFile missing("the test file");
    std::string error;
    // The folder "no" does not exist and Open does not create it; the reason comes back through
    // the error string, not the terminal.
    EXPECT_FALSE(
        missing.Open(dir / "no" / "file", engine::LineFile::Mode::Append, terminal, &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(terminal.str(), "") << "nothing failed to write";
    fs::remove_all(dir);
}

TEST(LineFile, AFailedWriteLosesItsLineAndIsReportedOnceOnTheTerminal) {
    // This device opens normally but refuses every write as if the disk were full, so the failure
    // comes from WriteLine, not Open.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::ostringstream terminal;
    engine::LineFile out("the test file");
    ASSERT_TRUE(out.Open("/dev/full", engine::LineFile::Mode::Append, terminal, nullptr));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(out.WriteLine("lost"));
    // Five lines were lost, yet the whole terminal text is one message.
    EXPECT_EQ(terminal.str(),
              "hearthwick: cannot write the test file /dev/full: No space left on device (lines "
              "are lost; the game goes on, and this is not reported again)\n");
}

}  // namespace
