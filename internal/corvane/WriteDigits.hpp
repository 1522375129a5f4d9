// An integer's decimal digits, written straight into a Writer's buffer.
#pragma once

#include <charconv>
#include <cstddef>

#include "Language/LSP/Protocol/Json/Writer.hpp"

namespace corvane::json {

// Writes i in decimal: at most 20 digits and a sign, so 24 bytes of room always do.
template <class Integer>
inline void writeDigits(Writer& out, Integer i) {
    out.reserve(24);
    out.advance(static_cast<std::size_t>(std::to_chars(out.cursor(), out.cursor() + 24, i).ptr - out.cursor()));
}

}  // namespace corvane::json
