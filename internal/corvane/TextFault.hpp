// Where a text the document parser refused goes wrong, found from the structural index the
// parser made of it (where each bracket, comma, colon, string and other value starts), in the
// parser's buffers already in use: one walk with a stack of one bit per level, which builds
// nothing and allocates nothing, so a refusal costs about what parsing the text costs.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::json {

struct TextFault {
    std::size_t offset;         // where the value or token that cannot stand there starts; the
                                // text's length where the text ends too soon
    simdjson::error_code code;  // what goes wrong there, as the parser names it (DEPTH_ERROR for
                                // nesting deeper than maxDepth)
};

// The first fault of `text`, given the structural index stage 1 made of it: the same faults
// the parser's second stage refuses (structure, literals, number syntax, string escapes,
// content after the value), plus nesting deeper than maxDepth. A number's syntax only is
// looked at: the value model holds every number the grammar allows. Nothing where the text
// is JSON.
std::optional<TextFault> findTextFault(std::string_view text, const std::uint32_t* indexes, std::size_t count);

}  // namespace corvane::json
