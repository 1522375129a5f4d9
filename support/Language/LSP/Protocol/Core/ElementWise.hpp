// Equality, order and hash of the containers (optionals, Indirect, lists, maps, unions and
// fixed pairs), written once over the operations of their elements as a family Of<T> gives
// them: Codec<T> (each generated type through its own out-of-line operations, as a program's
// files use them) or, within the library's sources, the generic core's Inline<T> (see
// Core/Inline.hpp).
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Hashing.hpp"
#include "Language/LSP/Protocol/Types/Common.hpp"
#include "Language/LSP/Protocol/Types/Indirect.hpp"

namespace corvane::core {

// Each container's operations are a small step on to its elements (a test or a loop): forced
// inline, so that a record's walk is one piece of code through the containers it holds
// whatever the compiler's budget for the compile unit it stands in (left to it, a list's loop
// was inlined in one batch and a call per list in another, at half the speed). The elements'
// own operations are left to the compiler.
#define CORVANE_STEP [[gnu::always_inline]] static

template <template <class> class Of, class C>
struct ElementWise;

// An absent value comes first and hashes as a plain 0; a present one is its value, marked.
template <template <class> class Of, class T>
struct ElementWise<Of, std::optional<T>> {
    CORVANE_STEP bool equal(const std::optional<T>& a, const std::optional<T>& b) {
        return a.has_value() == b.has_value() && (!a || Of<T>::equal(*a, *b));
    }
    CORVANE_STEP std::strong_ordering order(const std::optional<T>& a, const std::optional<T>& b) {
        if (!a || !b) return a.has_value() <=> b.has_value();
        return Of<T>::order(*a, *b);
    }
    CORVANE_STEP std::uint64_t hash(std::uint64_t s, const std::optional<T>& x) {
        return x ? Of<T>::hash(hashing::mix(s, hashing::presentMark), *x) : hashing::mix(s, 0);
    }
};

// A value held through Indirect is that value.
template <template <class> class Of, class T>
struct ElementWise<Of, Indirect<T>> {
    CORVANE_STEP bool equal(const Indirect<T>& a, const Indirect<T>& b) { return Of<T>::equal(*a, *b); }
    CORVANE_STEP std::strong_ordering order(const Indirect<T>& a, const Indirect<T>& b) { return Of<T>::order(*a, *b); }
    CORVANE_STEP std::uint64_t hash(std::uint64_t s, const Indirect<T>& x) { return Of<T>::hash(s, *x); }
};

// How many integers of a and b, of the first `common`, stand in whole blocks of 64 that are
// equal: found with memcmp, whose speed hangs on no loop's place in memory. Out of line, as
// only long lists come here.
inline constexpr std::size_t equalBlock = 64;
template <class T>
[[gnu::noinline]] std::size_t equalBlocks(const T* a, const T* b, std::size_t common) {
    std::size_t i = 0;
    while (i + equalBlock <= common && std::memcmp(a + i, b + i, equalBlock * sizeof(T)) == 0) i += equalBlock;
    return i;
}

// Where two lists of integers first differ among their first `common` (common where they do
// not): two integers are equal exactly when their bytes are.
template <class T>
[[gnu::always_inline]] inline std::size_t firstDifference(const T* a, const T* b, std::size_t common) {
    std::size_t i = common >= equalBlock ? equalBlocks(a, b, common) : 0;
    while (i < common && a[i] == b[i]) ++i;
    return i;
}

// Lists compare element by element, a shorter list before a longer one it begins. Two lists
// of integers are equal when their bytes are, which memcmp finds fastest at any length; their
// order is first looked for where they differ (the semantic tokens' million numbers), in a
// loop that does nothing else, and a long list a block at a time.
template <template <class> class Of, class T>
struct ElementWise<Of, std::vector<T>> {
    static constexpr bool bytewise = std::is_integral_v<T> && !std::is_same_v<T, bool>;  // a list of bool has no data()
    CORVANE_STEP bool equal(const std::vector<T>& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return false;
        if constexpr (bytewise) {
            return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
        } else {
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!Of<T>::equal(a[i], b[i])) return false;
            return true;
        }
    }
    CORVANE_STEP std::strong_ordering order(const std::vector<T>& a, const std::vector<T>& b) {
        const std::size_t common = std::min(a.size(), b.size());
        if constexpr (bytewise) {
            if (const std::size_t i = firstDifference(a.data(), b.data(), common); i < common) return Of<T>::order(a[i], b[i]);
        } else {
            for (std::size_t i = 0; i < common; ++i)
                if (auto c = Of<T>::order(a[i], b[i]); c != 0) return c;
        }
        return a.size() <=> b.size();
    }
    CORVANE_STEP std::uint64_t hash(std::uint64_t s, const std::vector<T>& xs) {
        for (const T& x : xs) s = Of<T>::hash(s, x);
        return hashing::finishList(s, xs.size());
    }
};

// Maps compare as lists of (key, value) entries in key order.
template <template <class> class Of, class K, class V>
struct ElementWise<Of, std::map<K, V>> {
    using M = std::map<K, V>;
    CORVANE_STEP bool equal(const M& a, const M& b) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (!Of<K>::equal(i->first, j->first) || !Of<V>::equal(i->second, j->second)) return false;
        return true;
    }
    CORVANE_STEP std::strong_ordering order(const M& a, const M& b) {
        auto i = a.begin(), j = b.begin();
        for (; i != a.end() && j != b.end(); ++i, ++j) {
            if (auto c = Of<K>::order(i->first, j->first); c != 0) return c;
            if (auto c = Of<V>::order(i->second, j->second); c != 0) return c;
        }
        return a.size() <=> b.size();
    }
    CORVANE_STEP std::uint64_t hash(std::uint64_t s, const M& m) {
        for (const auto& [k, v] : m) s = Of<V>::hash(Of<K>::hash(s, k), v);
        return hashing::finishList(s, m.size());
    }
};

// A union: the left alternative before the right one, each hashed after its side.
template <template <class> class Of, class A, class B>
struct ElementWise<Of, Or<A, B>> {
    using U = Or<A, B>;
    CORVANE_STEP bool equal(const U& a, const U& b) {
        if (a.isLeft() != b.isLeft()) return false;
        return a.isLeft() ? Of<A>::equal(a.left(), b.left()) : Of<B>::equal(a.right(), b.right());
    }
    CORVANE_STEP std::strong_ordering order(const U& a, const U& b) {
        if (a.isLeft() != b.isLeft()) return a.isLeft() ? std::strong_ordering::less : std::strong_ordering::greater;
        return a.isLeft() ? Of<A>::order(a.left(), b.left()) : Of<B>::order(a.right(), b.right());
    }
    CORVANE_STEP std::uint64_t hash(std::uint64_t s, const U& x) {
        return x.isLeft() ? Of<A>::hash(hashing::mix(s, 0), x.left()) : Of<B>::hash(hashing::mix(s, 1), x.right());
    }
};

// A fixed pair: the first element decides, then the second; hashed as the two one after the
// other, with no tag, length or count.
template <template <class> class Of, class A, class B>
struct ElementWise<Of, std::pair<A, B>> {
    using P = std::pair<A, B>;
    CORVANE_STEP bool equal(const P& a, const P& b) { return Of<A>::equal(a.first, b.first) && Of<B>::equal(a.second, b.second); }
    CORVANE_STEP std::strong_ordering order(const P& a, const P& b) {
        if (auto c = Of<A>::order(a.first, b.first); c != 0) return c;
        return Of<B>::order(a.second, b.second);
    }
    CORVANE_STEP std::uint64_t hash(std::uint64_t s, const P& x) { return Of<B>::hash(Of<A>::hash(s, x.first), x.second); }
};

}  // namespace corvane::core

#undef CORVANE_STEP
