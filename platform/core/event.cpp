/*
 * Runs an event in two stages: first the authored calls, found by component and method name
 * through the type registry, then the listeners added from code. An authored call that cannot be
 * resolved, or whose argument has the wrong type, is skipped with a warning and the rest go on.
 */
#include "platform/core/event.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace detail {
SceneObject* EventObject(const EventArgument& a) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&a)) return r->Get();
    return nullptr;
}
}  // namespace detail

Event::ListenerId Event::AddListener(std::function<void()> fn) {
    listeners_.push_back({next_, std::move(fn)});
    // Ids count up and are not reused after a removal.
    return next_++;
}

void Event::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Event::RemoveAllListeners() {
    listeners_.clear();
}

static bool ArgumentFits(ArgKind kind, const EventArgument& a) {
    switch (kind) {
        case ArgKind::None:
            // A method without parameters ignores the argument, so whatever is stored fits.
            return true;
        case ArgKind::Int:
            return std::holds_alternative<int>(a);
        case ArgKind::Float:
            return std::holds_alternative<float>(a);
        case ArgKind::Bool:
            return std::holds_alternative<bool>(a);
        case ArgKind::String:
            return std::holds_alternative<std::string>(a);
        case ArgKind::Object:
            return std::holds_alternative<Ref<SceneObject>>(a);
    }
    return false;
}

namespace detail {

void InvokeAuthoredCalls(const std::vector<EventCall>& calls, const EventArgument& value,
                         ArgKind valueKind) {
    for (const EventCall& call : calls) {
        SceneObject* o = call.object.Get();
        // With the target gone, the current World is used just to have a log for the warning.
        World* world = o ? &o->GetWorld() : World::Current();
        const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
        Component* c = o && type ? o->GetComponent(*type) : nullptr;
        const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
        // An authored argument wins over the event's value. For an event carrying int 5, a method
        // taking int receives 5 if nothing was authored, but 3 if 3 was.
        const bool takesValue =
            m && m->arg == valueKind && std::holds_alternative<std::monostate>(call.argument);
        const EventArgument& argument = takesValue ? value : call.argument;
        // The invoke wrapper reads the argument with std::get, which throws on another type, hence
        // the check beforehand. Past this point `world` is not null, because a found component
        // implies an object.
        if (!c || !m || !m->invoke || !ArgumentFits(m->arg, argument)) {
            if (world)
                world->GetLog().Warning("event call {}.{} on {} skipped: target missing",
                                        call.component, call.method,
                                        o ? o->Path() : std::string("a missing object"));
            continue;
        }
        world->Guard(*c, call.method.c_str(), [&] { m->invoke(*c, argument); });
    }
}

}  // namespace detail

void Event::Invoke() const {
    // No value is passed, so a method that takes a parameter runs only if a matching argument was
    // authored.
    detail::InvokeAuthoredCalls(calls, {}, ArgKind::None);
    // A listener may remove listeners while it runs: iterate over a copy. A listener that throws
    // is logged in the current world and the next one runs; with no world current there is no
    // log to write to, and the exception goes to the caller.
    const std::vector<Listener> listeners = listeners_;
    World* world = World::Current();
    // Because of the copy, a listener removed during the loop still runs this time, and one added
    // waits for the next Invoke.
    for (const Listener& l : listeners) {
        if (world)
            world->GetContainment().Run("event listener", l.fn);
        else
            l.fn();
    }
}

}  // namespace engine
