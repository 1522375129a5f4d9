// The hashing facility: one mixing step that every hash is built from, the text hash, the
// list finaliser and the hashes of the few leaf types that are not integers.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane::hashing {

// The salt `hash` starts from.
inline constexpr std::uint64_t defaultSalt = 0xcbf29ce484222325ULL;
// Mixed before a present optional value, so "absent" and "present" never collide.
inline constexpr std::uint64_t presentMark = 0x5555555555555555ULL;

// Mixes the word w into the salt s: t = byteswap(w) + s + (hi ^ lo of the 128-bit product
// s * w), then the MurmurHash3 64-bit finaliser. All arithmetic wraps at 64 bits.
constexpr std::uint64_t mix(std::uint64_t s, std::uint64_t w) {
    // __extension__: the 128-bit type is g++'s and clang's, not ISO C++ (-Wpedantic).
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(s) * w;
    const auto hi = static_cast<std::uint64_t>(product >> 64);
    const auto lo = static_cast<std::uint64_t>(product);
    std::uint64_t t = __builtin_bswap64(w) + s + (hi ^ lo);
    t ^= t >> 33;
    t *= 0xff51afd7ed558ccdULL;
    t ^= t >> 33;
    t *= 0xc4ceb9fe1a85ec53ULL;
    t ^= t >> 33;
    return t;
}

// The salts after mixing a side index (or the first enumeration positions) into the default
// salt; `hash` of a union or enumeration starts from these instead of mixing again.
inline constexpr std::uint64_t defaultSaltThen0 = mix(defaultSalt, 0);
inline constexpr std::uint64_t defaultSaltThen1 = mix(defaultSalt, 1);
static_assert(defaultSaltThen0 == 0xefd01f60ba992926ULL);
static_assert(defaultSaltThen1 == 0xd4497e6a56ebbba9ULL);

// XXH3-64 of the bytes, seeded.
std::uint64_t xxh3(std::string_view bytes, std::uint64_t seed);

// Text: its length in bytes is mixed first, then XXH3-64 over the bytes seeded with that.
inline std::uint64_t text(std::uint64_t s, std::string_view t) { return xxh3(t, mix(s, t.size())); }

// Closes a list (or map) whose elements were hashed into s one after another.
constexpr std::uint64_t finishList(std::uint64_t s, std::uint64_t count) { return mix(s, count); }

// A character sequence (the fixed text of a literal field): each character's code point in
// order, then the list finaliser. Literal texts are ASCII, so a character is a byte.
constexpr std::uint64_t chars(std::uint64_t s, std::string_view t) {
    for (char c : t) s = mix(s, static_cast<unsigned char>(c));
    return finishList(s, t.size());
}

// A single-precision float: equal floats hash equal, so -0.0 hashes as 0.0 and every NaN alike.
std::uint64_t float32(std::uint64_t s, float f);

}  // namespace corvane::hashing
