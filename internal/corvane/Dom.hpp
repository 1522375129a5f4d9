// The parser's own document as a source for the decoders: DomNode reads simdjson's
// document tree in place, so decoding text builds no Value tree in between. Only the
// library's sources see this header; the public headers know DomNode by name only.
#pragma once

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "Language/LSP/Protocol/Json/Decode.hpp"
#include "Language/LSP/Protocol/Json/Parse.hpp"
#include "corvane/Buffers.hpp"
#include "corvane/TextFault.hpp"

namespace corvane::json {

// A handle on one value of a parsed document, with the read interface ValueNode has. It
// reads simdjson's tape (the document's flat encoding, laid out in simdjson's tape.md) in
// place: each value is a 64-bit word whose top byte says what it is. Strings point into the
// document's string buffer, numbers keep their bits in the next word, and arrays and objects
// hold the place after their end and their element count.
class DomNode {
public:
    DomNode(const simdjson::dom::document& doc, std::size_t index)
        : tape_(doc.tape.get()), strings_(doc.string_buf.get()), at_(index) {}

    Kind kind() const {
        switch (type()) {
        case 'n': return Kind::Null;
        case 't':
        case 'f': return Kind::Bool;
        case 'l':
        case 'u':
        case 'd': return Kind::Number;
        case '"': return Kind::String;
        case '[': return Kind::Array;
        default: return Kind::Object;
        }
    }
    bool isNull() const { return type() == 'n'; }
    bool isBool() const { return type() == 't' || type() == 'f'; }
    bool isNumber() const { return type() == 'l' || type() == 'u' || type() == 'd'; }
    bool isString() const { return type() == '"'; }
    bool isArray() const { return type() == '['; }
    bool isObject() const { return type() == '{'; }
    bool isInt64() const { return type() == 'l'; }

    bool asBool() const { return type() == 't'; }
    std::int64_t asInt64() const { return payload<std::int64_t>(); }
    // The same exact number the Value parser makes of this value. The tape holds integers
    // exactly, but not -0 (an integer 0 there) nor a double's exact value: those are read from
    // the number's text.
    Number asNumber() const {
        switch (type()) {
        case 'l': {
            const auto i = payload<std::int64_t>();
            return i != 0 ? Number(i) : exactNumber();
        }
        case 'u': return Number(payload<std::uint64_t>());
        default: return exactNumber();
        }
    }
    std::string_view asString() const {
        const std::uint8_t* at = strings_ + (word() & simdjson::internal::JSON_VALUE_MASK);
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return {reinterpret_cast<const char*>(at + sizeof length), length};
    }
    Value toValue() const;
    // Builds this value into out, replacing what it held. (The document parser bounds how deep
    // it nests: see DocumentDepth.hpp.)
    void buildInto(Value& out) const;
    // The same for an object (this value must be one).
    void buildInto(Object& out) const;
    // The same for the document's root, the value of a text of textSize bytes: quicker for a
    // large value (its room is not counted first).
    void buildDocument(Value& out, std::size_t textSize) const;

    std::size_t itemCount() const { return count(); }
    std::size_t memberCount() const { return count(); }
    template <class F>
    [[gnu::always_inline]] bool forEachItem(F&& f) const {
        for (std::size_t i = at_ + 1, end = closing(); i < end;) {
            const DomNode item(*this, i);
            if (!f(item)) return false;
            i = item.after();
        }
        return true;
    }
    template <class F>
    [[gnu::always_inline]] bool forEachMember(F&& f) const {
        for (std::size_t i = at_ + 1, end = closing(); i < end;) {
            const DomNode value(*this, i + 1);
            if (!f(DomNode(*this, i).asString(), value)) return false;
            i = value.after();
        }
        return true;
    }

private:
    DomNode(const DomNode& in, std::size_t index) : tape_(in.tape_), strings_(in.strings_), at_(index) {}

    Number exactNumber() const;  // from the text, through the document the tape belongs to
    bool zerosArePlain() const;  // whether the document's text holds no -0
    // Builds this value into out (null), its runs and chars placed in the arena's block.
    struct Arena;
    void build(Value& out, Arena& arena) const;
    void buildInBlock(Value& out, Arena& arena) const;
    static void fitBlocks(Value& out, const Arena& arena);
    void numberInto(Value& out, Arena& arena) const;

    std::uint64_t word() const { return tape_[at_]; }
    char type() const { return static_cast<char>(word() >> 56); }
    template <class T>
    T payload() const {
        T x;
        std::memcpy(&x, &tape_[at_ + 1], sizeof x);
        return x;
    }
    // Where the closing bracket of an array or object is.
    std::size_t closing() const { return static_cast<std::uint32_t>(word()) - 1; }
    // The place of the value after this one.
    std::size_t after() const {
        switch (type()) {
        case '[':
        case '{': return static_cast<std::uint32_t>(word());
        case 'l':
        case 'u':
        case 'd': return at_ + 2;
        default: return at_ + 1;
        }
    }
    // The number of elements or members; the tape saturates it for very large containers.
    std::size_t count() const {
        const std::size_t n = (word() >> 32) & simdjson::internal::JSON_COUNT_MASK;
        if (n < simdjson::internal::JSON_COUNT_MASK) return n;
        std::size_t counted = 0;
        for (std::size_t i = at_ + 1, end = closing(); i < end; i = DomNode(*this, i).after()) ++counted;
        return type() == '{' ? counted / 2 : counted;
    }

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    std::size_t at_;
};

// Parses text into this thread's reusable document: SUCCESS with the root, or why the text is
// refused (DEPTH_ERROR for nesting deeper than maxDepth, whatever simdjson counts; a refusal
// is followed by a call of refusalFault). The root stays valid until the next call on this
// thread (or, where the text's buffers are not kept, until releaseDocument), and reads
// numbers from text, which must stay alive and unchanged as long.
simdjson::error_code parseDocument(std::string_view text, std::optional<DomNode>& root);

// The same into another document of this thread, the one json::parse reads.
simdjson::error_code parseValueDocument(std::string_view text, std::optional<DomNode>& root);

// Give each document's buffers back if keeping them would hold more than keptBytesLimit
// bytes; that document is then gone. decodeText and json::parse call them once they have
// read the document.
void releaseDocument();
void releaseValueDocument();

// Where the text that parseDocument (or parseValueDocument) refused goes wrong, when the
// parser's structural index can tell (TextFault.hpp), a text nested too deep included;
// nothing where it cannot or finds no fault. Each caller of a refused parse calls it once: it gives back the buffers not kept.
std::optional<TextFault> refusalFault(simdjson::error_code refusal);
std::optional<TextFault> valueRefusalFault(simdjson::error_code refusal);

// The error for a text the document parser refused (Parse.cpp), with the offset where the
// text goes wrong: the fault refusalFault found, else the text's length.
ParseError parseRefused(std::string_view text, simdjson::error_code refusal, const std::optional<TextFault>& fault);

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view s);

// Decodes JSON text with decodeRoot(node) from the parser's document; a text that does not
// parse fails at the root with the parser's message.
template <class F>
bool decodeText(std::string_view text, Decoder& d, F&& decodeRoot) {
    std::optional<DomNode> root;
    const simdjson::error_code e = parseDocument(text, root);
    if (e == simdjson::SUCCESS) {
        struct Release {
            ~Release() { releaseDocument(); }
        } release;
        return decodeRoot(*root);
    }
    return d.fail(parseRefused(text, e, refusalFault(e)).message);
}

}  // namespace corvane::json
