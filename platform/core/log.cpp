/*
 * Filters each line by level and by the on/off switch, then passes it to standard error and to the
 * sinks in the order they were added. A capture is itself a sink: it registers when built, copies
 * lines into its own list and unregisters by id when destroyed, so the log must outlive it.
 */
#include "platform/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

Log::Log() = default;

int Log::AddSink(Sink sink) {
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer sink.
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!Wants(level)) return;
    LogLine line{level, std::string(text)};
    // data() can feed %s here because every level name is a string literal and so null-terminated.
    if (stderr_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), line.text.c_str());
    for (auto& e : sinks_)
        e.sink(line);
}

LogCapture::LogCapture(Log& log)
    : log_(log), id_(log.AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}

LogCapture::~LogCapture() {
    log_.RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
