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

// Call before each parse: notes that no array or object is open at the last level yet, in
// the parser's record of that level, which it gives (null where the parser does not let it be
// told). The record stays in place while the parser's depth does not change; parsing grows
// the parser's capacity only.
std::uint32_t* watchLastLevel(simdjson::dom::parser& parser);

// After a parse that succeeded, given what watchLastLevel gave: whether an array or object was
// opened at the last level the library allows. True too where that cannot be told.
bool lastLevelReached(const std::uint32_t* watched);

// Whether the arrays and objects of the document on `tape` nest at most maxDepth levels deep.
// Looks only into those big enough to hold anything that deep.
bool nestsWithinLimit(const std::uint64_t* tape);

}  // namespace corvane::json
