#pragma once
// Walking the authored fields of described records (BOOST_DESCRIBE_CLASS / BOOST_DESCRIBE_STRUCT).
// ForEachRef visits every Ref held anywhere inside a value: directly, in arrays and in nested
// described records. Clone uses it to remap references; the content layer walks fields the same
// way.
#include <array>
#include <type_traits>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "platform/core/ref.hpp"

namespace engine {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
constexpr bool kIsDescribed = boost::describe::has_describe_members<T>::value;

// Calls fn(Ref<X>&) for each Ref inside `value`.
template <class T, class Fn>
void ForEachRef(T& value, Fn&& fn) {
    if constexpr (IsRef<T>::value) {
        fn(value);
    } else if constexpr (IsVector<T>::value) {
        if constexpr (!std::is_same_v<T, std::vector<bool>>)  // packed bits hold no Refs
            for (auto& e : value)
                ForEachRef(e, fn);
    } else if constexpr (std::is_array_v<T>) {
        for (auto& e : value)
            ForEachRef(e, fn);
    } else if constexpr (std::is_class_v<T> && kIsDescribed<T>) {
        using Members = boost::describe::describe_members<T, boost::describe::mod_any_access |
                                                                 boost::describe::mod_inherited>;
        boost::mp11::mp_for_each<Members>([&](auto d) { ForEachRef(value.*d.pointer, fn); });
    }
}

}  // namespace engine
