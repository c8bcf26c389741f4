#pragma once
// ValueEvent<T>: the change event of a slider (float), toggle (bool) or input field (string).
// The authored part is an engine::Event (its `calls`, read from content and copied by clones);
// the run-time listeners take the new value, or nothing. An authored call whose method takes a T
// and whose argument is left empty receives the new value; a call with an argument of its own
// gets that argument, as with any Event.
//
// Lifecycle: a member of the component that raises it. A copy takes the authored calls only, as
// Event does; listeners were added for the original. Listener ids come from one counter, so
// RemoveListener works for both kinds of listener.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/event.hpp"
#include "platform/core/type_registry.hpp"

namespace engine {

namespace detail {

template <class T>
constexpr ArgKind ValueArgKind() {
    if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
    if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
    if constexpr (std::is_same_v<T, int>) return ArgKind::Int;
    if constexpr (std::is_same_v<T, std::string>) return ArgKind::String;
}

}  // namespace detail

template <class T>
class ValueEvent : public Event {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                      std::is_same_v<T, std::string>,
                  "ValueEvent carries a float, bool, int or string");

  public:
    // The argument kind of the methods that authored calls may pass the value to.
    static constexpr ArgKind kValueArg = detail::ValueArgKind<T>();

    ValueEvent() = default;
    ValueEvent(const ValueEvent& o) : Event(o) {}
    ValueEvent& operator=(const ValueEvent& o) {
        Event::operator=(o);
        return *this;
    }

    ListenerId AddListener(std::function<void(T)> fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    ListenerId AddListener(std::function<void()> fn) {
        return AddListener([fn = std::move(fn)](T) { fn(); });
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }  // run-time ones only
    size_t ListenerCount() const { return listeners_.size(); }

    // The authored calls in order, then the run-time listeners (in the order added; a listener
    // may add or remove listeners while it runs).
    void Invoke(const T& value) const {
        detail::InvokeAuthoredCalls(calls, EventArgument(value), detail::ValueArgKind<T>());
        const std::vector<Listener> listeners = listeners_;
        for (const Listener& l : listeners)
            l.fn(value);
    }

    BOOST_DESCRIBE_CLASS(ValueEvent, (Event), (), (), ())

  private:
    struct Listener {
        ListenerId id;
        std::function<void(T)> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId next_ = 1;
};

}  // namespace engine
