#pragma once
// Enum names for scene files and traces: GLOOPA_ENUM(MyEnum, "A", "B") next to
// the enum (in its namespace, in a header) lets files write "B" and traces
// print it.
#include <cstddef>
#include <span>
#include <type_traits>

namespace platform {

template <class E>
struct EnumNamesTag {};

template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames(EnumNamesTag<T>{}))>> : std::true_type {};

}  // namespace platform

/// Declares enum names (in the enum's namespace, in a header).
#define GLOOPA_ENUM(E, ...)                                                      \
    inline std::span<const char* const> EnumNames(::platform::EnumNamesTag<E>) { \
        static const char* const names[] = {__VA_ARGS__};                        \
        return names;                                                            \
    }                                                                            \
    inline const char* TraceName(E e) {                                          \
        auto n = EnumNames(::platform::EnumNamesTag<E>{});                       \
        const auto i = static_cast<size_t>(e);                                   \
        return i < n.size() ? n[i] : "?";                                        \
    }
