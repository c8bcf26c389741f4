/*
 * Keeps events in a bounded queue with a count per name, mirrors them to a file when one is open,
 * and runs dependency checks off the main thread. A check waits in a list until EndOfFrame, goes
 * to the callback thread, which reads the configured status, and returns through the dispatcher to
 * its caller. One mutex guards the events, counts and file; the list of checks has no lock, so it
 * must stay on the main thread.
 */
#include "platform/sdk/analytics.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/world.hpp"
#include "platform/sdk/callback_thread.hpp"
#include "platform/sdk/main_thread_dispatcher.hpp"

namespace engine {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only for a value that is none of the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

Analytics::Analytics(World& world)
    : world_(world), dispatcher_(world.Get<MainThreadDispatcher>()) {}

// Joins the thread while the members that its tasks reach through `this` still exist.
Analytics::~Analytics() {
    thread_.reset();
}

void Analytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, Params params) {
    // Tested before anything is stored, so a dropped event leaves no count and no line in the file
    // either.
    if (!collecting_) return;
    std::lock_guard lock(mutex_);
    // The 1001st event pushes out the first, whose count stays, so Count may exceed what Events
    // returns.
    if (events_.size() == kEventsKept) events_.pop_front();
    AnalyticsEvent& e = events_.emplace_back();
    e.name = std::string(name);
    e.params = std::move(params);
    if (auto it = counts_.find(e.name); it != counts_.end())
        ++it->second;
    else
        counts_.emplace(e.name, 1);
    // The mutex is still held here, so the file's lines follow the order of the queue.
    if (!file_.IsOpen()) return;
    nlohmann::json line;
    line["name"] = e.name;
    nlohmann::json p = nlohmann::json::object();
    // A key given twice ends up with its last value in the file, while the kept event holds both
    // pairs.
    for (const auto& [k, v] : e.params)
        p[k] = v;
    line["params"] = std::move(p);
    // Replace bad UTF-8 instead of throwing: an event name is game text, never worth a crash.
    file_.WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool Analytics::SetOutputFile(const std::filesystem::path& file, std::ostream& terminal) {
    std::lock_guard lock(mutex_);
    // The old file goes first, so after a failed open events are kept in memory only.
    file_.Close();
    if (file.empty()) return true;
    std::error_code ec;
    // The result in `ec` is not read: a folder that could not be made shows up as a failed Open.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!file_.Open(file, LineFile::Mode::Append, terminal, &error)) {
        world_.GetLog().Error("[Analytics] cannot open the event file {}: {}", file.string(),
                              error);
        return false;
    }
    return true;
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onMainThread) {
    checks_.push_back(std::move(onMainThread));
}

void Analytics::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame || checks_.empty()) return;
    if (!thread_) {
        thread_ = std::make_unique<CallbackThread>();
        thread_->SetErrorHandler([d = &dispatcher_](const std::string& error) {
            d->EnqueueLog(LogLevel::Error, "[Analytics] the dependency check failed: " + error);
        });
    }
    for (auto& check : std::exchange(checks_, {}))
        thread_->Post([this, cb = std::move(check)]() mutable {
            // Read when the task runs, so a status set after the request but before the end of the
            // frame still counts.
            const DependencyStatus status = dependencies_.load();
            dispatcher_.Enqueue([cb = std::move(cb), status] {
                if (cb) cb(status);
            });
        });
    thread_->WaitIdle();
}

void Analytics::StopThreads() {
    if (thread_) thread_->Stop();
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(mutex_);
    return {events_.begin(), events_.end()};
}

std::vector<std::string> Analytics::EventNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_)
        out.push_back(e.name);
    return out;
}

int Analytics::Count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

// Leaves the output file and its earlier lines alone.
void Analytics::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    counts_.clear();
}

}  // namespace engine
