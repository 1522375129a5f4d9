#include "corvane/DocumentDepth.hpp"

namespace corvane::json {

void LastLevelWatch::lookUp(simdjson::internal::dom_parser_implementation* stages) {
    stages_ = stages;
    entryOf_ = entryOfType(stages);
}

bool nestsWithinLimit(const std::uint64_t* tape) {
    const std::size_t end = tape[0] & simdjson::internal::JSON_VALUE_MASK;  // the closing root word
    std::size_t depth = 0;
    for (std::size_t i = 1; i < end;) {
        const std::uint64_t word = tape[i];
        switch (static_cast<char>(word >> 56)) {
        case '[':
        case '{': {
            if (++depth > maxDepth) return false;
            // Arrays and objects nested k levels inside this one take at least 2k words between
            // its own two: one too small to reach past the limit is stepped over.
            const std::size_t after = static_cast<std::uint32_t>(word);  // the word after its closing one
            if (depth + (after - i - 2) / 2 <= maxDepth) {
                --depth;
                i = after;
            } else {
                ++i;
            }
            break;
        }
        case ']':
        case '}': --depth, ++i; break;
        case 'l':
        case 'u':
        case 'd': i += 2; break;
        default: ++i;
        }
    }
    return true;
}

}  // namespace corvane::json
