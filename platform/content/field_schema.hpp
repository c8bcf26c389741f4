#pragma once
// Field schemas: a run-time description of the authored fields of a described record, made once
// per C++ type from its Boost.Describe listing. The content layer reads and writes scene files
// through it without templates of its own, and validates a file without making its objects.
//
// SchemaOf<V>() returns the one schema of a value type V; it lives for the whole program.
// Schemas hold type-erased accessors: every `void*` below points at a value of the described
// type (a field, an array element or a whole record). Nothing here owns game state.
//
// Which C++ types a field may have, and the kind the schema gives them:
//   bool                                  Bool
//   integers (char, short, int, long ...)  Int (with the type's range)
//   float, double                         Float
//   std::string                           String
//   glm::vec2, vec3, vec4                 Vector (written [x, y, z, w]; vec4 also serves colours)
//   glm::quat                             Quat (written as Euler angles in degrees)
//   enums with BOOST_DESCRIBE_ENUM        Enum (written by name)
//   described structs and classes         Record (nested, any depth)
//   std::vector of any of these           Array
//   Ref<SceneObject>                      ObjectRef (an absolute object path)
//   Ref<T>, T a component type            ComponentRef (the path of an object carrying a T)
//   Asset<T>                              Asset (the asset's name)
//   engine::Event                         Event (a list of authored calls)
// Any other type is Unsupported: it compiles, the writer skips it and a file that sets it gets
// an error. A class lists only described bases in BOOST_DESCRIBE_CLASS (never Component itself),
// since the fields of the bases are read through mod_inherited.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/reflect.hpp"

namespace engine {

class SceneObject;

enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vector,
    Quat,
    Enum,
    Record,
    Array,
    ObjectRef,
    ComponentRef,
    Asset,
    Event,
    Unsupported,
};

struct ValueSchema;
using SchemaFn = const ValueSchema& (*)();

// One authored field of a record.
struct FieldSchema {
    const char* name;                // as written in files; static storage (Describe's name)
    void* (*address)(void* record);  // the field inside a record of the owning type
    SchemaFn type;                   // resolved lazily, so records may nest themselves
};

struct EnumValue {
    const char* name;
    int64_t value;
};

struct ValueSchema {
    FieldKind kind = FieldKind::Unsupported;
    // Events that pass a value (a slider's, a toggle's): calls with no authored argument may
    // name a method that takes this kind, and get the value when the event fires.
    ArgKind eventValueArg = ArgKind::None;
    std::string typeName;  // for messages: "int", "float", "Ease", "TaskRecord", "Ref<Button>"

    // Int and Enum: the value as a 64-bit integer, and the range the type holds.
    int64_t minInt = 0;
    int64_t maxInt = 0;
    int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, int64_t) = nullptr;
    // Float.
    bool isDouble = false;
    double (*getFloat)(const void*) = nullptr;
    void (*setFloat)(void*, double) = nullptr;
    // Vector: `size` floats.
    int size = 0;
    float (*getComponent)(const void*, int) = nullptr;
    void (*setComponent)(void*, int, float) = nullptr;
    // Enum.
    std::vector<EnumValue> enumerators;
    // Record: fields in declaration order (bases first); a default value for comparisons.
    std::vector<FieldSchema> fields;
    std::shared_ptr<void> (*makeDefault)() = nullptr;
    // Array (std::vector). std::vector<bool> has no element addresses: it uses getBool/setBool.
    SchemaFn element = nullptr;
    size_t (*count)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    bool (*getBool)(const void*, size_t) = nullptr;
    void (*setBool)(void*, size_t, bool) = nullptr;
    // ObjectRef and ComponentRef. setRef takes the object (ObjectRef) or the component
    // (ComponentRef) and checks its type; target is the component type a ComponentRef names.
    EngineObject* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, EngineObject*) = nullptr;
    void (*labelRef)(void*, const char*) = nullptr;
    const TypeInfo& (*target)() = nullptr;
    // Asset: the asset's data type; setAsset looks the name up (an unknown name leaves it unset).
    std::type_index assetType = typeid(void);
    const std::string& (*assetName)(const void*) = nullptr;
    void (*setAsset)(void*, const Assets&, const std::string&) = nullptr;

    const FieldSchema* FindField(std::string_view name) const {
        for (auto& f : fields)
            if (name == f.name) return &f;
        return nullptr;
    }
};

template <class V>
const ValueSchema& SchemaOf();

namespace detail {

template <class V>
struct IsGlmVector : std::false_type {};
template <glm::length_t N>
struct IsGlmVector<glm::vec<N, float, glm::defaultp>> : std::true_type {
    static constexpr int kSize = N;
};

template <class V>
constexpr bool kIsDescribedEnum =
    std::is_enum_v<V>&& boost::describe::has_describe_enumerators<V>::value;

template <class T>
std::vector<FieldSchema> DescribeFields() {
    std::vector<FieldSchema> out;
    using Members = boost::describe::describe_members<T, boost::describe::mod_any_access |
                                                             boost::describe::mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto d) {
        using D = decltype(d);
        using Raw = std::remove_reference_t<decltype(std::declval<T&>().*D::pointer)>;
        using V = std::remove_cv_t<Raw>;
        FieldSchema f;
        f.name = D::name;
        f.address = [](void* r) -> void* {
            return const_cast<V*>(&(static_cast<T*>(r)->*D::pointer));
        };
        if constexpr (std::is_const_v<Raw>)
            f.type = []() -> const ValueSchema& {
                static const ValueSchema unsupported = [] {
                    ValueSchema u;
                    u.typeName = "const field";
                    return u;
                }();
                return unsupported;
            };
        else
            f.type = &SchemaOf<V>;
        out.push_back(f);
    });
    return out;
}

template <class V>
ValueSchema BuildSchema() {
    ValueSchema s;
    if constexpr (std::is_same_v<V, bool>) {
        s.kind = FieldKind::Bool;
        s.typeName = "bool";
    } else if constexpr (std::is_integral_v<V>) {
        s.kind = FieldKind::Int;
        s.typeName = "integer";
        s.minInt = static_cast<int64_t>(std::numeric_limits<V>::min());
        s.maxInt = std::numeric_limits<V>::max() > static_cast<uint64_t>(INT64_MAX)
                       ? INT64_MAX
                       : static_cast<int64_t>(std::numeric_limits<V>::max());
        s.getInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const V*>(v)); };
        s.setInt = [](void* v, int64_t x) { *static_cast<V*>(v) = static_cast<V>(x); };
    } else if constexpr (std::is_floating_point_v<V>) {
        s.kind = FieldKind::Float;
        s.typeName = std::is_same_v<V, float> ? "float" : "double";
        s.isDouble = !std::is_same_v<V, float>;
        s.getFloat = [](const void* v) { return static_cast<double>(*static_cast<const V*>(v)); };
        s.setFloat = [](void* v, double x) { *static_cast<V*>(v) = static_cast<V>(x); };
    } else if constexpr (std::is_same_v<V, std::string>) {
        s.kind = FieldKind::String;
        s.typeName = "string";
    } else if constexpr (IsGlmVector<V>::value) {
        s.kind = FieldKind::Vector;
        s.size = IsGlmVector<V>::kSize;
        s.typeName = "vec" + std::to_string(s.size);
        s.getComponent = [](const void* v, int i) { return (*static_cast<const V*>(v))[i]; };
        s.setComponent = [](void* v, int i, float x) { (*static_cast<V*>(v))[i] = x; };
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        s.kind = FieldKind::Quat;
        s.typeName = "rotation";
    } else if constexpr (kIsDescribedEnum<V>) {
        using U = std::underlying_type_t<V>;
        s.kind = FieldKind::Enum;
        s.typeName = ShortTypeName(typeid(V));
        s.minInt = static_cast<int64_t>(std::numeric_limits<U>::min());
        s.maxInt = static_cast<int64_t>(std::numeric_limits<U>::max());
        s.getInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const V*>(v)); };
        s.setInt = [](void* v, int64_t x) { *static_cast<V*>(v) = static_cast<V>(x); };
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<V>>([&](auto e) {
            s.enumerators.push_back({e.name, static_cast<int64_t>(e.value)});
        });
    } else if constexpr (std::is_same_v<V, Ref<SceneObject>>) {
        // Written in terms of V so that SceneObject need only be complete where this is made.
        using T = typename IsRef<V>::Target;
        s.kind = FieldKind::ObjectRef;
        s.typeName = "Ref<SceneObject>";
        s.getRef = [](const void* r) -> EngineObject* { return static_cast<const V*>(r)->Get(); };
        s.setRef = [](void* r, EngineObject* o) { static_cast<V*>(r)->Reset(dynamic_cast<T*>(o)); };
        s.labelRef = [](void* r, const char* f) { static_cast<V*>(r)->SetFieldName(f); };
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        if constexpr (std::is_base_of_v<Component, T>) {
            s.kind = FieldKind::ComponentRef;
            s.typeName = "Ref<" + ShortTypeName(typeid(T)) + ">";
            s.getRef = [](const void* r) -> EngineObject* {
                return static_cast<const V*>(r)->Get();
            };
            s.setRef = [](void* r, EngineObject* o) {
                static_cast<V*>(r)->Reset(dynamic_cast<T*>(o));
            };
            s.labelRef = [](void* r, const char* f) { static_cast<V*>(r)->SetFieldName(f); };
            s.target = []() -> const TypeInfo& { return TypeOf<T>(); };
        } else {
            s.typeName = "reference to a type that is not a component";
        }
    } else if constexpr (IsAsset<V>::value) {
        using T = typename IsAsset<V>::Data;
        s.kind = FieldKind::Asset;
        s.typeName = "Asset<" + ShortTypeName(typeid(T)) + ">";
        s.assetType = typeid(T);
        s.assetName = [](const void* a) -> const std::string& {
            return static_cast<const V*>(a)->Name();
        };
        s.setAsset = [](void* a, const Assets& assets, const std::string& name) {
            *static_cast<V*>(a) = assets.Find<T>(name);
        };
    } else if constexpr (std::is_base_of_v<Event, V>) {
        s.kind = FieldKind::Event;
        s.typeName = "Event";
        if constexpr (requires { V::kValueArg; }) s.eventValueArg = V::kValueArg;
    } else if constexpr (std::is_same_v<V, std::vector<bool>>) {
        s.kind = FieldKind::Array;
        s.typeName = "array";
        s.element = &SchemaOf<bool>;
        s.count = [](const void* v) { return static_cast<const V*>(v)->size(); };
        s.resize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
        s.getBool = [](const void* v, size_t i) -> bool { return (*static_cast<const V*>(v))[i]; };
        s.setBool = [](void* v, size_t i, bool b) { (*static_cast<V*>(v))[i] = b; };
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        if constexpr (std::is_default_constructible_v<E> && std::is_move_constructible_v<E>) {
            s.kind = FieldKind::Array;
            s.typeName = "array";
            s.element = &SchemaOf<E>;
            s.count = [](const void* v) { return static_cast<const V*>(v)->size(); };
            s.resize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
            s.at = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        } else {
            s.typeName = "array of a type without a default value";
        }
    } else if constexpr (std::is_class_v<V> && kIsDescribed<V>) {
        s.kind = FieldKind::Record;
        s.typeName = ShortTypeName(typeid(V));
        s.fields = DescribeFields<V>();
        if constexpr (std::is_default_constructible_v<V> && !std::is_abstract_v<V>)
            s.makeDefault = [] { return std::shared_ptr<void>(std::make_shared<V>()); };
    } else if constexpr (std::is_class_v<V> && std::is_base_of_v<Component, V>) {
        // A component without described fields: a record with none.
        s.kind = FieldKind::Record;
        s.typeName = ShortTypeName(typeid(V));
        if constexpr (std::is_default_constructible_v<V> && !std::is_abstract_v<V>)
            s.makeDefault = [] { return std::shared_ptr<void>(std::make_shared<V>()); };
    } else {
        s.typeName = "unsupported type";
    }
    return s;
}

}  // namespace detail

template <class V>
const ValueSchema& SchemaOf() {
    static const ValueSchema schema = detail::BuildSchema<V>();
    return schema;
}

// The record of a component type and the address of that record inside a component.
template <class T>
void* ComponentRecord(Component& c) {
    return static_cast<T*>(&c);
}

}  // namespace engine
