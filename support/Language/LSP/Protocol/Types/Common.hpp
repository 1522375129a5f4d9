// The common vocabulary every protocol type is built from: text and numbers, the two-way
// union `A |? B` (Or<A, B>), Null, URIs, literal texts and the empty anonymous record.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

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
    friend std::strong_ordering operator<=>(const Uri& a, const Uri& b) { return a.text <=> b.text; }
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

// `A |? B`: exactly one of two alternatives; unions of more types nest to the right,
// Or<A, Or<B, C>>, built with InR(InL(b)).
template <class A, class B>
class Or {
public:
    using Left = A;
    using Right = B;

    Or() = default;  // the left alternative, default-built; decoders fill it in place

    template <class X>
    Or(InL_<X> l) : v_(std::in_place_index<0>, std::move(l.value)) {}
    template <class X>
    Or(InR_<X> r) : v_(std::in_place_index<1>, std::move(r.value)) {}

    bool isLeft() const { return v_.index() == 0; }
    bool isRight() const { return v_.index() == 1; }
    const A& left() const { return std::get<0>(v_); }
    const B& right() const { return std::get<1>(v_); }
    A& left() { return std::get<0>(v_); }
    B& right() { return std::get<1>(v_); }
    // Pointers to the held alternative, or null when the other one is held.
    const A* getLeft() const { return std::get_if<0>(&v_); }
    const B* getRight() const { return std::get_if<1>(&v_); }

private:
    std::variant<A, B> v_;
};

template <class T>
struct IsOr : std::false_type {};
template <class A, class B>
struct IsOr<Or<A, B>> : std::true_type {};

// A text fixed at compile time, usable as a template argument.
template <std::size_t N>
struct FixedText {
    char chars[N]{};
    constexpr FixedText(const char (&s)[N]) { std::copy_n(s, N, chars); }
    constexpr std::string_view view() const { return {chars, N - 1}; }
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
