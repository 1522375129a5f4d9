// The parsers' buffers, kept per thread between calls so that a stream of ordinary messages
// allocates nothing, and given back when keeping them would hold more than keptBytesLimit
// bytes, so that one huge or number-dense message does not leave every thread holding
// several times its size for as long as it lives.
#pragma once

#include <simdjson.h>

#include <cstddef>

namespace corvane::json {

// The most bytes a thread keeps in buffers between calls, over all the parsers of the library,
// their text copies and their records of where a text's numbers stand. A document parser takes about 14.7 bytes per byte of text it is
// sized for (see documentBytes), so texts of up to about 8 MB keep their buffers (about 4 MB
// when decoding and json::parse on one thread each keep theirs); a larger text, or one beside
// others that hold the rest, has buffers of its own for the one call.
inline constexpr std::size_t keptBytesLimit = std::size_t(128) << 20;

// The size a parser's buffers start at.
inline constexpr std::size_t initialTextCapacity = std::size_t(1) << 16;

// A failed allocation leaves no buffer: the next parse allocates what it needs, as the first
// one does.
inline void ignoreAllocationError(simdjson::error_code) {}

// What simdjson allocates for a text of `capacity` bytes: per byte, 4 bytes of structural
// index in the parser, and 8 of tape and 5/3 of string buffer in its document.
inline std::size_t indexBytes(std::size_t capacity) { return 4 * capacity; }
inline std::size_t documentBytes(std::size_t capacity) { return 8 * capacity + 5 * capacity / 3; }

// The bytes a document parser's buffers take.
inline std::size_t parserBytes(const simdjson::dom::parser& parser) {
    return indexBytes(parser.capacity()) + documentBytes(parser.doc.capacity());
}

// The bytes this thread's buffers take now, over every parser of the library, its text copy and
// its record of numbers (Dom.cpp). A seam for tests too, declared in no public header.
std::size_t keptBufferBytes();

// Called wherever a parser's buffers may grow without every parser's buffers being counted
// against keptBytesLimit first (a new document, a text whose buffers are not kept), so that
// the next parse counts them all again (Dom.cpp).
void noteUncountedGrowth();

// The largest text this thread's parser buffers and copies are sized for, over every parser
// of the library. A seam for tests, declared in no public header.
std::size_t keptTextCapacity();

// The same for json::parse's own document. A seam for tests too.
std::size_t parseTextCapacity();

}  // namespace corvane::json
