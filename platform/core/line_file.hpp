#pragma once
// LineFile: a text file written one whole line at a time, as the run's log and the analytics
// events are. Each line goes to the file at once (one write call, nothing held back in a
// buffer), so a crash loses nothing written before it.
//
// A write that fails (a full disk, a drive that went away) loses its line, and the failure is
// reported on the terminal once per kind of failure (its reason) in the file's life:
//   hearthwick: cannot write the log file /x/hearthwick.log: No space left on device (...)
// The game goes on, and every later line is tried again.
//
// Lifecycle: owned by its writer; the file is closed by Close, by the next Open or when the
// LineFile goes. The terminal stream must outlive it. Not thread-safe: the writer serialises its
// calls (the terminal may be shared with other writers, as standard error is).
#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class LineFile {
  public:
    enum class Mode { Append, Replace };

    // `what` names the file in the terminal's lines ("the log file").
    explicit LineFile(std::string what);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Opens `path` (its folder must exist): appended to, or emptied first. False, with the
    // reason in `error`, when it cannot be opened. Write failures go to `terminal`.
    bool Open(const std::filesystem::path& path, Mode mode, std::ostream& terminal,
              std::string* error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }

    // Writes `line` and a newline. False when the file is not open or the write failed.
    bool WriteLine(std::string_view line);

  private:
    void ReportOnce(int error);

    std::string what_;
    std::filesystem::path path_;
    std::ostream* terminal_ = nullptr;
    int fd_ = -1;
    std::string buffer_;      // the line being written, kept for its capacity
    std::set<int> reported_;  // the reasons already reported
};

}  // namespace engine
