/*
 * Keeps the list of component types that can be found by name, and makes readable names from C++
 * type information. RegisterComponent passes a TypeInfo to Add and hands any refusal message to
 * ReportRefusedRegistration. The registry stores plain pointers, so a TypeInfo must outlive its
 * use here.
 */
#include "platform/core/type_registry.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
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
    // Searching back from the first '<' ignores scopes inside template arguments:
    // "a::Box<b::Item>" becomes "Box<b::Item>".
    const auto scope = name.rfind("::", template_at);
    if (scope != std::string::npos) name = name.substr(scope + 2);
    return name;
}

std::string RefTargetName(const std::type_info& type) {
    return ShortTypeName(type);
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, because registrations run from static initializers whose order across
    // source files is not fixed.
    static TypeRegistry registry;
    return registry;
}

namespace {
std::string CppName(const TypeInfo& t) {
    if (!t.cppType) return t.name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.cppType->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : t.cppType->name();
    std::free(demangled);
    return name;
}
}  // namespace

std::string TypeRegistry::Add(TypeInfo* info) {
    // Adding the same TypeInfo again is harmless; only a different one under a taken name is
    // refused, and the first keeps the name.
    if (std::find(types_.begin(), types_.end(), info) != types_.end()) return {};
    for (const TypeInfo* t : types_)
        if (t->name == info->name) {
            std::string error = "component type " + CppName(*info) + " not registered: its name '" +
                                info->name + "' is already taken by " + CppName(*t);
            errors_.push_back(error);
            return error;
        }
    types_.push_back(info);
    return {};
}

void ReportRefusedRegistration(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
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
