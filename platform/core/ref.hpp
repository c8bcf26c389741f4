#pragma once
// Ref<T>: a weak handle to a scene object or component of a World (slot plus generation).
// A Ref never owns what it names. It tests false once its target is destroyed or when it was
// never set. Dereferencing an empty Ref throws MissingReference, which the engine catches at the
// boundary of the hook, routine or callback that used it, logs, and goes on with the next one.
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/object_table.hpp"

namespace engine {

class MissingReference : public std::runtime_error {
  public:
    MissingReference(std::string field, std::string targetType)
        : std::runtime_error(Describe(field, targetType)),
          field_(std::move(field)),
          targetType_(std::move(targetType)) {}
    const std::string& Field() const { return field_; }
    const std::string& TargetType() const { return targetType_; }

  private:
    static std::string Describe(const std::string& field, const std::string& type) {
        return "missing reference" + (field.empty() ? std::string() : " '" + field + "'") + " to " +
               type;
    }
    std::string field_;
    std::string targetType_;
};

// Names a type for messages; specialised through TypeName<T>() in the type registry.
std::string RefTargetName(const std::type_info& type);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
        field_ = other.FieldName();
    }
    Ref(const Ref&) = default;
    // Assigning changes the target; the field label (set when content binds it) stays.
    Ref& operator=(const Ref& other) {
        table_ = other.table_;
        id_ = other.id_;
        if (!field_) field_ = other.field_;
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    T* Get() const {
        if (!table_) return nullptr;
        return static_cast<T*>(table_->Resolve(id_));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* p = Get();
        if (!p) throw MissingReference(field_ ? field_ : "", RefTargetName(typeid(T)));
        return *p;
    }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    void Reset(T* target) {
        if (target && target->HasWorld()) {
            table_ = TableOf(*target);
            id_ = target->Id();
        } else {
            table_ = nullptr;
            id_ = {};
        }
    }
    // Content binding labels a Ref with its field name, so a missing one says which field it is.
    void SetFieldName(const char* field) { field_ = field; }
    const char* FieldName() const { return field_; }

  private:
    static const ObjectTable* TableOf(const EngineObject& o);
    const ObjectTable* table_ = nullptr;
    ObjectTable::Id id_;
    const char* field_ = nullptr;
};

const ObjectTable* ObjectTableOf(const EngineObject& o);

template <class T>
const ObjectTable* Ref<T>::TableOf(const EngineObject& o) {
    return ObjectTableOf(o);
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

}  // namespace engine
