// Parsing JSON text into our own value model with simdjson, which validates UTF-8,
// structure, literals, strings and numbers. The document parser (fast on every CPU) does
// the work; the on-demand reader takes over in the two cases it cannot serve: a number too
// large for 64 bits or a double (kept as its text once its syntax is checked), and telling
// where in the text an error is.
#include "Language/LSP/Protocol/Json/Parse.hpp"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "corvane/Buffers.hpp"

namespace corvane::json {

namespace {

namespace od = simdjson::ondemand;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        return i > start;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0') ++i;
    else if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Builder {
    std::string problem;  // our own errors (depth, number syntax); simdjson's come as codes
    const char* rootNumberEnd = nullptr;  // where a document that is one number ends

    // Integers that fit 64 bits are read by simdjson; larger integers are kept as their text;
    // other numbers are read from their text as a double, or kept as text beyond its range.
    template <class V>
    simdjson::error_code number(V& v, Value& out) {
        od::number n;
        const bool read = v.get_number().get(n) == simdjson::SUCCESS;
        if (read && n.is_int64()) {
            out = Value(n.get_int64());
            return simdjson::SUCCESS;
        }
        if (read && n.is_uint64()) {
            out = Value(n.get_uint64());
            return simdjson::SUCCESS;
        }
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
        if (raw.find_first_of(".eE") == std::string_view::npos) {
            out = Value(Number::big(std::string(raw)));  // an integer beyond 64 bits, kept exact
            return simdjson::SUCCESS;
        }
        double d = 0;
        const auto r = std::from_chars(raw.data(), raw.data() + raw.size(), d);
        if (r.ec == std::errc() && r.ptr == raw.data() + raw.size() && std::isfinite(d) && (d != 0 || isZero(raw)))
            out = Value(d);
        else if (tooSmallForADouble(raw))
            out = Value(0.0);  // as the document parser reads it, so both paths agree
        else
            out = Value(Number::big(std::string(raw)));
        return simdjson::SUCCESS;
    }

    // Whether a number no double holds is so close to zero that it rounds to zero (1e-400),
    // rather than too large (1e400): its decimal magnitude, the exponent plus the place of
    // its first significant digit, is negative.
    static bool tooSmallForADouble(std::string_view raw) {
        const std::size_t e = raw.find_first_of("eE");
        const std::string_view mantissa = raw.substr(0, e);
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::size_t i = e + 1;
            const bool negative = i < raw.size() && raw[i] == '-';
            if (i < raw.size() && (raw[i] == '-' || raw[i] == '+')) ++i;
            for (; i < raw.size(); ++i) exponent = std::min(exponent * 10 + (raw[i] - '0'), 1'000'000'000LL);
            if (negative) exponent = -exponent;
        }
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        if (first == std::string_view::npos) return true;  // all zeros
        const long long place = first < point ? static_cast<long long>(point - first) - 1
                                              : -static_cast<long long>(first - point);
        return exponent + place < 0;
    }

    // Whether a number's text denotes zero (so a double of 0 is exact, not an underflow).
    static bool isZero(std::string_view raw) {
        for (char c : raw) {
            if (c == 'e' || c == 'E') break;
            if (c >= '1' && c <= '9') return false;
        }
        return true;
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
            out = Value();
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

// Builds a value from simdjson's document tree; false when containers nest deeper than
// maxDepth (simdjson's own limit does not count an empty innermost container).
bool fromElement(simdjson::dom::element e, Value& out, std::size_t depth) {
    using simdjson::dom::element_type;
    switch (e.type()) {
    case element_type::NULL_VALUE: out = Value(); return true;
    case element_type::BOOL: out = Value(bool(e.get_bool().value_unsafe())); return true;
    case element_type::INT64: out = Value(std::int64_t(e.get_int64().value_unsafe())); return true;
    case element_type::UINT64: out = Value(std::uint64_t(e.get_uint64().value_unsafe())); return true;
    case element_type::DOUBLE: out = Value(double(e.get_double().value_unsafe())); return true;
    case element_type::STRING: out = Value(std::string_view(e.get_string().value_unsafe())); return true;
    case element_type::ARRAY: {
        if (depth >= maxDepth) return false;
        simdjson::dom::array a = e.get_array().value_unsafe();
        Array items(a.size());
        std::size_t i = 0;
        for (simdjson::dom::element item : a)
            if (!fromElement(item, items[i++], depth + 1)) return false;
        out = Value(std::move(items));
        return true;
    }
    case element_type::OBJECT: {
        if (depth >= maxDepth) return false;
        simdjson::dom::object o = e.get_object().value_unsafe();
        std::vector<Member> members;
        members.reserve(o.size());
        for (simdjson::dom::key_value_pair kv : o) {
            members.emplace_back(std::string(kv.key), Value());
            if (!fromElement(kv.value, members.back().second, depth + 1)) return false;
        }
        out = Value(Object::fromMembers(std::move(members)));
        return true;
    }
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// This thread's parsers, kept for the next call; the buffers of a text above keptTextSize are
// given back once it is parsed.
struct TreeParser {
    // simdjson counts the document itself as a level.
    static constexpr std::size_t depth = maxDepth + 1;
    simdjson::dom::parser parser{simdjson::SIMDJSON_MAXSIZE_BYTES};
    TreeParser() { ignoreAllocationError(parser.allocate(initialTextCapacity, depth)); }
};

TreeParser& treeParser() {
    thread_local TreeParser p;
    return p;
}

od::parser& onDemandParser() {
    thread_local od::parser parser;
    return parser;
}

// The on-demand path: a value, or an error with the offset where it was noticed (the
// text's length where the reader cannot tell).
std::variant<Value, ParseError> parseOnDemand(const simdjson::padded_string& padded, std::size_t length,
                                              simdjson::error_code documentError) {
    od::parser& parser = onDemandParser();
    Builder builder;
    od::document doc;
    // The document parser's verdict names the fault best, except for numbers it cannot hold.
    const bool numberTrouble = documentError == simdjson::NUMBER_ERROR;
    auto fail = [&](simdjson::error_code e, std::size_t offset) -> std::variant<Value, ParseError> {
        std::string what = !builder.problem.empty() ? builder.problem
                           : numberTrouble          ? simdjson::error_message(e)
                                                    : simdjson::error_message(documentError);
        return ParseError{"invalid JSON at byte " + std::to_string(offset) + ": " + what, offset};
    };
    if (auto e = parser.iterate(padded).get(doc)) return fail(e, length);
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
    // The document parser refused the text for a reason the walk did not meet again (it
    // checks some things the on-demand walk skips): report its verdict.
    if (!numberTrouble) return fail(documentError, length);
    return out;
}

}  // namespace

std::variant<Value, ParseError> parse(std::string_view text) {
    simdjson::dom::parser& parser = treeParser().parser;
    simdjson::padded_string padded(text);
    simdjson::dom::element root;
    const simdjson::error_code e = parser.parse(padded).get(root);
    const ParseError tooDeep{"invalid JSON: nesting deeper than " + std::to_string(maxDepth) + " levels", text.size()};
    if (e == simdjson::SUCCESS) {
        if (text.size() > keptTextSize) {  // the tree is built from the tape alone
            padded = simdjson::padded_string();
            releaseLargeIndex(parser, TreeParser::depth);
        }
        Value out;
        const bool built = fromElement(root, out, 0);
        releaseLarge(parser, TreeParser::depth);
        if (!built) return tooDeep;
        return out;
    }
    releaseLarge(parser, TreeParser::depth);  // before the on-demand parser makes buffers of its own
    if (e == simdjson::DEPTH_ERROR) return tooDeep;
    std::variant<Value, ParseError> out = parseOnDemand(padded, text.size(), e);
    od::parser& onDemand = onDemandParser();
    if (onDemand.capacity() > keptTextSize) ignoreAllocationError(onDemand.allocate(initialTextCapacity, onDemand.max_depth()));
    return out;
}

std::size_t parseTextCapacity() { return std::max(textCapacity(treeParser().parser), onDemandParser().capacity()); }

}  // namespace corvane::json
