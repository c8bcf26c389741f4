/*
 * Checks a link, turns it into a web address and passes it to whichever opener is set. Open first
 * calls Resolve; a refusal ends there with a log line, and with no opener the address is only
 * logged. DesktopLinkOpener looks for its program in the folders of the search path, starts it as
 * a child process and keeps the pid, which Reap drops once the process has finished.
 */
#include "platform/sdk/open_link.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <cctype>

#include "platform/core/world.hpp"
#include "platform/sdk/screen_notice.hpp"

extern char** environ;

namespace engine {

namespace {

constexpr std::string_view kStoreWeb = "https://play.google.com/store/";

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// --- checking a link ---------------------------------------------------------------------------

std::optional<std::string> OpenLinkService::Resolve(std::string_view link, std::string& why) {
    if (link.empty()) {
        why = "the link is empty";
        return std::nullopt;
    }
    if (link.size() > kLongestLink) {
        why = "the link is longer than " + std::to_string(kLongestLink) + " characters";
        return std::nullopt;
    }
    // The bytes are taken as unsigned: where char is signed, UTF-8 bytes above 0x7f would be
    // negative and be refused as control characters.
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) {
            why = "the link holds a space or a control character";
            return std::nullopt;
        }
    const size_t colon = link.find(':');
    // A colon at position 0 means an empty scheme. What stands before the first colon must be
    // scheme characters throughout, so "a/b:c" counts as having no scheme.
    if (colon == std::string_view::npos || colon == 0 ||
        !std::all_of(link.begin(), link.begin() + colon, IsSchemeChar)) {
        why = "the link has no scheme";
        return std::nullopt;
    }
    // Lowered for the comparisons and the message only; a web link is returned exactly as written.
    const std::string scheme = Lower(link.substr(0, colon));
    const std::string_view rest = link.substr(colon + 1);
    if (scheme == "https" || scheme == "http") {
        if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
            why = "the web address has no host";
            return std::nullopt;
        }
        return std::string(link);
    }
    if (scheme == "market") {
        // The store's own scheme: its pages have the same path and query on the web.
        for (const auto& [from, to] :
             {std::pair<std::string_view, std::string_view>{"//details?", "apps/details?"},
              {"//dev?", "apps/dev?"},
              {"//developer?", "apps/developer?"},
              {"//search?", "search?"}})
            if (rest.starts_with(from) && rest.size() > from.size())
                return std::string(kStoreWeb) + std::string(to) +
                       std::string(rest.substr(from.size()));
        why = "the store link names no store page";
        return std::nullopt;
    }
    why = "links of the scheme \"" + scheme + "\" are not opened";
    return std::nullopt;
}

LinkResult OpenLinkService::Open(std::string_view link) {
    LinkResult result;
    auto address = Resolve(link, result.reason);
    if (!address) {
        world_.GetLog().Warning("[OpenLink] Refused to open \"{}\": {}.", link, result.reason);
        return result;
    }
    result.address = *address;
    if (!opener_) {
        result.outcome = LinkOutcome::Logged;
        world_.GetLog().Info("[OpenLink] Open {}", result.address);
        return result;
    }
    // Starts false because DesktopLinkOpener only ever sets it to true; a failure that leaves it
    // alone is reported as Failed.
    bool noOpener = false;
    if (opener_->Open(result.address, result.reason, noOpener)) {
        result.outcome = LinkOutcome::Opened;
        world_.GetLog().Info("[OpenLink] Opening {}", result.address);
        return result;
    }
    result.outcome = noOpener ? LinkOutcome::NoOpener : LinkOutcome::Failed;
    world_.GetLog().Warning("[OpenLink] Cannot open {}: {}.", result.address, result.reason);
    Notice(noOpener ? "No program to open links: open " + result.address + " yourself"
                    : "Cannot open " + result.address);
    return result;
}

void OpenLinkService::UseDesktop() {
    SetOpener(std::make_unique<DesktopLinkOpener>(), true);
}

void OpenLinkService::SetOpener(std::unique_ptr<LinkOpener> opener, bool notices) {
    opener_ = std::move(opener);
    notices_ = notices;
}

void OpenLinkService::Notice(const std::string& text) {
    if (notices_) world_.Get<ScreenNotice>().Show(text);
}

void OpenLinkService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame && opener_) opener_->Reap();
}

// --- the desktop's opener ----------------------------------------------------------------------

DesktopLinkOpener::DesktopLinkOpener(std::string path, std::string program)
    : path_(std::move(path)), program_(std::move(program)) {
    if (path_.empty())
        if (const char* env = std::getenv("PATH")) path_ = env;
}

DesktopLinkOpener::~DesktopLinkOpener() {
    Reap();  // what is still running is left to finish on its own
}

std::string DesktopLinkOpener::Find() const {
    size_t start = 0;
    while (start <= path_.size()) {
        size_t end = path_.find(':', start);
        // The last folder ends at the length of the path, so start then passes that length and the
        // loop stops. "/usr/bin:/bin" gives folders starting at 0 and 9, then start becomes 14,
        // beyond the length of 13.
        if (end == std::string::npos) end = path_.size();
        const std::string dir = path_.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue;  // only absolute folders of the search path
        const std::string candidate = dir + "/" + program_;
        struct stat st {};
        // Folders can pass the X_OK test too, so S_ISREG is needed to rule them out.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool DesktopLinkOpener::Open(const std::string& address, std::string& error, bool& noOpener) {
    const std::string program = Find();
    if (program.empty()) {
        noOpener = true;
        error = "no " + program_ + " on the search path";
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child gets /dev/null as its standard streams, so it neither reads the game's input nor
    // writes into its output.
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // argv takes pointers to writable characters, hence the copies; they need to live only until
    // posix_spawn returns.
    std::string arg0 = program_;
    std::string arg1 = address;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so the message is built from rc and not from
    // errno.
    const int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    // Kept for Reap: a finished child stays in the process table until its status is collected.
    children_.push_back(pid);
    return true;
}

void DesktopLinkOpener::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // With WNOHANG, waitpid returns 0 while the child still runs, so its pid stays in the
        // list. ECHILD means there is no such child left to wait for, so that pid is dropped as
        // well.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace engine
