// The flag-enumeration marker. C++ has no attributes that code can read back, so the marker is
// a type trait: specialise EnumFlagsAttribute as true for an enumeration whose values are bits
// (at most once per type; a second specialisation does not compile). Marked enumerations get
// the bitwise operators below and HasFlag. The marker is per type, not per field: C++ fields
// carry no metadata.
//
//     enum class Lanes { None = 0, Left = 1, Middle = 2, Right = 4 };
//     template <> struct EnumFlagsAttribute<Lanes> : std::true_type {};
//     Lanes both = Lanes::Left | Lanes::Right;   // HasFlag(both, Lanes::Left) is true
//
// The operators live in the global namespace, beside the marker. Code inside a namespace that
// declares an operator of the same symbol of its own brings these in with `using ::operator|;`.
#pragma once

#include <type_traits>

template <class E>
struct EnumFlagsAttribute : std::false_type {};

template <class E>
concept EnumFlags = std::is_enum_v<E> && EnumFlagsAttribute<E>::value;

// --- bitwise operators on marked enumerations ---------------------------------------------
template <EnumFlags E>
constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
template <EnumFlags E>
constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}
template <EnumFlags E>
constexpr E operator^(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) ^ static_cast<U>(b));
}
template <EnumFlags E>
constexpr E operator~(E a) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(~static_cast<U>(a));
}
template <EnumFlags E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <EnumFlags E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}
template <EnumFlags E>
constexpr E& operator^=(E& a, E b) {
    return a = a ^ b;
}

// Every bit of `flags` is set in `value` (true for an empty `flags`).
template <EnumFlags E>
constexpr bool HasFlag(E value, E flags) {
    return (value & flags) == flags;
}
