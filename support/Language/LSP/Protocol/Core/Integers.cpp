// The integer writers of the typed encoders and renderers (declared in Codec.hpp). This file
// is compiled on its own, outside the library's compile batches (see CMakeLists.txt): what
// the compiler inlines into a function depends on what else its compile unit holds, and in a
// batch with the parser and the untyped writer it left std::to_chars's digit loop, and even
// the Writer's room check, as a call per number, which took a twentieth of the time of
// encoding positions and ranges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Language/LSP/Protocol/Core/Codec.hpp"
#include "corvane/WriteDigits.hpp"

namespace corvane::core {

namespace {

using json::digitsAt;
using json::writeDigits;

// The digits go to a buffer on the stack, then onto the string by pointer and length: an
// append of a pointer range is the string's general replace, which GCC leaves a call here.
template <class Integer>
void appendDigits(std::string& out, Integer i) {
    char digits[24];
    const char* const end = digitsAt(digits, i);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

void writeInt(std::string& out, std::int64_t i) { appendDigits(out, i); }
void writeInt(Writer& out, std::int64_t i) { writeDigits(out, i); }

// Positions and counts are mostly small: a single digit is written without to_chars.
void writeUInt(std::string& out, std::uint64_t u) {
    if (u < 10) return out.push_back(static_cast<char>('0' + u));
    appendDigits(out, u);
}

void writeUInt(Writer& out, std::uint64_t u) {
    if (u < 10) return out.put(static_cast<char>('0' + u));
    writeDigits(out, u);
}

void writeUIntItems(Writer& out, const std::uint64_t* items, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out.put(',');
        if (items[i] < 10) out.put(static_cast<char>('0' + items[i]));
        else writeDigits(out, items[i]);
    }
}

}  // namespace corvane::core
