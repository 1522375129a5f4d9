// Number texts, for the library's sources: the bytes one is made of, and reading one whose
// nearest double a parser has already made (simdjson's tape holds it).
#pragma once

#include <cmath>
#include <string_view>

#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane::json {

// Whether c can stand in a JSON number's text (a digit, a sign, the point or an exponent mark).
inline bool isNumberByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Whether c may end a number (or a literal) in the parser's eyes: blank space, a bracket, a
// comma or a colon.
inline bool endsNumber(char c) {
    switch (c) {
    case ' ': case '\t': case '\n': case '\r': case ',': case ':': case ']': case '}': case '[': case '{': return true;
    default: return false;
    }
}

// Whether d, the double nearest to a number text with at most 15 significant digits, is that
// text's number in the form Number::fromText gives it: when d is normal, except between 2^53
// and 2^64, where a whole number may fit 64 bits exactly where the double does not.
inline bool nearestIsExact(double d) {
    return std::isnormal(d) && (std::fabs(d) < 9007199254740992.0 || std::fabs(d) > 18446744073709551616.0);
}

// The same as Number::fromText(text), given the double nearest to the text's value: a text
// of few digits (most fractions in protocol messages) is that double, known without reading
// the text's value again.
Number numberFromText(std::string_view text, double nearest);

}  // namespace corvane::json
