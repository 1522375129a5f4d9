// Inline<T>: equality, order and hash as the generic core runs them on the fields of a
// generated type, within the library's sources. Codec<T> reaches a generated type through its
// own out-of-line operations, defined in the type's source, so a record's comparison would
// call out for each record, enumeration and wrapper it holds, and which of those calls the
// compiler could inline would hang on which types share a compile unit. Inline<T> runs the
// shape's generic code instead, which every library source sees whole: a record's walk is one
// piece of code down to its leaves, whatever the compile units, and the compiler inlines what
// it finds worth it.
#pragma once

#include <compare>
#include <cstdint>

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
