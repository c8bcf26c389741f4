#pragma once
// LogFile: the log of a run on disk, beside the analytics events: hearthwick.log in the state
// folder (or in --data-dir), the previous run's kept as hearthwick.log.1. Each line is written
// as it comes, so a crash leaves everything before it. A line that cannot be written is lost,
// and the failure is reported on the terminal once per kind (engine::LineFile).
// Lifecycle: made by the app before the World and kept until after it ends; the World's log
// writes into it through Sink(). The terminal stream outlives it.
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "platform/core/line_file.hpp"
#include "platform/core/log.hpp"

namespace app {

class LogFile {
  public:
    explicit LogFile(std::ostream& terminal = std::cerr) : terminal_(terminal) {}

    // Opens `file` (making its folder), moving an older one aside first. False, with the reason
    // in `error`, when it cannot be written; the game then runs with its log on standard error
    // only.
    bool Open(const std::filesystem::path& file, std::string* error);
    bool IsOpen() const { return out_.IsOpen(); }
    const std::filesystem::path& Path() const { return out_.Path(); }

    // The World's sink for this file.
    std::function<void(const engine::LogLine&)> Sink();

  private:
    std::ostream& terminal_;
    engine::LineFile out_{"the log file"};
    std::string line_;  // kept for its capacity
};

}  // namespace app
