/*
 * Seeds XXH3 for text, and brings equal floats to one bit pattern before mixing.
 */
#include "Language/LSP/Protocol/Hashing.hpp"

#include <bit>
#include <cmath>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace corvane::hashing {

std::uint64_t xxh3(std::string_view bytes, std::uint64_t seed) {
    return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

std::uint64_t float32(std::uint64_t s, float f) {
    // NaNs differ in sign and payload bits, so one fixed pattern stands for all.
    if (std::isnan(f)) return mix(s, 0x7fc00000u);
    if (f == 0.0f) f = 0.0f;  // folds -0.0 into 0.0
    return mix(s, std::bit_cast<std::uint32_t>(f));
}

}  // namespace corvane::hashing
