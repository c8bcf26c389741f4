#pragma once
// OpenLink: opens a web address in the desktop's browser, the way a phone opens a link. Only
// plain web pages (https, http) are opened; a store link in the store's market scheme
// ("market://details?id=...") is opened as the store's web page for it; every other link (file,
// javascript, intent, data, a malformed or over-long text, one with spaces or control characters)
// is refused with a log line and nothing is started.
//
// Who opens it is the opener:
//   - none (the default, headless): the address is only written to the log;
//   - the desktop's (DesktopLinkOpener): `xdg-open` found on PATH and started directly with the
//     address as its one argument, without a shell; when there is no such program the service
//     says so in the log and on screen (ScreenNotice), with the address to open by hand;
//   - tests set a recording opener.
//
// Lifecycle: a Service of the World (world.Get<engine::OpenLinkService>()), which owns its
// opener. Main thread only. The desktop opener reaps the programs it started at the end of each
// frame and never waits for one.
#include <sys/types.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

class World;

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // Starts opening `address` (already checked). False with `error` when it could not start;
    // `noOpener` is set when the reason is that there is no program to open it.
    virtual bool Open(const std::string& address, std::string& error, bool& noOpener) = 0;
    virtual void Reap() {}
};

// The desktop's opener: `program` (xdg-open) looked up on `path` (the PATH variable when empty).
class DesktopLinkOpener : public LinkOpener {
  public:
    explicit DesktopLinkOpener(std::string path = {}, std::string program = "xdg-open");
    ~DesktopLinkOpener() override;

    bool Open(const std::string& address, std::string& error, bool& noOpener) override;
    void Reap() override;
    // The program's full path on the search path, or empty.
    std::string Find() const;
    int Running() const { return static_cast<int>(children_.size()); }

  private:
    std::string path_;
    std::string program_;
    std::vector<pid_t> children_;
};

enum class LinkOutcome {
    Opened,    // handed to the opener
    Logged,    // no opener (headless): written to the log only
    Refused,   // not a link the game opens
    NoOpener,  // the desktop has no program to open links
    Failed,    // the opener could not start
};

struct LinkResult {
    LinkOutcome outcome = LinkOutcome::Refused;
    std::string address;  // what was (or would have been) opened
    std::string reason;   // why not, for Refused, NoOpener and Failed
};

class OpenLinkService : public Service {
  public:
    static constexpr size_t kLongestLink = 2048;

    explicit OpenLinkService(World& world) : world_(world) {}

    LinkResult Open(std::string_view link);
    // The address that `link` opens as (a store link as its web page), or none with `why`.
    static std::optional<std::string> Resolve(std::string_view link, std::string& why);

    // The desktop's opener, with notices on screen.
    void UseDesktop();
    // Any opener (null: headless); `notices` puts failures on screen too.
    void SetOpener(std::unique_ptr<LinkOpener> opener, bool notices = false);

    void OnPhase(FramePhase phase) override;

  private:
    void Notice(const std::string& text);

    World& world_;
    std::unique_ptr<LinkOpener> opener_;
    bool notices_ = false;
};

}  // namespace engine
