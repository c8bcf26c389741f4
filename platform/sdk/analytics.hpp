#pragma once
// Analytics: the analytics SDK stand-in. The game logs named events, optionally with string
// parameters; the service keeps every event in memory (tests read them back) and, when given a
// file, appends each one to it as a JSON line: {"name": "...", "params": {"k": "v"}}.
//
// Lifecycle: a Service of the World (world.Get<engine::Analytics>()), made on first use and
// gone with the World. LogEvent may be called from any thread; the events are kept in call
// order.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

class World;

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;  // in the order given
};

class Analytics : public Service {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    explicit Analytics(World& world);
    ~Analytics() override;

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, Params params);

    // Appends every later event to `file` (created when missing); an empty path stops writing.
    // False, with a log line, when the file cannot be opened.
    bool SetOutputFile(const std::filesystem::path& file);

    // The events so far, oldest first (a copy, so other threads may go on logging).
    std::vector<AnalyticsEvent> Events() const;
    std::vector<std::string> EventNames() const;
    int Count(std::string_view name) const;
    void Clear();

  private:
    World& world_;
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
    std::ofstream file_;
};

}  // namespace engine
