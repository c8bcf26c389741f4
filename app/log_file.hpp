#pragma once
// LogFile: the log of a run on disk, beside the analytics events: hearthwick.log in the state
// folder (or in --data-dir), the previous run's kept as hearthwick.log.1. Each line is written
// and flushed as it comes, so a crash leaves everything before it.
// Lifecycle: made by the app before the World and kept until after it ends; the World's log
// writes into it through Sink().
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/log.hpp"

namespace app {

class LogFile {
  public:
    // Opens `file` (making its folder), moving an older one aside first. False, with the reason
    // in `error`, when it cannot be written; the game then runs with its log on standard error
    // only.
    bool Open(const std::filesystem::path& file, std::string* error);
    bool IsOpen() const { return out_.is_open(); }
    const std::filesystem::path& Path() const { return path_; }

    // The World's sink for this file.
    std::function<void(const engine::LogLine&)> Sink();

  private:
    std::filesystem::path path_;
    std::ofstream out_;
};

}  // namespace app
