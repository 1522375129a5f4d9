// The document parser's depth limit made to agree with the library's, in one pass of the
// parser. simdjson counts the document as a level of its own and opens no level for an empty
// array or object, so given maxDepth + 1 levels it takes every text that nests at most
// maxDepth deep (the root's array or object counting as one), refuses every text with an
// array or object that is not empty beyond that, and takes one kind of text it should not:
// an empty array or object one level past the limit. Such a text has an array or object open
// at the last level, which the parser tells, so only a text that nests that deep has its tape
// looked at.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>

#include "Language/LSP/Protocol/Json/Parse.hpp"  // maxDepth

namespace corvane::json {

// The depth the document parser is sized with.
inline constexpr std::size_t documentDepth = maxDepth + 1;

// The parser's record of its last level, found through the type of the stages simdjson
// picked for the processor. That type is looked up once for each parser's stages object (a
// dynamic_cast per parse, as it once was, cost as much as a sixth of decoding a short message), and the
// record read through it at each parse, so that it is found where it is now.
class LastLevelWatch {
public:
    using EntryOf = std::uint32_t* (*)(simdjson::internal::dom_parser_implementation*);

    // Call before each parse: notes that no array or object is open at the last level yet, in
    // the parser's record of that level, which it gives (null where the parser does not let it
    // be told). The record stays in place while the parser's depth does not change; parsing
    // grows the parser's capacity only.
    std::uint32_t* watch(simdjson::dom::parser& parser) {
        simdjson::internal::dom_parser_implementation* stages = parser.implementation.get();
        if (stages == nullptr || stages->max_depth() <= maxDepth) return nullptr;
        if (stages != stages_) lookUp(stages);
        std::uint32_t* entry = entryOf_ != nullptr ? entryOf_(stages) : nullptr;
        if (entry != nullptr) *entry = noneOpened;
        return entry;
    }

    // A tape index no array or object has: the tape of a text of n bytes has fewer than n + 2
    // words, and texts are shorter than 4 GB.
    static constexpr std::uint32_t noneOpened = 0xFFFFFFFF;

private:
    void lookUp(simdjson::internal::dom_parser_implementation* stages);

    const simdjson::internal::dom_parser_implementation* stages_ = nullptr;  // the stages looked up last
    EntryOf entryOf_ = nullptr;                                              // and how to find their record
};

// How to find the record of the last level in a parser's stages of the type of `stages`: one of
// the implementations simdjson was built with, or null where it is none of them (StagesType.cpp).
// Pure: it reads the object's type and changes nothing.
[[gnu::visibility("hidden"), gnu::pure]] LastLevelWatch::EntryOf entryOfType(simdjson::internal::dom_parser_implementation* stages);

// After a parse that succeeded, given what LastLevelWatch::watch gave: whether an array or object was
// opened at the last level the library allows. True too where that cannot be told.
inline bool lastLevelReached(const std::uint32_t* watched) {
    return watched == nullptr || *watched != LastLevelWatch::noneOpened;
}

// Whether the arrays and objects of the document on `tape` nest at most maxDepth levels deep.
// Looks only into those big enough to hold anything that deep.
bool nestsWithinLimit(const std::uint64_t* tape);

}  // namespace corvane::json
