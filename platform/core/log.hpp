#pragma once
// The engine log: plain lines with a level, written to the sinks of one World.
// Lifecycle: owned by the World; sinks are added and removed by their owners (a test's
// LogCapture removes itself when it goes out of scope). A disabled log drops every line.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    Log();

    // Every line at or above `minimum` goes to the sinks; the default is Info.
    void SetMinimumLevel(LogLevel minimum) { minimum_ = minimum; }
    LogLevel MinimumLevel() const { return minimum_; }
    // The switch that turns the whole log off (and on again).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // Standard error receives lines unless switched off (tests switch it off by default).
    void SetStderr(bool on) { stderr_ = on; }

    int AddSink(Sink sink);
    void RemoveSink(int id);

    void Write(LogLevel level, std::string_view text);

    template <class... A>
    void Debug(fmt::format_string<A...> f, A&&... a) {
        if (Wants(LogLevel::Debug)) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Info(fmt::format_string<A...> f, A&&... a) {
        if (Wants(LogLevel::Info)) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Warning(fmt::format_string<A...> f, A&&... a) {
        if (Wants(LogLevel::Warning))
            Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Error(fmt::format_string<A...> f, A&&... a) {
        if (Wants(LogLevel::Error)) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    bool Wants(LogLevel level) const { return enabled_ && level >= minimum_; }

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    LogLevel minimum_ = LogLevel::Info;
    bool enabled_ = true;
    bool stderr_ = true;
};

// Collects the lines written while it lives; used by tests to read what the game logged.
class LogCapture {
  public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some captured line contains `fragment` (at `level`, or any level).
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    Log& log_;
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
