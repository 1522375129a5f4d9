// Indirect<T>: one value of type T held on the heap, with the value semantics of T itself.
// It is how a record holds another record of its own type: a selection range's parent is a
// `std::optional<Indirect<SelectionRange>>`, so a value is a chain of ranges that ends at
// the first one without a parent.
//
//     SelectionRange inner{Range{...}, std::nullopt};
//     SelectionRange outer{Range{...}, inner};          // copies inner into the chain
//     const SelectionRange& parent = **outer._parent;   // or outer._parent->get()
//
// Copying copies the whole chain and destroying frees it, one level after another: a chain
// of any length built in code costs no stack in either (the operations of the library walk
// such chains in a loop too). A moved-from Indirect holds nothing; it may only be assigned
// to or destroyed.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include "Language/LSP/Protocol/Core/Meta.hpp"

namespace corvane {

template <class T>
class Indirect;

namespace core {

// Whether F is the type of a field that links a T to another T.
template <class T, class F>
inline constexpr bool isLinkOf = std::is_same_v<F, std::optional<Indirect<T>>>;

// The position of T's link field among its fields, or the number of fields if it has none.
template <class T>
constexpr std::size_t findLink() {
    using Fields = std::remove_const_t<decltype(Meta<T>::fields)>;
    return []<std::size_t... I>(std::index_sequence<I...>) {
        std::size_t at = sizeof...(I);
        ((isLinkOf<T, typename FieldAt<I, Fields>::Type> && at == sizeof...(I) ? (void)(at = I) : (void)0),
         ...);
        return at;
    }(std::make_index_sequence<Fields::size>{});
}

template <class T>
constexpr bool linked() {
    if constexpr (requires { Meta<T>::fields; }) return findLink<T>() < decltype(Meta<T>::fields)::size;
    else return false;
}

// A record whose last field holds an optional value of its own type: a chain.
template <class T>
inline constexpr bool isChain = linked<T>();

template <class T>
inline constexpr std::size_t linkIndex = findLink<T>();

// The link of a level of a chain.
template <class T>
std::optional<Indirect<T>>& linkOf(T& x) { return x.*fieldAt<linkIndex<T>>(Meta<T>::fields).member; }
template <class T>
const std::optional<Indirect<T>>& linkOf(const T& x) { return x.*fieldAt<linkIndex<T>>(Meta<T>::fields).member; }

// The next level of a chain, or null at its end (a moved-from link ends it too).
template <class T>
const T* nextLevel(const T& x) {
    const auto& link = linkOf(x);
    return link ? link->pointer() : nullptr;
}

}  // namespace core

template <class T>
class Indirect {
public:
    Indirect() : p_(new T{}) {}
    Indirect(T value) : p_(new T(std::move(value))) {}
    Indirect(const Indirect& other) : p_(copyChain(other.p_)) {}
    Indirect(Indirect&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Indirect& operator=(const Indirect& other) {
        if (this != &other) *this = Indirect(other);
        return *this;
    }
    // The old value goes only after the new one is taken: `other` may lie inside it.
    Indirect& operator=(Indirect&& other) noexcept {
        T* old = std::exchange(p_, std::exchange(other.p_, nullptr));
        freeChain(old);
        return *this;
    }
    ~Indirect() { freeChain(p_); }

    const T& get() const { return *p_; }
    T& get() { return *p_; }
    const T& operator*() const { return *p_; }
    T& operator*() { return *p_; }
    const T* operator->() const { return p_; }
    T* operator->() { return p_; }
    // Null only after a move.
    const T* pointer() const { return p_; }

private:
    // The levels below are unhooked before each level is freed, so no destructor nests.
    static void freeChain(T* p) {
        while (p) {
            T* below = nullptr;
            if constexpr (core::isChain<T>) {
                if (auto& link = core::linkOf(*p)) below = std::exchange(link->p_, nullptr);
            }
            delete p;
            p = below;
        }
    }

    // Each level is copied without its link, then hooked under the level above.
    static T* copyChain(const T* from) {
        if (!from) return nullptr;
        if constexpr (!core::isChain<T>) {
            return new T(*from);
        } else {
            Indirect top(level(*from));
            T* at = top.p_;
            for (const T* p = core::nextLevel(*from); p; p = core::nextLevel(*p)) {
                core::linkOf(*at).emplace(level(*p));
                at = core::linkOf(*at)->p_;
            }
            return std::exchange(top.p_, nullptr);
        }
    }

    // A copy of one level of a chain, without the levels below it.
    static T level(const T& x) {
        T out{};
        Meta<T>::fields.apply([&](const auto&... field) { (assign(out, x, field), ...); });
        return out;
    }
    template <class Field>
    static void assign(T& out, const T& x, const Field& field) {
        if constexpr (!core::isLinkOf<T, typename Field::Type>) out.*field.member = x.*field.member;
    }

    T* p_;
};

}  // namespace corvane
