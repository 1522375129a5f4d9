// How a fuzz target reports a broken property: it names the property and the values
// involved, then aborts so that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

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

// detail is only evaluated when the property fails (it may render large values).
#define FUZZ_REQUIRE(property, detail)                                     \
    do {                                                                   \
        if (!(property)) ::corvane_fuzz::fail(#property, (detail));        \
    } while (0)
