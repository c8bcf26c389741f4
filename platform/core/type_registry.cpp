#include "platform/core/type_registry.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/component.hpp"

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces, keep nested class names readable: "game::GameManager" -> "GameManager".
    const auto template_at = name.find('<');
    const auto scope = name.rfind("::", template_at);
    if (scope != std::string::npos) name = name.substr(scope + 2);
    return name;
}

std::string RefTargetName(const std::type_info& type) {
    return ShortTypeName(type);
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(TypeInfo* info) {
    if (std::find(types_.begin(), types_.end(), info) == types_.end()) types_.push_back(info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (auto* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    return {types_.begin(), types_.end()};
}

}  // namespace engine
