#pragma once
// AppStateEvents: the app's foreground and background notification. The window raises Background
// when it is minimised and Foreground when it is restored (a mere loss of focus pauses the game
// but is not a background event); headless runs and tests raise them directly. Subscribers are
// called at once, on the main thread, in the order they subscribed; a repeated state is not
// raised again. Subscribers run inside the World's Containment: one that throws (anything) is
// logged with its place and the others are still called.
//
// Lifecycle: a Service of the World (world.Get<engine::AppStateEvents>()). Subscribers keep the
// id that Subscribe returns and unsubscribe with it before they go.
#include <functional>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

class World;

enum class AppState { Foreground, Background };

class AppStateEvents : public Service {
  public:
    explicit AppStateEvents(World& world) : world_(world) {}

    int Subscribe(std::function<void(AppState)> handler);
    void Unsubscribe(int id);
    int SubscriberCount() const { return static_cast<int>(handlers_.size()); }

    AppState Current() const { return state_; }
    // Main thread only.
    void Raise(AppState state);

  private:
    struct Entry {
        int id;
        std::function<void(AppState)> handler;
    };
    World& world_;
    std::vector<Entry> handlers_;
    int nextId_ = 1;
    AppState state_ = AppState::Foreground;
};

}  // namespace engine
