#pragma once
// Event: an authored list of calls (a button's clicks, an animation or timeline event) plus the
// listeners that code adds at run time. An authored call names an object, a component type on it,
// a public method of that type (listed with BOOST_DESCRIBE_CLASS) and an optional argument; it is
// resolved when the event fires, so clones and destroyed targets need no rebinding. Run-time
// listeners can be removed one by one or all at once; the authored calls always stay.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/ref.hpp"

namespace engine {

class SceneObject;
class Component;
struct MethodInfo;

// The argument kind of a public method that content may call (button handlers, animation and
// timeline events): no argument, or one int, float, bool, string or scene object.
enum class ArgKind { None, Int, Float, Bool, String, Object };

// The argument of an authored call: none, or one int, float, bool, string or object.
using EventArgument = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;

struct EventCall {
    Ref<SceneObject> object;
    std::string component;  // type name
    std::string method;
    EventArgument argument;
    BOOST_DESCRIBE_CLASS(EventCall, (), (object, component, method), (), ())
};

namespace detail {
// Runs authored calls in order. A call that authors no argument and names a method taking
// `valueKind` gets `value` (the new value of a slider or toggle). A call whose object is gone or
// lacks the component or method is logged and skipped; a throwing method is reported and the
// next call runs.
void InvokeAuthoredCalls(const std::vector<EventCall>& calls, const EventArgument& value,
                         ArgKind valueKind);
}  // namespace detail

class Event {
  public:
    using ListenerId = int;

    std::vector<EventCall> calls;  // authored

    Event() = default;
    // A copy (a cloned button) takes the authored calls, not the run-time listeners, which were
    // added for the original.
    Event(const Event& o) : calls(o.calls) {}
    Event& operator=(const Event& o) {
        calls = o.calls;
        return *this;
    }

    ListenerId AddListener(std::function<void()> fn);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();  // run-time ones only
    size_t ListenerCount() const { return listeners_.size(); }

    // Runs the authored calls in order, then the run-time listeners. A call whose object is gone
    // or lacks the component or method is logged and skipped; a call or listener that throws is
    // logged and the next one runs.
    void Invoke() const;

    BOOST_DESCRIBE_CLASS(Event, (), (calls), (), ())

  private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId next_ = 1;
};

}  // namespace engine
