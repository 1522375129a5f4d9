// How a fuzz target reports a broken property: it names the property and the values
// involved, then aborts so that libFuzzer keeps the input as a crash.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace corvane_fuzz {

[[noreturn]] inline void fail(const char* property, const std::string& detail) {
    std::fprintf(stderr, "\nproperty failed: %s\n%s\n", property, detail.c_str());
    std::abort();
}

}  // namespace corvane_fuzz

// The library's seam for reading texts with its portable code instead of its vector code (in no
// public header): the targets run both on each input, which must give the same result.
namespace corvane::json::detail {
void setVectorScans(bool on);
}

namespace corvane_fuzz {

// Runs f with the portable scans, then turns the vector ones back on.
template <class F>
auto withPortableScans(F&& f) {
    struct Restore {
        ~Restore() { corvane::json::detail::setVectorScans(true); }
    } restore;
    corvane::json::detail::setVectorScans(false);
    return f();
}

}  // namespace corvane_fuzz

namespace corvane_fuzz {

// The fuzzer's inputs are short (-max_len), while messages are often long: the targets parse
// each input also behind this many blanks, so that its numbers and strings stand deep in a long
// text, where the scans for "-0" and long digit runs take many whole steps before its last
// bytes. The blanks change nothing but the offsets of errors.
inline constexpr std::size_t blanks = std::size_t(16) << 10;

inline std::string behindBlanks(std::string_view text) { return std::string(blanks, ' ').append(text); }

// What a parse error's message says of the text behind the blanks: its offset moved on by them.
inline std::string movedOn(const std::string& message) {
    constexpr std::string_view at = "invalid JSON at byte ";
    if (message.rfind(at, 0) != 0) return message;
    const std::size_t end = message.find(':', at.size());
    if (end == std::string::npos) return message;
    const std::size_t offset = std::stoull(message.substr(at.size(), end - at.size()));
    return std::string(at) + std::to_string(offset + blanks) + message.substr(end);
}

}  // namespace corvane_fuzz

// detail is only evaluated when the property fails (it may render large values).
#define FUZZ_REQUIRE(property, detail)                                     \
    do {                                                                   \
        if (!(property)) ::corvane_fuzz::fail(#property, (detail));        \
    } while (0)
