// The parser's own document as a source for the decoders: DomNode reads simdjson's
// document tree in place, so decoding text builds no Value tree in between. Only the
// library's sources see this header; the public headers know DomNode by name only.
#pragma once

#include <simdjson.h>

#include <optional>
#include <string_view>
#include <variant>

#include "Language/LSP/Protocol/Json/Decode.hpp"
#include "Language/LSP/Protocol/Json/Parse.hpp"

namespace corvane::json {

// Builds a Value from a document element; false when containers nest deeper than maxDepth
// (simdjson's own limit does not count an empty innermost container).
bool fromElement(simdjson::dom::element e, Value& out, std::size_t depth);

// A handle on one element of a parsed document, with the read interface ValueNode has.
class DomNode {
public:
    explicit DomNode(simdjson::dom::element e) : e_(e) {}

    Kind kind() const {
        using simdjson::dom::element_type;
        switch (e_.type()) {
        case element_type::NULL_VALUE: return Kind::Null;
        case element_type::BOOL: return Kind::Bool;
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE: return Kind::Number;
        case element_type::STRING: return Kind::String;
        case element_type::ARRAY: return Kind::Array;
        case element_type::OBJECT: return Kind::Object;
        }
        return Kind::Null;
    }
    bool isNull() const { return e_.is_null(); }
    bool isBool() const { return e_.is_bool(); }
    bool isNumber() const { return e_.is_number(); }
    bool isString() const { return e_.is_string(); }
    bool isArray() const { return e_.is_array(); }
    bool isObject() const { return e_.is_object(); }
    bool asBool() const { return e_.get_bool().value_unsafe(); }
    std::string_view asString() const { return e_.get_string().value_unsafe(); }
    // The same canonical number the Value parser makes of this element.
    Number asNumber() const {
        using simdjson::dom::element_type;
        switch (e_.type()) {
        case element_type::INT64: return Number(std::int64_t(e_.get_int64().value_unsafe()));
        case element_type::UINT64: return Number(std::uint64_t(e_.get_uint64().value_unsafe()));
        default: return Number(double(e_.get_double().value_unsafe()));
        }
    }
    Value toValue() const {
        Value out;
        fromElement(e_, out, 0);  // the document was parsed within the depth limit
        return out;
    }

    std::size_t itemCount() const { return array().size(); }
    std::size_t memberCount() const { return object().size(); }
    template <class F>
    bool forEachItem(F&& f) const {
        for (simdjson::dom::element item : array())
            if (!f(DomNode(item))) return false;
        return true;
    }
    template <class F>
    bool forEachMember(F&& f) const {
        for (simdjson::dom::key_value_pair kv : object())
            if (!f(std::string_view(kv.key), DomNode(kv.value))) return false;
        return true;
    }

private:
    // The element as a container; each requires the matching kind.
    simdjson::dom::array array() const { return simdjson::dom::array(e_.get_array().value_unsafe()); }
    simdjson::dom::object object() const { return simdjson::dom::object(e_.get_object().value_unsafe()); }

    simdjson::dom::element e_;
};

// Parses text into this thread's reusable document. Nothing when the document parser cannot
// give exactly what json::parse gives: invalid text, a number beyond 64 bits, or nesting near
// the depth limit. The root stays valid until the next call on this thread.
std::optional<DomNode> parseDocument(std::string_view text);

// Decodes JSON text with decodeRoot(node): from the parser's document where it can hold the
// text, else from a Value tree; a text that does not parse fails at the root with the
// parser's message.
template <class F>
bool decodeText(std::string_view text, Decoder& d, F&& decodeRoot) {
    if (std::optional<DomNode> root = parseDocument(text)) return decodeRoot(*root);
    std::variant<Value, ParseError> parsed = parse(text);
    if (auto* error = std::get_if<ParseError>(&parsed)) return d.fail(std::move(error->message));
    return decodeRoot(ValueNode(std::get<Value>(parsed)));
}

}  // namespace corvane::json
