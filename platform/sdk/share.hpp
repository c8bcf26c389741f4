#pragma once
// Share: the phone's "share this text" screen. The game builds a share intent (an action, a
// type and extras by key, where a second value under a key replaces the first, as on the phone)
// and asks for a chooser with a title; what happens then is the platform's:
//   - headless (the default), the request is only written to the log;
//   - in the window, the app sets a handler that copies the shared text to the clipboard and says
//     so on screen;
//   - tests set a handler that records the requests.
// The shared text is the intent's EXTRA_TEXT.
//
// Lifecycle: a Service of the World (world.Get<engine::ShareService>()). The handler is owned by
// the service and replaced by SetHandler. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

class World;

struct ShareIntent {
    static constexpr std::string_view ACTION_SEND = "android.intent.action.SEND";
    static constexpr std::string_view EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    static constexpr std::string_view EXTRA_TITLE = "android.intent.extra.TITLE";
    static constexpr std::string_view EXTRA_TEXT = "android.intent.extra.TEXT";

    std::string action;
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;  // in the order first put

    void SetAction(std::string_view value) { action = value; }
    void SetType(std::string_view value) { type = value; }
    // Puts `value` under `key`, replacing a value put there before.
    void PutExtra(std::string_view key, std::string value);
    // The value under `key`, or empty.
    std::string Extra(std::string_view key) const;
    std::string Text() const { return Extra(EXTRA_TEXT); }
};

struct ShareRequest {
    ShareIntent intent;
    std::string chooserTitle;
};

class ShareService : public Service {
  public:
    using Handler = std::function<void(const ShareRequest&)>;

    explicit ShareService(World& world) : world_(world) {}

    // Starts the chooser for `intent`: logs the request, then hands it to the handler.
    void StartChooser(const ShareIntent& intent, std::string chooserTitle);
    // Empty: headless, only the log line.
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

  private:
    World& world_;
    Handler handler_;
};

}  // namespace engine
