// What the library asks of simdjson's implementations, compiled on its own: which one parses,
// picked as the program starts, and which one a parser's stages are.
#include <typeinfo>

#include "corvane/DocumentDepth.hpp"

namespace corvane::json {

namespace {

// simdjson picks the implementation for this processor on its first use, making objects that
// allocate inside functions that must not throw: where memory is short then, the process ends.
// So it picks when the program starts, before any thread parses, and before the program's own
// objects of default priority, which may call the library. The pick honours
// SIMDJSON_FORCE_IMPLEMENTATION where it names an implementation this processor runs. Set to a
// name simdjson lacks, or to nothing, that gives a stand-in that parses nothing and judges every
// text ill-formed UTF-8 (the writers would replace all beyond ASCII), and set to an
// implementation whose instructions this processor lacks, one that faults on its first use. So
// the library keeps the active implementation only where it is one of those simdjson lists as
// available (the stand-in is not) and the processor runs it, and takes the best the processor
// runs otherwise, so that no setting changes what it reads or writes. Asking whether it runs is
// the active implementation's first use, which settles it, so it is read after that. Only
// functions that pass no standard-library type are asked, and implementations are told apart by
// address, not by name: simdjson's library may be built with another one. Here, in a file every
// program that parses or writes links (the document reader calls entryOfType, and the writers
// call the reader's libraryClosing), and outside the document reader's batch, whose size steers
// g++'s inlining there.
[[gnu::constructor(101)]] void pickSimdjsonImplementation() {
    auto& active = simdjson::get_active_implementation();
    if (active->supported_by_runtime_system()) {
        const simdjson::implementation* const settled = active;
        for (const simdjson::implementation* listed : simdjson::get_available_implementations())
            if (listed == settled) return;
    }
    active = simdjson::get_available_implementations().detect_best_supported();
}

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
