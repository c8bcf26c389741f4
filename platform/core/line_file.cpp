/*
 * Writes lines through a raw POSIX descriptor, with fd_ at -1 while closed. WriteLine joins text
 * and newline in buffer_ and loops until the kernel has taken it all; an error goes through
 * ReportOnce to the terminal that a successful Open stored.
 */
#include "platform/core/line_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <system_error>

namespace engine {

namespace {
std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}
}  // namespace

LineFile::LineFile(std::string what) : what_(std::move(what)) {}

LineFile::~LineFile() {
    Close();
}

bool LineFile::Open(const std::filesystem::path& path, Mode mode, std::ostream& terminal,
                    std::string* error) {
    // Closing first means a failed open leaves no file open, while path_ keeps its earlier value.
    Close();
    // O_CLOEXEC keeps the descriptor out of programs started with exec.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error) *error = Reason(errno);
        return false;
    }
    fd_ = fd;
    path_ = path;
    terminal_ = &terminal;
    // Reasons count per opened file, so a new one reports a full disk afresh.
    reported_.clear();
    return true;
}

void LineFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LineFile::WriteLine(std::string_view line) {
    if (fd_ < 0) return false;
    buffer_.assign(line);
    buffer_.push_back('\n');
    const char* at = buffer_.data();
    size_t left = buffer_.size();
    // A write may be short: if 6 of 10 bytes go out, the next pass sends the remaining 4.
    while (left > 0) {
        const ssize_t written = ::write(fd_, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ReportOnce(errno);
            return false;
        }
        at += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

void LineFile::ReportOnce(int error) {
    // insert yields false in second for an errno already in the set.
    if (!terminal_ || !reported_.insert(error).second) return;
    *terminal_ << "hearthwick: cannot write " << what_ << ' ' << path_.string() << ": "
               << Reason(error) << " (lines are lost; the game goes on, and this is not reported "
               << "again)\n";
    terminal_->flush();
}

}  // namespace engine
