// The generic structural view of a value. A record is a balanced tree of pairs of its
// fields in declaration order (of n fields the first n/2, rounded down, on the left); a
// record of one field is that field; a record without fields is std::monostate. An
// enumeration is a balanced tree of two-way choices (Or) among its members, split the same
// way; a named member is a std::monostate leaf, the custom member a leaf holding its payload.
// `to` rebuilds the value from its view.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

#include "Language/LSP/Protocol/Core/Meta.hpp"

namespace corvane::core {

// ---- records ----

template <class T, std::size_t Lo, std::size_t Hi>
auto fieldTree(const T& x) {
    if constexpr (Hi - Lo == 0) return std::monostate{};
    else if constexpr (Hi - Lo == 1) return x.*fieldAt<Lo>(Meta<T>::fields).member;
    else {
        constexpr std::size_t mid = Lo + (Hi - Lo) / 2;
        return std::pair{fieldTree<T, Lo, mid>(x), fieldTree<T, mid, Hi>(x)};
    }
}

template <class T, std::size_t Lo, std::size_t Hi, class Tree>
void fillFields(T& x, Tree&& tree) {
    if constexpr (Hi - Lo == 1) {
        x.*fieldAt<Lo>(Meta<T>::fields).member = std::forward<Tree>(tree);
    } else if constexpr (Hi - Lo > 1) {
        constexpr std::size_t mid = Lo + (Hi - Lo) / 2;
        fillFields<T, Lo, mid>(x, std::forward<Tree>(tree).first);
        fillFields<T, mid, Hi>(x, std::forward<Tree>(tree).second);
    }
}

// ---- enumerations ----

template <class E>
inline constexpr std::size_t choiceCount = Meta<E>::members.size() + (isOpen<E> ? 1 : 0);

template <class E, std::size_t Lo, std::size_t Hi>
auto choiceTreeOf() {
    if constexpr (Hi - Lo == 1) {
        if constexpr (isOpen<E> && Lo == Meta<E>::members.size()) return std::type_identity<Base<E>>{};
        else return std::type_identity<std::monostate>{};
    } else {
        constexpr std::size_t mid = Lo + (Hi - Lo) / 2;
        using L = typename decltype(choiceTreeOf<E, Lo, mid>())::type;
        using R = typename decltype(choiceTreeOf<E, mid, Hi>())::type;
        return std::type_identity<Or<L, R>>{};
    }
}

// The choice tree of members Lo..Hi-1.
template <class E, std::size_t Lo, std::size_t Hi>
using ChoiceTree = typename decltype(choiceTreeOf<E, Lo, Hi>())::type;

template <class E, std::size_t Lo, std::size_t Hi>
ChoiceTree<E, Lo, Hi> choose(const E& e) {
    if constexpr (Hi - Lo == 1) {
        if constexpr (isOpen<E> && Lo == Meta<E>::members.size()) return e.customValue();
        else return std::monostate{};
    } else {
        constexpr std::size_t mid = Lo + (Hi - Lo) / 2;
        if (position(e) < mid) return InL(choose<E, Lo, mid>(e));
        return InR(choose<E, mid, Hi>(e));
    }
}

template <class E, std::size_t Lo, std::size_t Hi>
E unchoose(const ChoiceTree<E, Lo, Hi>& c) {
    if constexpr (Hi - Lo == 1) {
        if constexpr (isOpen<E> && Lo == Meta<E>::members.size()) return E::custom(c);
        else return named<E>(Lo);
    } else {
        constexpr std::size_t mid = Lo + (Hi - Lo) / 2;
        return c.isLeft() ? unchoose<E, Lo, mid>(c.left()) : unchoose<E, mid, Hi>(c.right());
    }
}

// ---- the view of any generated type ----

template <class T>
auto view(const T& x) {
    if constexpr (isRecord<T>) return fieldTree<T, 0, fieldCount<T>>(x);
    else if constexpr (isWrapper<T>) return x.value;
    else if constexpr (choiceCount<T> == 1) return std::monostate{};
    else return choose<T, 0, choiceCount<T>>(x);
}

template <class T>
using Rep = decltype(core::view(std::declval<const T&>()));

template <class T>
T unview(const Rep<T>& rep) {
    if constexpr (isRecord<T>) {
        T x{};
        fillFields<T, 0, fieldCount<T>>(x, rep);
        return x;
    } else if constexpr (isWrapper<T>) {
        return T{rep};
    } else if constexpr (choiceCount<T> == 1) {
        return named<T>(0);
    } else {
        return unchoose<T, 0, choiceCount<T>>(rep);
    }
}

}  // namespace corvane::core
