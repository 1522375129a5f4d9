// The parsers' buffers, kept per thread between calls so that a stream of ordinary messages
// allocates nothing, and given back after a large text so that one huge message does not
// leave every thread holding several times its size for as long as it lives.
#pragma once

#include <simdjson.h>

#include <algorithm>
#include <cstddef>

namespace corvane::json {

// The largest text whose buffers a thread keeps for the next call. Every buffer is sized in
// proportion to the text it serves: the padded copy (1x), the structural index (4x), the
// tape (8x) and the string buffer (5/3x), of which a parse touches what the text needs.
inline constexpr std::size_t keptTextSize = std::size_t(16) << 20;

// The size a parser's buffers start at and fall back to.
inline constexpr std::size_t initialTextCapacity = std::size_t(1) << 16;

// A failed allocation leaves no buffer: the next parse allocates what it needs, as the first
// one does.
inline void ignoreAllocationError(simdjson::error_code) {}

// Gives a document parser's structural index back when it serves texts above keptTextSize.
inline void releaseLargeIndex(simdjson::dom::parser& parser, std::size_t maxDepth) {
    if (parser.capacity() > keptTextSize) ignoreAllocationError(parser.allocate(initialTextCapacity, maxDepth));
}

// Gives all of a document parser's buffers back (index, tape, strings) when they serve texts
// above keptTextSize.
inline void releaseLarge(simdjson::dom::parser& parser, std::size_t maxDepth) {
    releaseLargeIndex(parser, maxDepth);
    if (parser.doc.capacity() > keptTextSize) ignoreAllocationError(parser.doc.allocate(initialTextCapacity));
}

inline std::size_t textCapacity(const simdjson::dom::parser& parser) {
    return std::max(parser.capacity(), parser.doc.capacity());
}

// The largest text this thread's parser buffers and copies are sized for, over every parser
// of the library. A seam for tests, declared in no public header.
std::size_t keptTextCapacity();

// The same over json::parse's own parsers (Parse.cpp).
std::size_t parseTextCapacity();

}  // namespace corvane::json
