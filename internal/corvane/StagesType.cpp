#include <typeinfo>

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

}  // namespace

// Each implementation's class is final, so its type is matched exactly, by the type information
// simdjson's library holds for it. A dynamic_cast would also name the base class's, which has no
// key function: each library that casts keeps a copy of that, exported, and simdjson's library
// binds to the first copy it finds, so that a shared build of corvane loaded before simdjson's
// would be bound to for good (simdjson's unique symbols keep it loaded), never to be unloaded.
LastLevelWatch::EntryOf entryOfType(simdjson::internal::dom_parser_implementation* stages) {
#define CORVANE_LAST_LEVEL_ENTRY(arch)                                        \
    if (typeid(*stages) == typeid(simdjson::arch::dom_parser_implementation)) \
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

}  // namespace corvane::json
