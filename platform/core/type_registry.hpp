#pragma once
// Component types by name. Each component type has one TypeInfo, made the first time it is asked
// for: its name, how to create and copy one, how to remap the references inside a copy, and which
// per-frame hooks it overrides (a type without Update is never put on the update list).
// ENGINE_REGISTER_COMPONENT(T) in a .cpp makes T creatable by name (content files name types).
// The registry holds type descriptions only, never game state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/reflect.hpp"

namespace engine {

class Component;
class EngineObject;
struct ValueSchema;

// The authored-field schema of a type (platform/content/field_schema.hpp).
template <class V>
const ValueSchema& SchemaOf();
template <class T>
void* ComponentRecord(Component& c);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Calls the method; the argument holds the alternative that `arg` names.
    void (*invoke)(Component&, const EventArgument&) = nullptr;
};

// Maps objects of a cloned tree to their copies.
class RefRemap {
  public:
    virtual ~RefRemap() = default;
    virtual EngineObject* Map(EngineObject* source) const = 0;
};

struct TypeInfo {
    std::string name;
    const std::type_info* cppType = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    void (*remapRefs)(Component&, const RefRemap&) = nullptr;
    bool (*isInstance)(const Component&) = nullptr;  // this type or one derived from it
    std::vector<MethodInfo> methods;  // described public methods with a supported signature
    const MethodInfo* FindMethod(std::string_view method) const {
        for (auto& m : methods)
            if (m.name == method) return &m;
        return nullptr;
    }
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    // Authored fields, for the content layer: the schema of this type's described record, and
    // the address of that record inside a component of this type.
    const ValueSchema& (*schema)() = nullptr;
    void* (*record)(Component&) = nullptr;
    // Room for other layers (content fields, editors) to attach their own per-type tables.
    std::unordered_map<std::string, std::shared_ptr<void>> extensions;
};

std::string ShortTypeName(const std::type_info& type);

class TypeRegistry {
  public:
    static TypeRegistry& Instance();
    // Adds a type. A second type under a name that is taken (two classes with one short name in
    // different namespaces) is refused: content could not say which one it means. The refusal
    // is kept in Errors() and the message returned; an empty message means the type was added
    // (or was there already).
    std::string Add(TypeInfo* info);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;
    // Every refused registration, one message each, naming both C++ types.
    const std::vector<std::string>& Errors() const { return errors_; }

  private:
    std::vector<TypeInfo*> types_;
    std::vector<std::string> errors_;
};

template <class T>
TypeInfo& TypeOf();

// Registration happens before main, where there is no log yet: a refusal is written to standard
// error as well as kept in TypeRegistry::Errors().
void ReportRefusedRegistration(const std::string& message);

template <class T>
bool RegisterComponent() {
    const std::string error = TypeRegistry::Instance().Add(&TypeOf<T>());
    if (!error.empty()) ReportRefusedRegistration(error);
    return error.empty();
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_COMPONENT(T)                                           \
    [[maybe_unused]] static const bool ENGINE_CONCAT(kRegistered_, __LINE__) = \
        ::engine::RegisterComponent<T>()
