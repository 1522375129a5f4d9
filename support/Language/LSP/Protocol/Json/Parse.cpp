// Parsing JSON text into our own value model with simdjson, which validates UTF-8,
// structure, literals, strings and numbers. The document parser (fast on every CPU) does
// the work, through the same document and number reader as decoding text (corvane/Dom.hpp),
// so both read every number alike. Where it refuses the text, a walk over its structural
// index tells where the text goes wrong (corvane/TextFault.hpp).
#include "Language/LSP/Protocol/Json/Parse.hpp"

#include <simdjson.h>

#include <new>
#include <optional>

#include "corvane/Dom.hpp"

namespace corvane::json {

namespace {

// The error when memory runs out: the text is not at fault, and no byte of it is named.
ParseError outOfMemory(std::size_t length) { return ParseError{outOfMemoryMessage, length}; }

}  // namespace

std::variant<Value, ParseError> parse(std::string_view text) {
    try {
        std::optional<DomNode> root;
        const simdjson::error_code e = parseValueDocument(text, root);
        if (e != simdjson::SUCCESS) return parseRefused(text, e, valueRefusalFault(e));
        struct Release {
            ~Release() { releaseValueDocument(); }
        } release;
        Value out;  // the document parser held the nesting to maxDepth
        root->buildDocument(out, text.size());
        return out;
    } catch (const std::bad_alloc&) {
        return outOfMemory(text.size());  // what was made for the text is gone with the stack
    }
}

ParseError parseRefused(std::string_view text, simdjson::error_code refusal, const std::optional<TextFault>& fault) {
    if (refusal == simdjson::MEMALLOC) return outOfMemory(text.size());
    auto at = [](std::size_t offset, std::string_view what) {
        return ParseError{"invalid JSON at byte " + std::to_string(offset) + ": " + std::string(what), offset};
    };
    if (fault) {
        if (fault->code == simdjson::DEPTH_ERROR)
            return at(fault->offset, "nesting deeper than " + std::to_string(maxDepth) + " levels");
        // The parser's verdict names the fault where it met one of the same kind (content after
        // the value is a fault of structure to it); the walk names one of another kind, met
        // before (the parser checks the brackets that close the text first), or where the
        // parser refused a number that the value model holds.
        const simdjson::error_code kind = fault->code == simdjson::TRAILING_CONTENT ? simdjson::TAPE_ERROR : fault->code;
        return at(fault->offset, simdjson::error_message(kind == refusal ? refusal : fault->code));
    }
    // The walk finds every fault the parser refuses, and a number the parser cannot hold has a
    // stand-in the parser takes (see Dom.cpp): a refusal with no fault found is named at the end.
    return at(text.size(), simdjson::error_message(refusal));
}

}  // namespace corvane::json
