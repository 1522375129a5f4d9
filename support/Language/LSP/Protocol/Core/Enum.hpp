// Every operation of an enumeration, derived from Meta<E>::members (declaration order, with
// wire values). Closed enumerations are C++ enumerations whose values are the declaration
// positions; open ones are core::OpenEnum values that may hold a custom base value.
// Equality, order, hash and the generic view go by declaration position; JSON by wire value.
#pragma once

#include <optional>
#include <utility>

#include "Language/LSP/Protocol/Core/Codec.hpp"

namespace corvane::core {

template <class E>
bool isCustom(const E& e) {
    if constexpr (isOpen<E>) return e.isCustom();
    else return false;
}

// The wire value of a member.
template <class E>
Base<E> toBase(const E& e) {
    if (isCustom(e)) {
        if constexpr (isOpen<E>) return e.customValue();
    }
    return Base<E>(Meta<E>::members[position(e)].wire);
}

// Whether the wire values are integers that run without a gap from the first (1, 2, 3, ...):
// then a value's position is its distance from the first.
template <class E>
inline constexpr bool contiguousWires = [] {
    if constexpr (!std::is_integral_v<Base<E>>) {
        return false;
    } else {
        const auto& members = Meta<E>::members;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (static_cast<std::uint64_t>(members[i].wire) - static_cast<std::uint64_t>(members[0].wire) != i) return false;
        return true;
    }
}();

// Whether s is the wire text of member I, a constant here.
template <class E, std::size_t I>
CORVANE_INLINE bool isWireOf(std::string_view s) {
    constexpr std::string_view wire = Meta<E>::members[I].wire;
    return isText(s, wire);
}

// The position of the member whose wire text is s, or the number of members.
template <class E>
inline std::size_t textPosition(std::string_view s) {
    return firstIndexWhere<Meta<E>::members.size()>(
        [&](auto i) __attribute__((always_inline)) { return isWireOf<E, decltype(i)::value>(s); });
}

// The named member with this wire value, if any. Text matches byte for byte.
template <class E, class B>
std::optional<E> lookup(const B& b) {
    const auto& members = Meta<E>::members;
    if constexpr (contiguousWires<E>) {
        const std::uint64_t at = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(members[0].wire);
        if (at < members.size()) return named<E>(static_cast<std::size_t>(at));
        return std::nullopt;
    } else if constexpr (std::is_same_v<Base<E>, Text>) {
        const std::size_t at = textPosition<E>(b);
        if (at < members.size()) return named<E>(at);
        return std::nullopt;
    } else {
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].wire == b) return named<E>(i);
        return std::nullopt;
    }
}

// A named member, or (open enumerations only) the custom member holding the value.
template <class E>
std::optional<E> fromBase(const Base<E>& b) {
    if (auto e = lookup<E, Base<E>>(b)) return e;
    if constexpr (isOpen<E>) return E::custom(b);
    else return std::nullopt;
}

template <class E>
Value enumToJSON(const E& e) { return Codec<Base<E>>::encode(toBase(e)); }

template <class E>
void enumWrite(Writer& out, const E& e) {
    if (isCustom(e)) {
        if constexpr (isOpen<E>) Codec<Base<E>>::write(out, e.customValue());
        return;
    }
    const auto& wire = Meta<E>::members[position(e)].wire;
    if constexpr (std::is_same_v<Base<E>, Text>) json::writeString(out, wire);
    else Codec<Base<E>>::write(out, wire);
}

// A member given plainly by its wire value (see plainRead): an integer held as such, or a
// text, that names a member. Other values (a custom value, an unknown one, another kind) are
// for enumDecode.
template <class E, class N>
CORVANE_INLINE bool enumPlainRead(N v, E& out) {
    if constexpr (std::is_same_v<Base<E>, Text>) {
        if (!v.isString()) return false;
        const std::size_t at = textPosition<E>(v.asString());
        if (at == Meta<E>::members.size()) return false;
        out = named<E>(at);
        return true;
    } else {
        Base<E> b;
        if (!plainRead(v, b)) return false;
        if (auto e = lookup<E, Base<E>>(b)) {
            out = std::move(*e);
            return true;
        }
        return false;
    }
}

// The base value is decoded first (its failure passes through unchanged); a value a closed
// enumeration does not list fails with "unrecognized enum value " and the value's rendering.
template <class E, class N>
bool enumDecode(N v, E& out, Decoder& d) {
    if constexpr (std::is_same_v<Base<E>, Text>) {
        // A named member is matched on the text in place, without a copy.
        if (v.isString()) {
            if (auto e = lookup<E, std::string_view>(v.asString())) {
                out = std::move(*e);
                return true;
            }
        }
    }
    Base<E> b{};
    if (!Codec<Base<E>>::decode(v, b, d)) return false;
    if (auto e = fromBase<E>(b)) {
        out = std::move(*e);
        return true;
    }
    if (d.quiet) return d.fail({});
    std::string m = "unrecognized enum value ";
    Codec<Base<E>>::render(m, 0, b);
    return d.fail(std::move(m));
}

template <class E>
void enumRender(std::string& out, int prec, const E& e) {
    if (!isCustom(e)) {
        out += Meta<E>::members[position(e)].label;
        return;
    }
    if constexpr (isOpen<E>) {
        parenthesised(out, prec >= 11, [&] {
            out += Meta<E>::name;
            out += "_Custom ";
            Codec<Base<E>>::render(out, 11, e.customValue());
        });
    }
}

template <class E>
bool enumEqual(const E& a, const E& b) {
    if (position(a) != position(b)) return false;
    if constexpr (isOpen<E>) return !a.isCustom() || a.customValue() == b.customValue();
    else return true;
}

template <class E>
std::strong_ordering enumOrder(const E& a, const E& b) {
    if (auto c = position(a) <=> position(b); c != 0) return c;
    if constexpr (isOpen<E>) {
        if (a.isCustom()) return Codec<Base<E>>::order(a.customValue(), b.customValue());
    }
    return std::strong_ordering::equal;
}

// A named member mixes its position and then 0; a single-member enumeration mixes 0 only;
// a custom member mixes its position and then hashes its payload.
template <class E>
std::uint64_t enumHash(std::uint64_t s, const E& e) {
    if constexpr (Meta<E>::members.size() == 1 && !isOpen<E>) {
        return hashing::mix(s, 0);
    } else {
        s = hashing::mix(s, position(e));
        if (isCustom(e)) {
            if constexpr (isOpen<E>) return Codec<Base<E>>::hash(s, e.customValue());
        }
        return hashing::mix(s, 0);
    }
}

}  // namespace corvane::core
