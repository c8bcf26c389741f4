#include "app/content_watcher.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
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

std::string Join(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// `path` is `folder` or lies below it (both relative, generic form).
bool Below(const std::string& path, const std::string& folder) {
    if (folder.empty()) return true;
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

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

ContentWatcher::ContentWatcher(fs::path folder, WatchTiming timing, int fd)
    : folder_(std::move(folder)), timing_(timing), fd_(fd) {}

ContentWatcher::~ContentWatcher() {
    if (fd_ >= 0) close(fd_);
}

std::unique_ptr<ContentWatcher> ContentWatcher::Open(const fs::path& folder, WatchTiming timing,
                                                     std::string* error) {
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
    std::unique_ptr<ContentWatcher> watcher(new ContentWatcher(folder, timing, fd));
    if (!watcher->WatchFolder("")) return fail(std::strerror(errno));
    watcher->WatchTree("", false);
    // Every folder must be watched, or edits in the ones left out would go unnoticed.
    size_t folders = 1;
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        if (!it->is_symlink(fec) && it->is_directory(fec)) ++folders;
    }
    if (watcher->folders_.size() < folders)
        return fail(folders > kMaxFolders
                        ? fmt::format("it has more than {} folders", kMaxFolders)
                        : std::string("the system's limit of watched folders is reached "
                                      "(fs.inotify.max_user_watches)"));
    return watcher;
}

bool ContentWatcher::WatchFolder(const std::string& relative) {
    const int wd = inotify_add_watch(fd_, (folder_ / relative).c_str(), kFolderEvents);
    if (wd < 0) return false;
    if (!folders_.count(wd) && folders_.size() >= kMaxFolders) {
        inotify_rm_watch(fd_, wd);
        return false;
    }
    folders_[wd] = relative;
    return true;
}

void ContentWatcher::WatchTree(const std::string& relative, bool addFiles) {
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
            inotify_rm_watch(fd_, it->first);
            it = folders_.erase(it);
        } else {
            ++it;
        }
    }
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
            p += sizeof(inotify_event) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                // Changes were lost: count every file, and watch any folder made meanwhile.
                WatchTree("", true);
                counted = true;
                continue;
            }
            const auto folder = folders_.find(e->wd);
            if (folder == folders_.end()) continue;
            if (e->mask & IN_IGNORED) {  // the folder is gone
                folders_.erase(folder);
                continue;
            }
            if (e->len == 0) continue;
            const std::string relative = Join(folder->second, e->name);
            if (e->mask & IN_ISDIR) {
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
                    WatchTree(relative, true);
                    counted = true;
                } else if (e->mask & (IN_DELETE | IN_MOVED_FROM)) {
                    // Its files went with it: the folder stands for them.
                    ForgetTree(relative);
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
    if (!polled_ || now - lastPoll_ >= timing_.pollInterval) {
        polled_ = true;
        lastPoll_ = now;
        if (ReadQueue()) lastChange_ = now;
    }
    if (pending_.empty() || now - lastChange_ < timing_.debounce) return {};
    std::vector<std::string> changed(pending_.begin(), pending_.end());
    pending_.clear();
    return changed;
}

}  // namespace app
