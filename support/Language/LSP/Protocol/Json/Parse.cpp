// Parsing JSON text into our own value model with simdjson, which validates UTF-8,
// structure, literals, strings and numbers. The document parser (fast on every CPU) does
// the work, through the same document and number reader as decoding text (corvane/Dom.hpp),
// so both read every number alike. Where it refuses the text, a walk over its structural
// index tells where the text goes wrong (corvane/TextFault.hpp); the on-demand reader builds
// the value only where the parser refused a number the value model holds.
#include "Language/LSP/Protocol/Json/Parse.hpp"

#include <simdjson.h>

#include <algorithm>
#include <new>
#include <optional>

#include "corvane/Buffers.hpp"
#include "corvane/Dom.hpp"

namespace corvane::json {

namespace {

namespace od = simdjson::ondemand;

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Builder {
    std::string problem;  // our own errors (depth, number syntax); simdjson's come as codes
    const char* rootNumberEnd = nullptr;  // where a document that is one number ends

    // Every number is read exactly from its text, once its syntax is checked.
    template <class V>
    simdjson::error_code number(V& v, Value& out) {
        od::number n;
        [[maybe_unused]] const auto read = v.get_number().get(n);  // reads the value as the walk expects
        std::string_view raw;
        auto token = v.raw_json_token();  // a plain view for a value, a result for a document
        if constexpr (std::is_same_v<decltype(token), std::string_view>) {
            raw = trimRight(token);
        } else {
            if (auto e = std::move(token).get(raw)) return e;
            raw = trimRight(raw);
            rootNumberEnd = raw.data() + raw.size();
        }
        if (!isJsonNumber(raw)) return simdjson::NUMBER_ERROR;
        out = Value(Number::fromText(raw));
        return simdjson::SUCCESS;
    }

    template <class V>
    simdjson::error_code build(V& v, Value& out, std::size_t depth) {
        od::json_type type;
        if (auto e = v.type().get(type)) return e;
        switch (type) {
        case od::json_type::null: {
            bool isNull = false;
            if (auto e = v.is_null().get(isNull)) return e;
            if (!isNull) return simdjson::N_ATOM_ERROR;
            return simdjson::SUCCESS;
        }
        case od::json_type::boolean: {
            bool b = false;
            if (auto e = v.get_bool().get(b)) return e;
            out = Value(b);
            return simdjson::SUCCESS;
        }
        case od::json_type::number: return number(v, out);
        case od::json_type::string: {
            std::string_view s;
            if (auto e = v.get_string().get(s)) return e;
            out = Value(s);
            return simdjson::SUCCESS;
        }
        case od::json_type::array: {
            if (depth >= maxDepth) return tooDeep();
            od::array a;
            if (auto e = v.get_array().get(a)) return e;
            Array items;
            for (auto element : a) {
                od::value ev;
                if (auto e = std::move(element).get(ev)) return e;
                Value item;
                if (auto e = build(ev, item, depth + 1)) return e;
                items.push_back(std::move(item));
            }
            out = Value(std::move(items));
            return simdjson::SUCCESS;
        }
        case od::json_type::object: {
            if (depth >= maxDepth) return tooDeep();
            od::object o;
            if (auto e = v.get_object().get(o)) return e;
            std::vector<Member> members;
            for (auto field : o) {
                od::field f;
                if (auto e = std::move(field).get(f)) return e;
                std::string_view key;
                if (auto e = f.unescaped_key().get(key)) return e;
                std::string ownedKey(key);  // the key's buffer is reused by the next string
                Value item;
                if (auto e = build(f.value(), item, depth + 1)) return e;
                members.emplace_back(std::move(ownedKey), std::move(item));
            }
            out = Value(Object::fromMembers(std::move(members)));
            return simdjson::SUCCESS;
        }
        }
        return simdjson::TAPE_ERROR;
    }

    simdjson::error_code tooDeep() {
        problem = "nesting deeper than " + std::to_string(maxDepth) + " levels";
        return simdjson::DEPTH_ERROR;
    }
};

// The error for a text that nests deeper than maxDepth, found as a whole (no offset to tell).
ParseError nestedTooDeep(std::size_t length) {
    return ParseError{"invalid JSON: nesting deeper than " + std::to_string(maxDepth) + " levels", length};
}

// The error when memory runs out: the text is not at fault, and no byte of it is named.
ParseError outOfMemory(std::size_t length) { return ParseError{outOfMemoryMessage, length}; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// This thread's on-demand parser, kept for the next call; its buffers are given back once a
// text is parsed if keeping them would hold more than keptBytesLimit bytes.
od::parser& onDemandParser() {
    thread_local od::parser parser;
    return parser;
}

// The on-demand path, for a text whose only fault to the document parser is a number it cannot
// hold: a value, or an error with the offset where it was noticed (the text's length where the
// reader cannot tell).
std::variant<Value, ParseError> parseOnDemand(const simdjson::padded_string& padded, std::size_t length) {
    noteUncountedGrowth();  // its buffers are counted after the parse
    od::parser& parser = onDemandParser();
    Builder builder;
    od::document doc;
    auto fail = [&](simdjson::error_code e, std::size_t offset) -> std::variant<Value, ParseError> {
        std::string what = !builder.problem.empty() ? builder.problem : simdjson::error_message(e);
        return ParseError{"invalid JSON at byte " + std::to_string(offset) + ": " + what, offset};
    };
    if (auto e = parser.iterate(padded).get(doc)) return e == simdjson::MEMALLOC ? outOfMemory(length) : fail(e, length);
    // After a failed walk the reader's position can fall back to the start; the end of the
    // text is then the honest answer (the fault is somewhere before it).
    auto here = [&]() -> std::size_t {
        const char* at = nullptr;
        if (doc.current_location().get(at) != simdjson::SUCCESS || at == nullptr || at == padded.data()) return length;
        return std::min(length, static_cast<std::size_t>(at - padded.data()));
    };
    Value out;
    if (auto e = builder.build(doc, out, 0)) return fail(e, here());
    // Anything left after the value is trailing content.
    if (builder.rootNumberEnd != nullptr) {
        const char* end = padded.data() + length;
        for (const char* p = builder.rootNumberEnd; p < end; ++p)
            if (!isBlank(*p)) return fail(simdjson::TRAILING_CONTENT, static_cast<std::size_t>(p - padded.data()));
    } else {
        const char* at = nullptr;
        if (doc.current_location().get(at) == simdjson::SUCCESS && at != nullptr)
            return fail(simdjson::TRAILING_CONTENT, here());
    }
    return out;
}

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

std::variant<Value, ParseError> parseRefused(std::string_view text, simdjson::error_code refusal,
                                             const std::optional<TextFault>& fault) {
    if (refusal == simdjson::MEMALLOC) return outOfMemory(text.size());
    if (refusal == simdjson::DEPTH_ERROR) return nestedTooDeep(text.size());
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
    if (refusal != simdjson::NUMBER_ERROR) return at(text.size(), simdjson::error_message(refusal));
    // No fault in the text: the parser refused a number the value model holds (one that its
    // stand-in did not cover); the on-demand reader builds the value.
    struct Release {
        ~Release() {
            if (keptBufferBytes() > keptBytesLimit) onDemandParser() = od::parser();
        }
    } release;
    const simdjson::padded_string padded(text);
    if (padded.data() == nullptr) return outOfMemory(text.size());
    return parseOnDemand(padded, text.size());
}

std::size_t onDemandTextCapacity() { return onDemandParser().capacity(); }

std::size_t onDemandBufferBytes() {
    const std::size_t capacity = onDemandParser().capacity();
    return indexBytes(capacity) + 5 * capacity / 3;  // its structural index and string buffer
}

}  // namespace corvane::json
