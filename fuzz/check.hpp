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

// detail is only evaluated when the property fails (it may render large values).
#define FUZZ_REQUIRE(property, detail)                                     \
    do {                                                                   \
        if (!(property)) ::corvane_fuzz::fail(#property, (detail));        \
    } while (0)
