/*
 * Runs the calls authored on an event, resolving each one by component and method name at the
 * moment it fires. A call that cannot be resolved, or whose argument has the wrong type, is
 * skipped, and an exception from a method is caught and reported, so neither keeps the later calls
 * from running.
 */
#include "platform/ui/value_event.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine::detail {

static bool ArgumentFits(ArgKind kind, const EventArgument& a) {
    switch (kind) {
        case ArgKind::None:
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

void InvokeAuthoredCalls(const std::vector<EventCall>& calls, const EventArgument& value,
                         ArgKind kind) {
    for (const EventCall& call : calls) {
        SceneObject* o = call.object.Get();
        // Without a target object the current world supplies the log; if there is none either, the
        // call is skipped silently.
        World* world = o ? &o->GetWorld() : World::Current();
        const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
        Component* c = o && type ? o->GetComponent(*type) : nullptr;
        const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
        // For a float event, a float method with an empty argument gets the live value, while an
        // int method with an empty one fails ArgumentFits and is skipped.
        const bool dynamic =
            m && m->arg == kind && std::holds_alternative<std::monostate>(call.argument);
        const EventArgument& argument = dynamic ? value : call.argument;
        if (!c || !m || !m->invoke || !ArgumentFits(m->arg, argument)) {
            if (world)
                world->GetLog().Warning("event call {}.{} on {} skipped: target missing",
                                        call.component, call.method,
                                        o ? o->Path() : std::string("a missing object"));
            continue;
        }
        try {
            m->invoke(*c, argument);
        } catch (...) {
            // `world` is non-null here, since a found component implies a found object.
            world->ReportHookException(*c, call.method.c_str(), std::current_exception());
        }
    }
}

}  // namespace engine::detail
