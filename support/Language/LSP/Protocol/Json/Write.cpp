// Writing values as JSON text, compact and pretty, and the one string escape routine that
// the writer and the quoted rendering of text share.
#include <array>
#include <charconv>
#include <cmath>

#include <simdjson.h>

#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane::json {

namespace {

// 1 where a byte cannot be copied as it is: control characters, '"', '\\'.
constexpr std::array<bool, 256> needsEscape = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

void escapeByte(std::string& out, unsigned char c) {
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
        static constexpr char hex[] = "0123456789abcdef";
        const char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out.append(u, 6);
    }
    }
}

// Escapes text known to be valid UTF-8, copying runs of plain bytes in one go.
void escapeValid(std::string& out, std::string_view s) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!needsEscape[c]) continue;
        out.append(s.data() + run, i - run);
        escapeByte(out, c);
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
}

// The length a UTF-8 sequence announces by its lead byte (0 for a byte that cannot lead).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

// Escapes text that is not valid UTF-8: each ill-formed byte becomes U+FFFD. Whether a
// sequence is well formed is left to simdjson's validator.
void escapeRepairing(std::string& out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = sequenceLength(c);
        if (n == 1) {
            if (needsEscape[c]) escapeByte(out, c);
            else out += static_cast<char>(c);
            i += 1;
        } else if (n != 0 && i + n <= s.size() && simdjson::validate_utf8(s.data() + i, n)) {
            out.append(s.data() + i, n);
            i += n;
        } else {
            out += "\xef\xbf\xbd";
            i += 1;
        }
    }
}

void writeValue(std::string& out, const Value& v) {
    switch (v.kind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += v.asBool() ? "true" : "false"; return;
    case Kind::Number: writeNumber(out, v.asNumber()); return;
    case Kind::String: writeString(out, v.asString()); return;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const Value& e : v.asArray()) {
            if (!first) out += ',';
            first = false;
            writeValue(out, e);
        }
        out += ']';
        return;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.asObject()) {
            if (!first) out += ',';
            first = false;
            writeString(out, k);
            out += ':';
            writeValue(out, e);
        }
        out += '}';
        return;
    }
    }
}

void indent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void writePretty(std::string& out, const Value& v, int depth) {
    if (v.isArray() && !v.asArray().empty()) {
        out += '[';
        bool first = true;
        for (const Value& e : v.asArray()) {
            if (!first) out += ',';
            first = false;
            indent(out, depth + 1);
            writePretty(out, e, depth + 1);
        }
        indent(out, depth);
        out += ']';
    } else if (v.isObject() && !v.asObject().empty()) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.asObject()) {
            if (!first) out += ',';
            first = false;
            indent(out, depth + 1);
            writeString(out, k);
            out += ": ";
            writePretty(out, e, depth + 1);
        }
        indent(out, depth);
        out += '}';
    } else {
        writeValue(out, v);
    }
}

}  // namespace

void writeString(std::string& out, std::string_view s) {
    out.reserve(out.size() + s.size() + 2);
    out += '"';
    // Most protocol strings (member names, identifiers, URIs) are plain ASCII: copy them.
    bool plain = true;
    for (char c : s) plain &= static_cast<unsigned char>(c) < 0x80 && !needsEscape[static_cast<unsigned char>(c)];
    if (plain) out.append(s);
    else if (simdjson::validate_utf8(s.data(), s.size())) escapeValid(out, s);
    else escapeRepairing(out, s);
    out += '"';
}

void writeNumber(std::string& out, const Number& n) {
    char buf[32];
    std::to_chars_result r{};
    switch (n.repr()) {
    case Number::Repr::Int: r = std::to_chars(buf, buf + sizeof buf, n.asInt()); break;
    case Number::Repr::UInt: r = std::to_chars(buf, buf + sizeof buf, n.asUInt()); break;
    case Number::Repr::Double:
        // JSON has no NaN or infinity; such a number (never parsed, only built) writes as null.
        if (!std::isfinite(n.asDouble())) {
            out += "null";
            return;
        }
        r = std::to_chars(buf, buf + sizeof buf, n.asDouble());  // shortest text that reads back exactly
        // An integral double beyond 64 bits may come out as a bare integer, which would read
        // back as a big integer: give it an exponent so it reads back as the same double.
        if (std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)).find_first_of(".e") == std::string_view::npos)
            r = std::to_chars(buf, buf + sizeof buf, n.asDouble(), std::chars_format::scientific);
        break;
    case Number::Repr::Big: out += n.bigText(); return;
    }
    out.append(buf, r.ptr);
}

void write(std::string& out, const Value& v) { writeValue(out, v); }

std::string write(const Value& v) {
    std::string out;
    writeValue(out, v);
    return out;
}

std::string prettyJSON(const Value& v) {
    std::string out;
    writePretty(out, v, 0);
    return out;
}

}  // namespace corvane::json
