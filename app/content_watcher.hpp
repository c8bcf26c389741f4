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
// Past the watcher's limit of folders (4,096), or the system's limit of inotify watches, the
// folders left over are not given up: they are scanned instead, every `scanInterval` seconds,
// comparing each file's size and modification time with the last scan's (folders made inside
// them later are found by the scan and watched where there is room). The first folder that has
// to be scanned makes a notice (TakeNotice), said once.
//
// Lifecycle: Open() makes one for a folder and returns null (with the reason) when it cannot be
// watched; the watcher owns its inotify descriptor and closes it when destroyed. Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace app {

struct WatchTiming {
    double pollInterval = 0.25;  // seconds between reads of the change queue
    double debounce = 0.3;       // quiet seconds after the last change before it is handed over
    double scanInterval = 2.0;   // seconds between scans of the folders past the limit
};

class ContentWatcher {
  public:
    // Folders watched through inotify; the ones past it are scanned.
    static constexpr size_t kMaxFolders = 4096;
    static constexpr size_t kMaxPending = 65536;  // names held for one hand-over

    // `maxFolders`: the limit of watched folders (tests pass a small one).
    static std::unique_ptr<ContentWatcher> Open(const std::filesystem::path& folder,
                                                WatchTiming timing, std::string* error,
                                                size_t maxFolders = kMaxFolders);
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
    // Folders watched through inotify, and folders scanned instead.
    size_t WatchedFolders() const { return folders_.size(); }
    size_t ScannedFolders() const { return scanned_.size(); }
    // The notice that folders are scanned, once; empty otherwise and afterwards.
    std::string TakeNotice();

  private:
    // What a scan remembers of a file.
    struct Stamp {
        uintmax_t size = 0;
        int64_t modified = 0;  // nanoseconds
        bool operator==(const Stamp&) const = default;
    };

    ContentWatcher(std::filesystem::path folder, WatchTiming timing, int fd, size_t maxFolders);
    // Watches `relative` (a folder, "" for the content folder) and the folders below it; with
    // `addFiles` its files count as changed too (a folder moved in arrives with them).
    void WatchTree(const std::string& relative, bool addFiles);
    // Watches one folder, else (past the limits) scans it. False when it can be neither (it is
    // gone, or cannot be read).
    bool WatchFolder(const std::string& relative);
    void ForgetTree(const std::string& relative);
    void Add(std::string relative);
    bool ReadQueue();  // true when something counted
    // Starts scanning `relative` instead of watching it, `why` being the limit it is past: its
    // files' stamps are taken, for the next scan to compare with.
    void ScanInstead(const std::string& relative, const std::string& why);
    bool Scan();  // true when something counted
    bool ScanFolder(const std::string& relative);
    bool Known(const std::string& relative) const;
    static Stamp StampOf(const std::filesystem::directory_entry& entry);

    std::filesystem::path folder_;
    WatchTiming timing_;
    int fd_ = -1;
    size_t maxFolders_ = kMaxFolders;
    std::unordered_map<int, std::string> folders_;  // watch descriptor → folder, relative
    std::set<std::string> watched_;                 // the folders of `folders_`
    std::set<std::string> scanned_;                 // folders past the limit, relative
    std::map<std::string, Stamp> stamps_;           // files of the scanned folders
    std::set<std::string> pending_;
    bool polled_ = false;
    double lastPoll_ = 0.0;
    double lastScan_ = 0.0;
    double lastChange_ = 0.0;
    std::string notice_;
    bool noticed_ = false;
};

}  // namespace app
