/*
 * Keeps one log file per run and hands out a callback that appends to it, which does nothing until
 * Open has succeeded.
 */
#include "app/log_file.hpp"

#include <system_error>

namespace app {

bool LogFile::Open(const std::filesystem::path& file, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error)
            *error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    if (fs::is_regular_file(file, ec)) {
        fs::path older = file;
        older += ".1";
        // On POSIX this replaces an existing .1 file, so one earlier run is kept.
        fs::rename(file, older, ec);
    }
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    path_ = file;
    return true;
}

std::function<void(const engine::LogLine&)> LogFile::Sink() {
    // The callback captures `this`, so the LogFile must outlive it and stay at the same address.
    return [this](const engine::LogLine& line) {
        if (!out_.is_open()) return;
        out_ << '[' << engine::LogLevelName(line.level) << "] " << line.text << '\n';
        out_.flush();
    };
}

}  // namespace app
