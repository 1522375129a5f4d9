// The union decoder's rule, worked out from JSON: how far a decoded alternative's JSON
// reproduces the input (exactly, or the number of the input object's members it writes back
// unchanged). The decoder itself tells this from what it drops while decoding; tests and
// fuzz targets check it against this.
#pragma once

#include <cstddef>

#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane::reference {

inline constexpr std::size_t exact = static_cast<std::size_t>(-1);

inline std::size_t likeness(const json::Value& reencoded, const json::Value& input) {
    if (reencoded == input) return exact;
    if (!reencoded.isObject() || !input.isObject()) return 0;
    std::size_t same = 0;
    for (const auto& [key, value] : input.asObject()) {
        const json::Value* mine = reencoded.asObject().find(key);
        if (mine != nullptr && *mine == value) ++same;
    }
    return same;
}

}  // namespace corvane::reference
