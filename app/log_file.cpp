/*
 * Puts a run's log lines into one file, after moving the previous file aside. Open comes first:
 * while out_ is not open, the sink drops its lines.
 */
#include "app/log_file.hpp"

#include <system_error>

namespace app {

bool LogFile::Open(const std::filesystem::path& file, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name has no parent folder to make.
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error)
            *error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    if (fs::is_regular_file(file, ec)) {
        fs::path older = file;
        older += ".1";
        // The result is not read: a failed rename does not stop Open.
        fs::rename(file, older, ec);
    }
    std::string reason;
    if (!out_.Open(file, engine::LineFile::Mode::Replace, terminal_, &reason)) {
        if (error) *error = "cannot write " + file.string() + ": " + reason;
        return false;
    }
    return true;
}

std::function<void(const engine::LogLine&)> LogFile::Sink() {
    // The function holds `this`, so the LogFile must outlive it.
    return [this](const engine::LogLine& line) {
        if (!out_.IsOpen()) return;
        line_.clear();
        line_ += '[';
        line_ += engine::LogLevelName(line.level);
        line_ += "] ";
        line_ += line.text;
        out_.WriteLine(line_);
    };
}

}  // namespace app
