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
    std::string message;   // what is wrong, e.g. "invalid JSON at byte 7: ...", or outOfMemoryMessage
    std::size_t offset;    // byte offset where it was noticed (the text's length if unknown)
};

// The message of the error, and of a decoding failure at the root, when memory runs out while
// the text is parsed or decoded: the text is not at fault, and the offset is its length.
inline constexpr const char* outOfMemoryMessage = "out of memory";

// Any byte string gives either a value or an error; nothing throws, not even when memory runs out.
std::variant<Value, ParseError> parse(std::string_view text);

}  // namespace corvane::json
