/*
 * Turns text names into a method call or a field write on a live component. Find resolves the
 * component, FieldAddress builds on it to reach a field's memory, and the public functions do the
 * final call or write. Nothing is cached, so each call looks its names up again.
 */
#include "game/flow/named_calls.hpp"

#include "platform/content/field_schema.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"

namespace game {

namespace {

// Hands the type back through the out parameter, which is null when the name is not registered.
// Callers must test the returned component first; a non-null one guarantees a non-null type.
engine::Component* Find(engine::SceneObject& object, std::string_view component,
                        std::string_view member, const engine::TypeInfo*& type) {
    type = engine::TypeRegistry::Instance().Find(component);
    engine::Component* c = type ? object.GetComponent(*type) : nullptr;
    if (!c)
        object.GetWorld().GetLog().Warning("{}: no {} component for {}.{}", object.Path(),
                                           component, component, member);
    return c;
}

// The address of a described field of kind `kind`, or null (with a warning).
void* FieldAddress(engine::SceneObject& object, std::string_view component, std::string_view field,
                   engine::FieldKind kind, const engine::ValueSchema*& schema) {
    const engine::TypeInfo* type = nullptr;
    engine::Component* c = Find(object, component, field, type);
    if (!c) return nullptr;
    // Both parts are needed: schema finds the field, and record gives the base that its address is
    // worked out from. A type lacking either is reported as having no such field.
    const engine::FieldSchema* f =
        type->schema && type->record ? type->schema().FindField(field) : nullptr;
    schema = f ? &f->type() : nullptr;
    // The kind test protects the callers, which write through an untyped pointer; a field of
    // another kind must never get past it.
    if (!f || schema->kind != kind) {
        object.GetWorld().GetLog().Warning("{}: {} has no {} field {}", object.Path(), component,
                                           kind == engine::FieldKind::String ? "string" : "float",
                                           field);
        return nullptr;
    }
    return f->address(type->record(*c));
}

}  // namespace

bool CallByName(engine::SceneObject& object, std::string_view component, std::string_view method) {
    const engine::TypeInfo* type = nullptr;
    engine::Component* c = Find(object, component, method, type);
    if (!c) return false;
    const engine::MethodInfo* m = type->FindMethod(method);
    // Methods that take an argument are refused, since the call below has only an empty
    // EventArgument to give.
    if (!m || m->arg != engine::ArgKind::None || !m->invoke) {
        object.GetWorld().GetLog().Warning("{}: {} has no method {}()", object.Path(), component,
                                           method);
        return false;
    }
    m->invoke(*c, engine::EventArgument{});
    return true;
}

bool SetFieldByName(engine::SceneObject& object, std::string_view component, std::string_view field,
                    const std::string& value) {
    const engine::ValueSchema* schema = nullptr;
    // Asking for the String kind is what makes the cast to std::string below valid.
    void* at = FieldAddress(object, component, field, engine::FieldKind::String, schema);
    if (!at) return false;
    *static_cast<std::string*>(at) = value;
    return true;
}

bool SetFieldByName(engine::SceneObject& object, std::string_view component, std::string_view field,
                    float value) {
    const engine::ValueSchema* schema = nullptr;
    void* at = FieldAddress(object, component, field, engine::FieldKind::Float, schema);
    if (!at) return false;
    // Writes through the schema's own setter rather than a cast to float.
    schema->setFloat(at, value);
    return true;
}

}  // namespace game
