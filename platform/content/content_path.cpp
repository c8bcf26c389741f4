/*
 * Decides whether a path stays inside a folder, and reads regular files through an open
 * descriptor. Path checks compare resolved paths, so links count by where they lead. Both public
 * readers share one routine that differs only in how it treats a file over the limit. Failures
 * come back as a false or empty result, with a reason in text where the caller passes a place for
 * it.
 */
#include "platform/content/content_path.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine::content {

namespace fs = std::filesystem;

namespace {

// Closes the descriptor when the read is done, however it ends.
struct Fd {
    int fd = -1;
    // The struct owns the descriptor, so it must not be copied: two copies would close the same
    // number twice.
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Widened to 64 bits before the multiplication; 2 s and 5 ns become 2000000005. Read and StampOf
// both use this, so their stamps can be compared.
FileStamp StampFrom(const struct stat& st) {
    return {static_cast<uintmax_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// With wholeFile a file above maxBytes is an error; without it the text is cut there. For a limit
// of 10 and a file of 25 bytes, that means a failure or the first 10 bytes.
bool Read(const fs::path& file, size_t maxBytes, bool wholeFile, std::string& text,
          std::string& error, FileStamp* stamp) {
    Fd in;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    in.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in.fd < 0) {
        error = errno == ENOENT ? "file not found"
                                : fmt::format("cannot open the file: {}", std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) {
        error = fmt::format("cannot read the file: {}", std::strerror(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return false;
    }
    // Taken before the bytes are read: if the file is changed meanwhile, a later StampOf differs
    // from this stamp and the change is noticed.
    if (stamp) *stamp = StampFrom(st);
    const auto size = static_cast<size_t>(st.st_size);
    if (wholeFile && size > maxBytes) {
        error = fmt::format("the file is too large ({} bytes; at most {})", size, maxBytes);
        return false;
    }
    // The file may grow while it is read: never read past the limit.
    const size_t want = std::min(size, maxBytes);
    text.assign(want, '\0');
    size_t got = 0;
    // A single read may return fewer bytes than asked for, so it repeats until the wanted size or
    // the end of the file. A call interrupted by a signal is tried again.
    while (got < want) {
        const ssize_t n = ::read(in.fd, text.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = fmt::format("cannot read the file: {}", std::strerror(errno));
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // Drops the zero bytes left at the end when the file shrank after its size was taken.
    text.resize(got);
    return true;
}

}  // namespace

bool LiesInside(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file can be
    // judged too. If resolving fails, the answer is no.
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path inside = f.lexically_relative(r);
    // For root /c/scenes, /c/scenes/a.json gives "a.json" and passes; /c/scenes2/a.json gives
    // "../scenes2/a.json" and is refused, though a plain prefix comparison would accept it. The
    // root itself gives "." and does not count as inside.
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

std::optional<fs::path> ResolveInside(const fs::path& root, const fs::path& base,
                                      std::string_view written, std::string& error) {
    if (written.empty()) {
        error = "the path is empty";
        return std::nullopt;
    }
    const fs::path rel(written);
    // Has to come before the join: joining an absolute path would discard base altogether.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        error = fmt::format("'{}' is an absolute path; content paths are relative", written);
        return std::nullopt;
    }
    // A "../" is fine while it stays under root: from scenes/parts, "../a.json" becomes
    // scenes/a.json. A path ending in a slash has an empty filename and is refused below.
    const fs::path joined = (base / rel).lexically_normal();
    // First by the text, so a plain "../" is named as such; then with links followed.
    const fs::path lexical = joined.lexically_relative(root.lexically_normal());
    if (lexical.empty() || *lexical.begin() == ".." || joined.filename().empty() ||
        !LiesInside(root, joined)) {
        error = fmt::format("'{}' leads out of the folder {}", written, root.generic_string());
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::exists(joined, ec)) {
        error = fmt::format("'{}' does not exist", written);
        return std::nullopt;
    }
    // The result has its links followed, so different spellings of one file give the same path.
    fs::path resolved = fs::canonical(joined, ec);
    if (ec) {
        error = fmt::format("cannot resolve '{}': {}", written, ec.message());
        return std::nullopt;
    }
    return resolved;
}

// Looks at the last part of the path only: a file within a hidden folder is not hidden by this
// test, so a recursive walk has to stop at the folder itself.
bool IsHidden(const fs::path& file) {
    const std::string name = file.filename().string();
    return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

std::vector<fs::path> JsonFilesIn(const fs::path& dir, ErrorList& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".json" || IsHidden(p)) continue;
        const std::string label = p.lexically_normal().generic_string();
        std::error_code sec;
        // The link test comes first, so a link leading outside gets that message whatever it
        // points to.
        if (!LiesInside(dir, p))
            errors.Add({label, "", "", "", "",
                        fmt::format("a link that leads out of the folder {}",
                                    dir.lexically_normal().generic_string())});
        else if (!it->is_regular_file(sec))
            errors.Add({label, "", "", "", "", "not a regular file"});
        else
            files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Looks the file up by path without opening it, a cheap way to compare against a stamp kept from
// an earlier read.
std::optional<FileStamp> StampOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return StampFrom(st);
}

bool ReadRegularFile(const fs::path& file, size_t maxBytes, std::string& text, std::string& error,
                     FileStamp* stamp) {
    return Read(file, maxBytes, true, text, error, stamp);
}

bool ReadRegularFileHead(const fs::path& file, size_t maxBytes, std::string& text,
                         std::string& error) {
    return Read(file, maxBytes, false, text, error, nullptr);
}

}  // namespace engine::content
