// Codec<std::pair<A, B>>: a fixed pair of two values, the schema's `(A, B)` (a parameter
// label given as the start and end offsets of the parameter in its signature's label).
// It is written as a JSON array of exactly two elements, renders as "(a,b)", compares
// element by element (the first deciding), and hashes as its two elements one after the
// other, with no tag, length or count: a pair of two UInt mixes two plain words.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <utility>

#include "Language/LSP/Protocol/Core/Codec.hpp"

namespace corvane::core {

template <class A, class B>
struct Codec<std::pair<A, B>> : ElementWise<Codec, std::pair<A, B>> {
    using P = std::pair<A, B>;
    static constexpr bool admitsNull = false;
    static Value encode(const P& x) {
        json::Array a;
        a.reserve(2);
        a.push_back(Codec<A>::encode(x.first));
        a.push_back(Codec<B>::encode(x.second));
        return Value(std::move(a));
    }
    static void write(Writer& out, const P& x) {
        out.put('[');
        Codec<A>::write(out, x.first);
        out.put(',');
        Codec<B>::write(out, x.second);
        out.put(']');
    }
    // Anything but an array of exactly two elements is refused; each element is decoded
    // under its index.
    template <class N>
    static bool decode(N v, P& out, Decoder& d) {
        if (!v.isArray()) return d.failMismatch("(,)", "Array", v.kind());
        if (const std::size_t n = v.itemCount(); n != 2) {
            if (d.quiet) return false;
            return d.fail("parsing (,) failed, expected an Array of 2 elements, but encountered one of " +
                          std::to_string(n));
        }
        // Two plain elements (see plainRead) are read without a path step each; otherwise
        // both are decoded under their index, which says where and why one fails.
        if constexpr (hasPlainRead<A> && hasPlainRead<B>) {
            std::size_t i = 0;
            if (v.forEachItem([&](N item) { return i++ == 0 ? plainRead(item, out.first) : plainRead(item, out.second); }))
                return true;
        }
        std::size_t i = 0;
        return v.forEachItem([&](N item) {
            json::Enter at(d, i);
            return i++ == 0 ? Codec<A>::decode(item, out.first, d) : Codec<B>::decode(item, out.second, d);
        });
    }
    static void render(std::string& out, int, const P& x) {
        out += '(';
        Codec<A>::render(out, 0, x.first);
        out += ',';
        Codec<B>::render(out, 0, x.second);
        out += ')';
    }
};

}  // namespace corvane::core
