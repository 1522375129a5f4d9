// Inline<T>: equality, order and hash as the generic core runs them on the fields of a
// generated type, within the library's sources. Codec<T> reaches a generated type through its
// own out-of-line operations, defined in the type's source, so a record's comparison would
// call out for each record, enumeration and wrapper it holds, and which of those calls the
// compiler could inline would hang on which types share a compile unit. Inline<T> runs the
// shape's generic code instead, which every library source sees whole: a record's walk is one
// piece of code down to its leaves, whatever the compile units. A small record (a position,
// a range, a text edit) is forced into the code of the value that holds it; the compiler
// inlines the rest as it finds worth it, and that depends on the unit's other code.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Core/Codec.hpp"
#include "Language/LSP/Protocol/Core/ElementWise.hpp"
#include "Language/LSP/Protocol/Core/Enum.hpp"
#include "Language/LSP/Protocol/Core/Meta.hpp"

namespace corvane::core {

// The generic operations of records and wrappers (Record.hpp and Wrapper.hpp include this
// header; an enumeration's come with Enum.hpp).
template <class T>
bool recordEqual(const T& a, const T& b);
template <class T>
std::strong_ordering recordOrder(const T& a, const T& b);
template <class T>
std::uint64_t recordHash(std::uint64_t s, const T& x);
template <class T>
bool wrapperEqual(const T& a, const T& b);
template <class T>
std::strong_ordering wrapperOrder(const T& a, const T& b);
template <class T>
std::uint64_t wrapperHash(std::uint64_t s, const T& x);
template <class T>
[[gnu::always_inline]] inline bool fieldsEqual(const T& a, const T& b);
template <class T>
[[gnu::always_inline]] inline std::strong_ordering fieldsOrder(const T& a, const T& b);
template <class T>
[[gnu::always_inline]] inline std::uint64_t fieldsHash(std::uint64_t s, const T& x);

// Texts, numbers, Value, enumerations and the other vocabulary types: compared in one step.
template <class T>
inline constexpr bool isOneStep = !isRecord<T> && !isWrapper<T>;
template <class T>
inline constexpr bool isOneStep<std::optional<T>> = false;
template <class T>
inline constexpr bool isOneStep<Indirect<T>> = false;
template <class T>
inline constexpr bool isOneStep<std::vector<T>> = false;
template <class K, class V>
inline constexpr bool isOneStep<std::map<K, V>> = false;
template <class A, class B>
inline constexpr bool isOneStep<Or<A, B>> = false;
template <class A, class B>
inline constexpr bool isOneStep<std::pair<A, B>> = false;

// How many leaves a value's walk compares, a list's element counted once. A list or map of
// anything but leaves, or a value held through Indirect, ends the count as too many: a call
// per element costs little beside the element's own walk, and every recursive type passes
// through one of them.
inline constexpr std::size_t tooMany = 1000;
template <class T>
struct WalkSize : std::integral_constant<std::size_t, 1> {};
template <class T>
    requires isWrapper<T>
struct WalkSize<T> : WalkSize<typename Meta<T>::Inner> {};
template <class C, class... F>
constexpr std::size_t fieldsWalkSize(const FieldTableOf<C, F...>*) {
    return (std::size_t{0} + ... + WalkSize<typename F::Type>::value);
}
template <class T>
    requires isRecord<T>
struct WalkSize<T>
    : std::integral_constant<std::size_t, fieldsWalkSize(static_cast<const decltype(Meta<T>::fields)*>(nullptr))> {};
template <class T>
struct WalkSize<std::optional<T>> : WalkSize<T> {};
template <class T>
struct WalkSize<Indirect<T>> : std::integral_constant<std::size_t, tooMany> {};
template <class T>
struct WalkSize<std::vector<T>> : std::integral_constant<std::size_t, isOneStep<T> ? 1 : tooMany> {};
template <class K, class V>
struct WalkSize<std::map<K, V>> : std::integral_constant<std::size_t, isOneStep<K> && isOneStep<V> ? 2 : tooMany> {};
template <class A, class B>
struct WalkSize<Or<A, B>> : std::integral_constant<std::size_t, WalkSize<A>::value + WalkSize<B>::value> {};
template <class A, class B>
struct WalkSize<std::pair<A, B>> : std::integral_constant<std::size_t, WalkSize<A>::value + WalkSize<B>::value> {};

// A record of at most this many leaves is small.
inline constexpr std::size_t smallWalk = 8;
template <class T>
concept SmallRecord = isRecord<T> && WalkSize<T>::value <= smallWalk;

// The vocabulary's leaves (texts, numbers, Value, ...) are already inline in their codecs.
template <class T>
struct Inline : Codec<T> {};

template <class T>
    requires Described<T>
struct Inline<T> {
    static bool equal(const T& a, const T& b) {
        if constexpr (isRecord<T>) return recordEqual(a, b);
        else if constexpr (isWrapper<T>) return wrapperEqual(a, b);
        else return enumEqual(a, b);
    }
    static std::strong_ordering order(const T& a, const T& b) {
        if constexpr (isRecord<T>) return recordOrder(a, b);
        else if constexpr (isWrapper<T>) return wrapperOrder(a, b);
        else return enumOrder(a, b);
    }
    static std::uint64_t hash(std::uint64_t s, const T& x) {
        if constexpr (isRecord<T>) return recordHash(s, x);
        else if constexpr (isWrapper<T>) return wrapperHash(s, x);
        else return enumHash(s, x);
    }
};

template <class T>
    requires Described<T> && SmallRecord<T>
struct Inline<T> {
    [[gnu::always_inline]] static bool equal(const T& a, const T& b) { return fieldsEqual(a, b); }
    [[gnu::always_inline]] static std::strong_ordering order(const T& a, const T& b) { return fieldsOrder(a, b); }
    [[gnu::always_inline]] static std::uint64_t hash(std::uint64_t s, const T& x) { return fieldsHash(s, x); }
};

template <class T>
struct Inline<std::optional<T>> : ElementWise<Inline, std::optional<T>> {};
template <class T>
struct Inline<Indirect<T>> : ElementWise<Inline, Indirect<T>> {};
template <class T>
struct Inline<std::vector<T>> : ElementWise<Inline, std::vector<T>> {};
template <class K, class V>
struct Inline<std::map<K, V>> : ElementWise<Inline, std::map<K, V>> {};
template <class A, class B>
struct Inline<Or<A, B>> : ElementWise<Inline, Or<A, B>> {};
template <class A, class B>
struct Inline<std::pair<A, B>> : ElementWise<Inline, std::pair<A, B>> {};

}  // namespace corvane::core
