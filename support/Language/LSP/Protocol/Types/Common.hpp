// The common vocabulary every protocol type is built from: text and numbers, the two-way
// union `A |? B` (Or<A, B>), Null, URIs, literal texts and the empty anonymous record.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Core/Either.hpp"
#include "Language/LSP/Protocol/Core/FixedText.hpp"
#include "Language/LSP/Protocol/Core/Unavailable.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane {

using Text = std::string;     // UTF-8 bytes
using Int32 = std::int32_t;
using UInt = std::uint64_t;   // the protocol's unsigned integer, one 64-bit word
using Bool = bool;
using Float = float;
using json::Value;            // an untyped JSON value, kept unchanged
using JsonObject = json::Object;

// The JSON null, as the right alternative of a nullable union.
struct Null {
    friend bool operator==(Null, Null) { return true; }
    friend std::strong_ordering operator<=>(Null, Null) { return std::strong_ordering::equal; }
};

// A document or folder address, held as its text unchanged (no syntax check, no
// normalisation); compared, ordered and hashed as that text.
struct Uri {
    Text text;
    Uri() = default;
    explicit Uri(Text t) : text(std::move(t)) {}
    const Text& getUri() const { return text; }
    friend bool operator==(const Uri&, const Uri&) = default;
    // Byte order, as std::string's compare (spelled out: not every standard library has <=> for strings).
    friend std::strong_ordering operator<=>(const Uri& a, const Uri& b) { return a.text.compare(b.text) <=> 0; }
};

// The tags that say which side of a union a value goes to: Or<A, B> u = InL(a);
template <class T>
struct InL_ {
    T value;
};
template <class T>
struct InR_ {
    T value;
};
template <class T>
InL_<std::decay_t<T>> InL(T&& v) { return {std::forward<T>(v)}; }
template <class T>
InR_<std::decay_t<T>> InR(T&& v) { return {std::forward<T>(v)}; }

template <class A, class B>
class Or;

template <class T>
struct IsOr : std::false_type {};
template <class A, class B>
struct IsOr<Or<A, B>> : std::true_type {};

namespace core {
template <class T>
struct Codec;

// How many of a union's alternatives, nested unions flattened, are T (a nested union counts
// as an alternative of its own too).
template <class U, class T>
inline constexpr std::size_t alternativeCount = 0;
template <class A, class B, class T>
inline constexpr std::size_t alternativeCount<Or<A, B>, T> =
    std::size_t{std::is_same_v<A, T>} + std::size_t{std::is_same_v<B, T>} + alternativeCount<A, T> +
    alternativeCount<B, T>;
}  // namespace core

// `A |? B`: exactly one of two alternatives; unions of more types nest to the right,
// Or<A, Or<B, C>>, built with InR(InL(b)) or, where the alternative's type occurs once, from
// the alternative itself: Or<A, Or<B, C>> u = b;
//
// Reading one: isLeft()/left()/getLeft() and their right counterparts walk one level;
// is<T>(), get_if<T>() and visit(f) see every alternative of the nested unions at once.
template <class A, class B>
class Or {
    template <class T>
    static constexpr std::size_t count = core::alternativeCount<Or, T>;

public:
    using Left = A;
    using Right = B;

    Or() = default;  // the left alternative, default-built; decoders fill it in place

    template <class X>
    Or(InL_<X> l) : v_(std::in_place_index<0>, std::move(l.value)) {}
    template <class X>
    Or(InR_<X> r) : v_(std::in_place_index<1>, std::move(r.value)) {}

    // From any alternative whose type occurs once among the flattened alternatives.
    template <class X>
        requires(count<std::remove_cvref_t<X>> == 1)
    Or(X&& x) : v_(place<std::remove_cvref_t<X>>(), std::forward<X>(x)) {}
    // From a type that occurs more than once the side is not known: unavailable, so that the
    // error says what to write instead where the union is built directly, Or<A, A> u{a}.
    // Explicit, so that it is no implicit conversion: an overloaded function that takes such a
    // union or another type that the argument converts to still takes the other one. In a copy,
    // Or<A, A> u = a, clang's error notes that this explicit constructor is no candidate, and
    // quotes its line: the hint is on that line too.
#if defined(__clang__)
    // With a body for a class that inherits it (see Core/Unavailable.hpp); the hint is written
    // out on the declarator's line, which clang quotes.
    template <class X, class refusal = void>
    __attribute__((unavailable("this type occurs more than once among the alternatives: say the side, InL(x) or InR(x)"))) explicit Or(X&&)
        requires(count<std::remove_cvref_t<X>> > 1)
    { static_assert(core::refused<refusal>, "this type occurs more than once among the alternatives: say the side, InL(x) or InR(x)"); }
#else
    CORVANE_UNAVAILABLE(("this type occurs more than once among the alternatives: say the side, InL(x) or InR(x)", class X), explicit Or(X&&)
                        requires(count<std::remove_cvref_t<X>> > 1));
#endif

    bool isLeft() const { return v_.index() == 0; }
    bool isRight() const { return v_.index() == 1; }
    // The alternative on that side; a std::bad_variant_access is thrown when the other one is held.
    const A& left() const { return v_.template get<0>(); }
    const B& right() const { return v_.template get<1>(); }
    A& left() { return v_.template get<0>(); }
    B& right() { return v_.template get<1>(); }
    // Pointers to the held alternative, or null when the other one is held.
    const A* getLeft() const { return v_.template get_if<0>(); }
    const B* getRight() const { return v_.template get_if<1>(); }
    A* getLeft() { return v_.template get_if<0>(); }
    B* getRight() { return v_.template get_if<1>(); }

    // A pointer to the alternative of type T, at whatever depth, or null when another is held.
    template <class T>
        requires(count<T> == 1)
    const T* get_if() const {
        return const_cast<Or*>(this)->template get_if<T>();
    }
    template <class T>
        requires(count<T> == 1)
    T* get_if() {
        if constexpr (std::is_same_v<T, A>) return getLeft();
        else if constexpr (std::is_same_v<T, B>) return getRight();
        else if constexpr (core::alternativeCount<A, T> == 1) return getLeft() ? getLeft()->template get_if<T>() : nullptr;
        else return getRight() ? getRight()->template get_if<T>() : nullptr;
    }
    template <class T>
        requires(count<T> == 1)
    bool is() const {
        return get_if<T>() != nullptr;
    }

    // Calls f with the alternative held, nested unions looked through: f must accept every
    // non-union alternative and give the same type for each.
    template <class F>
    decltype(auto) visit(F&& f) const {
        return isLeft() ? visitOne(std::forward<F>(f), left()) : visitOne(std::forward<F>(f), right());
    }
    template <class F>
    decltype(auto) visit(F&& f) {
        return isLeft() ? visitOne(std::forward<F>(f), left()) : visitOne(std::forward<F>(f), right());
    }

private:
    // The decoder builds the alternative it reads in the union's own storage.
    friend struct core::Codec<Or>;

    template <class F, class X>
    static decltype(auto) visitOne(F&& f, X& x) {
        if constexpr (IsOr<std::remove_const_t<X>>::value) return x.visit(std::forward<F>(f));
        else return std::forward<F>(f)(x);
    }
    // Where a value of type T goes: the side that is, or holds, T.
    template <class T>
    static constexpr auto place() {
        if constexpr (std::is_same_v<T, A> || core::alternativeCount<A, T> == 1) return std::in_place_index<0>;
        else return std::in_place_index<1>;
    }

    core::Either<A, B> v_;
};

// A field fixed to one text (a `kind` member such as "create"): it stores nothing, is always
// written with its text, and decodes only from that text.
template <FixedText S>
struct Lit {
    static constexpr std::string_view text = S.view();
    friend bool operator==(Lit, Lit) { return true; }
    friend std::strong_ordering operator<=>(Lit, Lit) { return std::strong_ordering::equal; }
};

// The empty anonymous record, written as {} and equal to every other.
struct Empty {
    friend bool operator==(Empty, Empty) { return true; }
    friend std::strong_ordering operator<=>(Empty, Empty) { return std::strong_ordering::equal; }
};

}  // namespace corvane
