#pragma once
// Analytics: the analytics SDK stand-in. The game logs named events, optionally with string
// parameters; the service keeps the last kEventsKept events in memory (tests read them back; a
// long run keeps no more) with a count per event name of all of them, and, when given a file,
// appends each one to it as a JSON line: {"name": "...", "params": {"k": "v"}}. A failed write
// loses its line and is reported on the terminal once per kind of failure (LineFile).
//
// Start-up: CheckAndFixDependenciesAsync checks (and where it can, fixes) what the SDK needs on
// the SDK's own thread at the end of the frame and hands the status to the main thread, where the
// callback runs at the start of the next frame. Which status the check finds is a setting
// (SetDependencyStatus). Collection is on until switched off; while it is off, events are dropped.
//
// Lifecycle: a Service of the World (world.Get<engine::Analytics>()), made on first use and
// gone with the World. LogEvent may be called from any thread; the events are kept in call
// order. The SDK thread starts with the first check and stops at the World's end (StopThreads),
// before any service is destroyed.
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/line_file.hpp"
#include "platform/core/service.hpp"

namespace engine {

class World;
class CallbackThread;
class MainThreadDispatcher;

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;  // in the order given
};

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// The SDK's default app: the configuration that events are sent under.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};

class Analytics : public Service {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    explicit Analytics(World& world);
    ~Analytics() override;

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, Params params);

    // Appends every later event to `file` (its folder and the file are created when missing); an
    // empty path stops writing. False, with a log line, when the file cannot be opened. Failed
    // writes are reported on `terminal`.
    bool SetOutputFile(const std::filesystem::path& file, std::ostream& terminal = std::cerr);

    void SetDependencyStatus(DependencyStatus status) { dependencies_ = status; }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onMainThread);
    AnalyticsApp DefaultApp() const { return {}; }
    void SetAnalyticsCollectionEnabled(bool enabled) { collecting_ = enabled; }
    bool CollectionEnabled() const { return collecting_; }

    // The last kEventsKept events, oldest first (a copy, so other threads may go on logging).
    static constexpr size_t kEventsKept = 1000;
    std::vector<AnalyticsEvent> Events() const;
    std::vector<std::string> EventNames() const;
    // How many events of this name were logged since the start (or Clear), kept or not.
    int Count(std::string_view name) const;
    void Clear();

    // The check's thread finishes its work before the frame ends.
    void OnPhase(FramePhase phase) override;
    void StopThreads() override;

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    World& world_;
    MainThreadDispatcher& dispatcher_;
    mutable std::mutex mutex_;
    std::deque<AnalyticsEvent> events_;  // the last kEventsKept
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> counts_;  // by name
    LineFile file_{"the analytics event file"};
    std::atomic<DependencyStatus> dependencies_{DependencyStatus::Available};
    std::atomic<bool> collecting_{true};
    std::vector<std::function<void(DependencyStatus)>> checks_;  // asked for in this frame
    std::unique_ptr<CallbackThread> thread_;  // last: joined before the rest goes
};

}  // namespace engine
