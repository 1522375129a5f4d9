#include "corvane/DocumentDepth.hpp"

namespace corvane::json {

namespace {

// Stage 2 notes, for each level it opens an array or object at, where that one starts on the
// tape (open_containers, indexed by level with the root's array or object at 1). Only the
// implementation simdjson picked for the CPU declares the record, each alike: the place of the
// entry for the last level, or null where the parser has no record that deep.
template <class Stages>
std::uint32_t* lastLevelEntryIn(simdjson::internal::dom_parser_implementation* stages) {
    auto* found = static_cast<Stages*>(stages);
    return found->open_containers ? &found->open_containers[maxDepth].tape_index : nullptr;
}

// lastLevelEntryIn for the type of `stages`, one of the implementations known here; null where
// it is none of them.
LastLevelWatch::EntryOf entryOfType(simdjson::internal::dom_parser_implementation* stages) {
#define CORVANE_LAST_LEVEL_ENTRY(arch)                                               \
    if (dynamic_cast<simdjson::arch::dom_parser_implementation*>(stages) != nullptr) \
        return &lastLevelEntryIn<simdjson::arch::dom_parser_implementation>;
#if SIMDJSON_IMPLEMENTATION_ICELAKE
    CORVANE_LAST_LEVEL_ENTRY(icelake)
#endif
#if SIMDJSON_IMPLEMENTATION_HASWELL
    CORVANE_LAST_LEVEL_ENTRY(haswell)
#endif
#if SIMDJSON_IMPLEMENTATION_WESTMERE
    CORVANE_LAST_LEVEL_ENTRY(westmere)
#endif
#if SIMDJSON_IMPLEMENTATION_ARM64
    CORVANE_LAST_LEVEL_ENTRY(arm64)
#endif
#if SIMDJSON_IMPLEMENTATION_PPC64
    CORVANE_LAST_LEVEL_ENTRY(ppc64)
#endif
#if SIMDJSON_IMPLEMENTATION_FALLBACK
    CORVANE_LAST_LEVEL_ENTRY(fallback)
#endif
#undef CORVANE_LAST_LEVEL_ENTRY
    return nullptr;
}

}  // namespace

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
