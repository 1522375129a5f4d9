// An integer's decimal digits, written straight into a Writer's buffer.
#pragma once

#include <charconv>
#include <cstddef>

#include "Language/LSP/Protocol/Json/Writer.hpp"

namespace corvane::json {

// Writes i's digits at `at`, which has room for 24 bytes (at most 20 digits and a sign), and
// returns their end. Flattened, so that std::to_chars's digit loop, a function of its own, is
// inlined here whatever else the compile unit holds: left to the compiler's budget, it was a
// call per number in some compile batches.
template <class Integer>
[[gnu::flatten, gnu::always_inline]] inline char* digitsAt(char* at, Integer i) {
    return std::to_chars(at, at + 24, i).ptr;
}

// Writes i in decimal.
template <class Integer>
inline void writeDigits(Writer& out, Integer i) {
    out.reserve(24);
    out.advance(static_cast<std::size_t>(digitsAt(out.cursor(), i) - out.cursor()));
}

}  // namespace corvane::json
