// The parser's record of its last level is found through the type of the stages simdjson picked
// for this processor. Where that type is not recognised, every parse walks the tape for the
// depth instead, with the same results, so only this finds the fault.
#include <gtest/gtest.h>

#include <simdjson.h>

#include <cstdint>

#include "Language/LSP/Protocol/Json/Parse.hpp"

namespace corvane::json {
// The library's own (DocumentDepth.hpp), which no public header declares.
using EntryOf = std::uint32_t* (*)(simdjson::internal::dom_parser_implementation*);
EntryOf entryOfType(simdjson::internal::dom_parser_implementation* stages);
}  // namespace corvane::json

TEST(ParserStages, TheImplementationPickedForThisProcessorIsRecognised) {
    simdjson::dom::parser parser;
    ASSERT_EQ(parser.allocate(1 << 16, corvane::json::maxDepth + 1), simdjson::SUCCESS);
    simdjson::internal::dom_parser_implementation* stages = parser.implementation.get();
    ASSERT_NE(stages, nullptr);
    const corvane::json::EntryOf entryOf = corvane::json::entryOfType(stages);
    ASSERT_NE(entryOf, nullptr) << "stages of " << simdjson::get_active_implementation()->name();
    EXPECT_NE(entryOf(stages), nullptr);  // the parser was sized deep enough to have the record
}
