#pragma once
// ContentWatcher: which files under a content folder changed, read from Linux inotify. Every
// folder under the content folder is watched (folders made later too); a file counts when it is
// written and closed, moved in or out, made, deleted or touched. Only the files content is made
// of count: *.json and the pictures and sounds that assets name (.png, .jpg, .jpeg, .bmp, .tga,
// .wav), never hidden files, so an editor's swap and backup files ("Level.json.swp",
// "Level.json~", ".#Level.json") start no reload.
//
// An editor writes a file in several steps, so changes are held until `debounce` seconds pass
// without another; then Poll hands them over at once. The change queue is read at most every
// `pollInterval` seconds. Times are seconds on whatever clock the caller passes to Poll (real
// time in the game, game time in tests), so both run in frames where that suits.
// When the kernel's queue overflows, every file of the folder counts as changed.
//
// Lifecycle: Open() makes one for a folder and returns null (with the reason) when it cannot be
// watched; the watcher owns its inotify descriptor and closes it when destroyed. Main thread only.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace app {

struct WatchTiming {
    double pollInterval = 0.25;  // seconds between reads of the change queue
    double debounce = 0.3;       // quiet seconds after the last change before it is handed over
};

class ContentWatcher {
  public:
    // Folders watched: a content folder with more cannot be opened; ones made later past the
    // limit are not watched.
    static constexpr size_t kMaxFolders = 4096;
    static constexpr size_t kMaxPending = 65536;  // names held for one hand-over

    static std::unique_ptr<ContentWatcher> Open(const std::filesystem::path& folder,
                                                WatchTiming timing, std::string* error);
    ~ContentWatcher();
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    // Reads the queue (when `pollInterval` has passed since the last read) and returns the
    // changed files, relative to the folder in generic form ("scenes/levels/level01.json") and
    // sorted, once `debounce` seconds of `now` have passed since the last change; nothing
    // otherwise.
    std::vector<std::string> Poll(double now);
    // Changes were seen that Poll has not handed over yet.
    bool Waiting() const { return !pending_.empty(); }

    // Whether a file of this name is one that content is made of (see above).
    static bool Counts(const std::filesystem::path& file);

    const std::filesystem::path& Folder() const { return folder_; }
    WatchTiming Timing() const { return timing_; }

  private:
    ContentWatcher(std::filesystem::path folder, WatchTiming timing, int fd);
    // Watches `relative` (a folder, "" for the content folder) and the folders below it; with
    // `addFiles` its files count as changed too (a folder moved in arrives with them).
    void WatchTree(const std::string& relative, bool addFiles);
    bool WatchFolder(const std::string& relative);
    void ForgetTree(const std::string& relative);
    void Add(std::string relative);
    bool ReadQueue();  // true when something counted

    std::filesystem::path folder_;
    WatchTiming timing_;
    int fd_ = -1;
    std::unordered_map<int, std::string> folders_;  // watch descriptor → folder, relative
    std::set<std::string> pending_;
    bool polled_ = false;
    double lastPoll_ = 0.0;
    double lastChange_ = 0.0;
};

}  // namespace app
