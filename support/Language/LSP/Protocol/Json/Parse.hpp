// Parsing JSON text into a Value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane::json {

// Nesting deeper than this is refused with an error rather than risking the stack.
inline constexpr std::size_t maxDepth = 512;

struct ParseError {
    std::string message;   // what is wrong, e.g. "invalid JSON at byte 7: ..."
    std::size_t offset;    // byte offset where it was noticed (the text's length if unknown)
};

// Any byte string gives either a value or an error; nothing throws.
std::variant<Value, ParseError> parse(std::string_view text);

}  // namespace corvane::json
