#include "app/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

bool WriteWholeFile(const std::filesystem::path& file, std::span<const unsigned char> bytes,
                    std::string* error) {
    auto fail = [&](int err) {
        if (error) *error = std::strerror(err);
        return false;
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Closes the file and removes what was written of it; `err` is the failure to report.
    auto abandon = [&](int err) {
        ::close(fd);
        if (regular) ::unlink(file.c_str());
        return fail(err);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        if (n == 0) return abandon(EIO);
        done += static_cast<size_t>(n);
    }
    if (regular && ::fsync(fd) != 0) return abandon(errno);
    // Linux releases the descriptor even when close is interrupted, and the data is synced.
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        if (regular) ::unlink(file.c_str());
        return fail(err);
    }
    return true;
}

}  // namespace app
