/*
 * Turns inotify events and periodic folder scans into one debounced list of changed content files.
 * Open watches the root folder and then its tree; WatchFolder decides whether inotify takes a
 * folder or, past a limit, ScanInstead does. Poll drives everything afterwards: ReadQueue and Scan
 * put names into pending_ and report whether something counted, and Poll hands the set over once
 * it has been quiet long enough. Folder names are kept relative, with "" for the root. folders_
 * and watched_ have to change together, since one is looked up by descriptor and the other by
 * name.
 */
#include "app/content_watcher.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace app {

namespace fs = std::filesystem;

namespace {

// What happens to a folder's entries that can change the content: a file written and closed,
// written to (an editor that keeps the file open still moves the debounce on), touched, made,
// deleted, moved in or out.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

// An empty folder gives the bare name, so the root's files become "a.json" and not "/a.json", the
// same form WatchTree gets from lexically_relative. Both must agree, as the names are compared as
// keys.
std::string Join(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// `path` is `folder` or lies below it (both relative, generic form).
bool Below(const std::string& path, const std::string& folder) {
    if (folder.empty()) return true;
    // The slash test keeps siblings apart: "levels2/a.json" starts with "levels" but has '2' after
    // it, so it is not below; "levels/a.json" and "levels" itself are.
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

// Looks at the last extension alone, so "Level.json.swp" gives ".swp" and fails, while "Photo.PNG"
// is lowered to ".png" and passes. The disk is not touched, so names of deleted files can be
// tested too.
bool ContentWatcher::Counts(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.empty() || name.front() == '.') return false;
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 7> kKinds{".json", ".png", ".jpg", ".jpeg",
                                                            ".bmp",  ".tga", ".wav"};
    return std::find(kKinds.begin(), kKinds.end(), ext) != kKinds.end();
}

ContentWatcher::ContentWatcher(fs::path folder, WatchTiming timing, int fd, size_t maxFolders)
    : folder_(std::move(folder)), timing_(timing), fd_(fd), maxFolders_(maxFolders) {}

ContentWatcher::~ContentWatcher() {
    if (fd_ >= 0) close(fd_);
}

std::unique_ptr<ContentWatcher> ContentWatcher::Open(const fs::path& folder, WatchTiming timing,
                                                     std::string* error, size_t maxFolders) {
    auto fail = [&](std::string why) -> std::unique_ptr<ContentWatcher> {
        if (error)
            *error = fmt::format("cannot watch the content folder {}: {}", folder.string(),
                                 std::move(why));
        return nullptr;
    };
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return fail("it is not a folder");
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    std::unique_ptr<ContentWatcher> watcher(new ContentWatcher(folder, timing, fd, maxFolders));
    // The root must be taken on, or there is nothing to report; a failure further down the tree is
    // passed over. WatchFolder returns false straight after the failed inotify call, so errno
    // still holds its reason.
    if (!watcher->WatchFolder("")) return fail(std::strerror(errno));
    // False, because the files already there are the starting state and not changes.
    watcher->WatchTree("", false);
    return watcher;
}

ContentWatcher::Stamp ContentWatcher::StampOf(const fs::directory_entry& entry) {
    Stamp stamp;
    std::error_code ec;
    const uintmax_t size = entry.file_size(ec);
    if (!ec) stamp.size = size;
    const auto written = entry.last_write_time(ec);
    if (!ec)
        stamp.modified =
            std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch())
                .count();
    return stamp;
}

std::string ContentWatcher::TakeNotice() {
    // notice_ is kept after it is handed out, so ScanInstead finds it filled and never makes a
    // second one.
    if (noticed_ || notice_.empty()) return {};
    noticed_ = true;
    return notice_;
}

bool ContentWatcher::Known(const std::string& relative) const {
    return watched_.count(relative) > 0 || scanned_.count(relative) > 0;
}

bool ContentWatcher::WatchFolder(const std::string& relative) {
    // A scanned folder stays scanned: running ScanInstead again would take fresh stamps and
    // swallow whatever changed since the last scan.
    if (scanned_.count(relative)) return true;
    // Every folder must be seen, or edits in the ones left out would go unnoticed: past the
    // limits a folder is scanned instead.
    if (!watched_.count(relative) && folders_.size() >= maxFolders_) {
        ScanInstead(relative, fmt::format("{} has more folders than the {} that are watched",
                                          folder_.string(), maxFolders_));
        return true;
    }
    const int wd = inotify_add_watch(fd_, (folder_ / relative).c_str(), kFolderEvents);
    if (wd < 0) {
        // ENOSPC means the watch limit is reached, and scanning needs no watch. With other errors
        // this folder cannot be watched, and the caller is told.
        if (errno != ENOSPC) return false;
        ScanInstead(relative, fmt::format("the system's limit of watched folders "
                                          "(fs.inotify.max_user_watches) is reached under {}",
                                          folder_.string()));
        return true;
    }
    folders_[wd] = relative;
    watched_.insert(relative);
    return true;
}

void ContentWatcher::ScanInstead(const std::string& relative, const std::string& why) {
    scanned_.insert(relative);
    if (notice_.empty())
        notice_ = fmt::format("{}: the others are scanned for changes every {} s instead", why,
                              timing_.scanInterval);
    // The stamps of its files as they are now; a later scan compares with them.
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder_ / relative,
                                          fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        if (it->is_symlink(fec) || it->is_directory(fec) || !Counts(it->path())) continue;
        stamps_[Join(relative, it->path().filename().string())] = StampOf(*it);
    }
}

void ContentWatcher::WatchTree(const std::string& relative, bool addFiles) {
    // Watched before it is listed: a file made in between is then reported by an event, and if
    // both find it, pending_ holds its name once.
    if (!relative.empty()) WatchFolder(relative);
    std::error_code ec;
    // Links are not followed: what they lead to inside the folder is watched where it lies.
    for (auto it = fs::recursive_directory_iterator(
             folder_ / relative, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        if (it->is_symlink(fec)) continue;
        const std::string rel = it->path().lexically_relative(folder_).generic_string();
        if (it->is_directory(fec))
            WatchFolder(rel);
        else if (addFiles && Counts(it->path()))
            Add(rel);
    }
}

void ContentWatcher::ForgetTree(const std::string& relative) {
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (!it->second.empty() && Below(it->second, relative)) {
            // A watch follows the folder itself, not its path, so after a move it would go on
            // reporting under the old name. The IN_IGNORED this causes finds no entry in folders_
            // and is skipped.
            inotify_rm_watch(fd_, it->first);
            watched_.erase(it->second);
            it = folders_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(scanned_, [&](const std::string& f) { return !f.empty() && Below(f, relative); });
    std::erase_if(stamps_, [&](const auto& entry) { return Below(entry.first, relative); });
}

bool ContentWatcher::Scan() {
    bool counted = false;
    // A copy, as ScanFolder adds to and erases from scanned_. The check in the loop passes over
    // folders that an earlier one's ForgetTree removed; ones added now wait for the next scan.
    const std::vector<std::string> folders(scanned_.begin(), scanned_.end());
    for (const std::string& relative : folders)
        if (scanned_.count(relative)) counted |= ScanFolder(relative);
    return counted;
}

bool ContentWatcher::ScanFolder(const std::string& relative) {
    std::error_code ec;
    // symlink_status does not follow links, so a link put in the folder's place counts as the
    // folder gone.
    if (!fs::is_directory(fs::symlink_status(folder_ / relative, ec))) {
        // The folder is gone, its files with it: it stands for them, as a watched one does.
        ForgetTree(relative);
        scanned_.erase(relative);
        Add(relative);
        return true;
    }
    bool counted = false;
    std::set<std::string> seen;
    for (auto it = fs::directory_iterator(folder_ / relative,
                                          fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        if (it->is_symlink(fec)) continue;
        const std::string child = Join(relative, it->path().filename().string());
        if (it->is_directory(fec)) {
            // A folder made since: watched where there is room, else scanned, its files counted.
            if (!Known(child)) {
                WatchTree(child, true);
                counted = true;
            }
            continue;
        }
        if (!Counts(it->path())) continue;
        seen.insert(child);
        const Stamp stamp = StampOf(*it);
        // try_emplace leaves an existing stamp as it was, so one lookup tells a new file (made)
        // from one whose stamp differs.
        const auto [at, made] = stamps_.try_emplace(child, stamp);
        if (made || !(at->second == stamp)) {
            at->second = stamp;
            Add(child);
            counted = true;
        }
    }
    // The folder's own files that the scan no longer finds were deleted or moved away.
    const std::string prefix = relative.empty() ? std::string() : relative + "/";
    // The map is sorted, so names under the prefix lie together. For "levels/", "levels/a.json" is
    // checked, but "levels/old/b.json" has a further slash and is left to the scan of
    // "levels/old".
    for (auto it = stamps_.lower_bound(prefix);
         it != stamps_.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
        if (it->first.find('/', prefix.size()) == std::string::npos && !seen.count(it->first)) {
            Add(it->first);
            counted = true;
            it = stamps_.erase(it);
        } else {
            ++it;
        }
    }
    return counted;
}

void ContentWatcher::Add(std::string relative) {
    // Past the limit names are dropped; the hand-over still comes.
    if (pending_.size() < kMaxPending) pending_.insert(std::move(relative));
}

bool ContentWatcher::ReadQueue() {
    bool counted = false;
    alignas(inotify_event) char buffer[16 * 1024];
    while (true) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;  // the queue is empty (EAGAIN), or a signal came: read on next poll
        for (const char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // Events vary in length: a fixed header, then e->len bytes of name with padding.
            // Moving on first lets each `continue` below go to the next event.
            p += sizeof(inotify_event) + e->len;
            // The overflow event has descriptor -1 and no folder, so it must be tested before the
            // lookup.
            if (e->mask & IN_Q_OVERFLOW) {
                // Changes were lost: count every file, and watch any folder made meanwhile.
                WatchTree("", true);
                counted = true;
                continue;
            }
            const auto folder = folders_.find(e->wd);
            if (folder == folders_.end()) continue;
            if (e->mask & IN_IGNORED) {  // the folder is gone
                watched_.erase(folder->second);
                folders_.erase(folder);
                continue;
            }
            if (e->len == 0) continue;
            // A string of its own, because WatchTree and ForgetTree below change folders_.
            const std::string relative = Join(folder->second, e->name);
            if (e->mask & IN_ISDIR) {
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
                    WatchTree(relative, true);
                    counted = true;
                } else if (e->mask & (IN_DELETE | IN_MOVED_FROM)) {
                    // Its files went with it: the folder stands for them.
                    ForgetTree(relative);
                    // Added without asking Counts, so Poll can return the name of a folder as well
                    // as of files.
                    Add(relative);
                    counted = true;
                }
                continue;
            }
            if (!Counts(relative)) continue;
            Add(relative);
            counted = true;
        }
    }
    return counted;
}

std::vector<std::string> ContentWatcher::Poll(double now) {
    // The first call always reads. `now` must not run backwards, or reads wait until it has passed
    // lastPoll_ again.
    if (!polled_ || now - lastPoll_ >= timing_.pollInterval) {
        polled_ = true;
        lastPoll_ = now;
        if (ReadQueue()) lastChange_ = now;
    }
    if (!scanned_.empty() && now - lastScan_ >= timing_.scanInterval) {
        lastScan_ = now;
        if (Scan()) lastChange_ = now;
    }
    // With the default timing, changes read at 10.0 and 10.25 put lastChange_ at 10.25, so Poll
    // returns them together from about 10.55 on.
    if (pending_.empty() || now - lastChange_ < timing_.debounce) return {};
    std::vector<std::string> changed(pending_.begin(), pending_.end());
    pending_.clear();
    return changed;
}

}  // namespace app
