/*
 * Holds the current app state and passes each change to the subscribers in order. Raise works from
 * a list of ids taken beforehand, because handlers may change the subscriber list under it.
 */
#include "platform/sdk/app_state.hpp"

#include <algorithm>
#include <string>

#include "platform/core/world.hpp"

namespace engine {

int AppStateEvents::Subscribe(std::function<void(AppState)> handler) {
    const int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void AppStateEvents::Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void AppStateEvents::Raise(AppState state) {
    if (state == state_) return;
    // Stored before the calls, so a handler that asks Current() gets the new state.
    state_ = state;
    // A handler may subscribe or unsubscribe: call the ones subscribed now, if still there.
    std::vector<int> ids;
    for (const Entry& e : handlers_)
        ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == handlers_.end()) continue;
        // A copy, since the handler may unsubscribe itself or grow the vector, which would destroy
        // or move the stored one.
        auto handler = it->handler;
        world_.GetContainment().Run(
            [state] {
                return std::string("app state handler (") +
                       (state == AppState::Background ? "background" : "foreground") + ")";
            },
            [&] { handler(state); });
    }
}

}  // namespace engine
