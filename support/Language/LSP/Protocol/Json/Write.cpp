// Writing values as JSON text, compact and pretty, and the one string escape routine that
// the writer and the quoted rendering of text share.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <simdjson.h>

#include "Language/LSP/Protocol/Json/Value.hpp"
#include "corvane/Blocks.hpp"
#include "corvane/Closing.hpp"
#include "corvane/Nesting.hpp"
#include "corvane/WriteDigits.hpp"

namespace corvane::json {

namespace {

// How each byte of valid UTF-8 text is written: itself, or its escape (a control character,
// '"' or '\\'). Eight bytes in all, so that writing one is a single eight-byte store.
struct Escape {
    char text[7];
    std::uint8_t length;
};

constexpr std::array<Escape, 256> escapes = [] {
    std::array<Escape, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = {{static_cast<char>(c)}, 1};
    constexpr char hex[] = "0123456789abcdef";
    for (int c = 0; c < 0x20; ++c) t[c] = {{'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]}, 6};
    t['\b'] = {{'\\', 'b'}, 2};
    t['\f'] = {{'\\', 'f'}, 2};
    t['\n'] = {{'\\', 'n'}, 2};
    t['\r'] = {{'\\', 'r'}, 2};
    t['\t'] = {{'\\', 't'}, 2};
    t['"'] = {{'\\', '"'}, 2};
    t['\\'] = {{'\\', '\\'}, 2};
    return t;
}();

static_assert(sizeof(Escape) == 8);

bool needsEscape(unsigned char c) { return escapes[c].length > 1; }

void escapeByte(Writer& out, unsigned char c) {
    const Escape& e = escapes[c];
    out.put(std::string_view(e.text, e.length));
}

// Eight bytes at a time: a mask with the top bit of each byte that needs escaping set, exact
// up to its lowest set bit. Bytes are read in little-endian order, so the lowest set bit marks
// the first such byte.
constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;

constexpr std::uint64_t zeroBytes(std::uint64_t w) { return (w - ones) & ~w & highs; }

std::uint64_t specials(std::uint64_t w) {
    const std::uint64_t control = (w - 0x20 * ones) & ~w & highs;
    const std::uint64_t quote = zeroBytes(w ^ ('"' * ones)), backslash = zeroBytes(w ^ ('\\' * ones));
    return control | quote | backslash;
}

// specials(w), and each byte above 0x7f, in fewer steps than the two apart: the tests need
// not clear the top bits of bytes above 0x7f, which are to be marked anyway, and those
// bytes need no test of their own, for the subtractions keep the top bit of every one of
// them whatever borrows into it: 0xa1-0xff less 0x20 (and a borrow) stays above 0x7f, and
// 0x80-0xa0 xored with '"' is 0x82 or 0xa0-0xbf, which less 1 (and a borrow) does too. Below
// the first marked byte every byte is in 0x20-0x7f: subtracting 0x20, or 1 from a byte that
// is not the quote or backslash xored away, borrows from none of them.
std::uint64_t specialsOrNonAscii(std::uint64_t w) {
    return ((w - 0x20 * ones) | ((w ^ ('"' * ones)) - ones) | ((w ^ ('\\' * ones)) - ones)) & highs;
}

// Eight and four bytes from p, as the scans read them (little-endian: the first byte lowest).
std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

std::uint64_t load4(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The length of s's prefix of plain ASCII that needs no escaping, read a word at a time:
// the last word overlaps the ones before it (which were plain, so the first byte it finds
// is the first of s), and a text of under eight bytes is read as one word of its first and
// last four bytes, or of under four, of its first, middle and last byte padded with spaces.
// Reads only s's own bytes.
std::size_t plainPrefix(std::string_view s) {
    const char* p = s.data();
    const std::size_t n = s.size();
    auto at = [](std::uint64_t m) { return static_cast<std::size_t>(std::countr_zero(m)) / 8; };
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 < n; i += 8)
            if (const std::uint64_t m = specialsOrNonAscii(load8(p + i))) return i + at(m);
        const std::uint64_t m = specialsOrNonAscii(load8(p + n - 8));
        return m ? n - 8 + at(m) : n;
    }
    if (n >= 4) {
        const std::uint64_t m = specialsOrNonAscii(load4(p) | load4(p + n - 4) << 32);
        return !m ? n : at(m) < 4 ? at(m) : n - 8 + at(m);
    }
    if (n == 0) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
    const std::uint64_t m = specialsOrNonAscii(0x2020202020000000ull | byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
    return !m ? n : at(m) == 0 ? 0 : at(m) == 1 ? n / 2 : n - 1;
}

// Copies n bytes to `to`, where the writer has room for them; up to 16 bytes (most member
// names and short strings) with two overlapping loads and stores, not a call to memcpy.
void copyText(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        const std::uint64_t head = load8(from), tail = load8(from + n - 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        const std::uint32_t head = static_cast<std::uint32_t>(load4(from)), tail = static_cast<std::uint32_t>(load4(from + n - 4));
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0 && n < 4) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    } else if (n > 16) {
        std::memcpy(to, from, n);
    }
}

// s, plain, between quotes, where the writer has room for s.size() + 2 bytes; gives the end.
char* putQuoted(char* o, std::string_view s) {
    *o++ = '"';
    copyText(o, s.data(), s.size());
    o += s.size();
    *o++ = '"';
    return o;
}

// Writes one byte of valid UTF-8 text at o, escaped if it must be; returns where it ends.
// Stores eight bytes whatever the escape's length.
char* putEscaped(char* o, unsigned char c) {
    std::memcpy(o, &escapes[c], 8);
    return o + escapes[c].length;
}

// Escapes text known to be valid UTF-8 (plain up to `from`), a chunk at a time: room for
// the worst case (six bytes out for each byte in, and the slack of an eight-byte store) is
// made once per chunk, and each eight
// bytes are copied in one store, then patched from the first byte that needs escaping.
void escapeValid(Writer& out, std::string_view s, std::size_t from) {
    constexpr std::size_t chunk = 512;
    out.put(s.substr(0, from));
    for (std::size_t i = from; i < s.size();) {
        const std::size_t end = std::min(s.size(), i + chunk);
        out.reserve((end - i) * 6 + 8);
        char* const start = out.cursor();
        char* o = start;
        for (; i + 8 <= end; i += 8) {
            const std::uint64_t w = load8(s.data() + i);
            std::memcpy(o, &w, 8);
            const std::uint64_t m = specials(w);
            if (m == 0) {
                o += 8;
                continue;
            }
            std::size_t k = static_cast<std::size_t>(std::countr_zero(m)) / 8;
            o += k;
            for (; k < 8; ++k) o = putEscaped(o, static_cast<unsigned char>(s[i + k]));
        }
        for (; i < end; ++i) o = putEscaped(o, static_cast<unsigned char>(s[i]));
        out.advance(static_cast<std::size_t>(o - start));
    }
}

// The length a UTF-8 sequence announces by its lead byte (0 for a byte that cannot lead).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

// Whether s is well-formed UTF-8, sequence by sequence: no overlong form, no surrogate, nothing
// past U+10FFFF, which the second byte's range rules out for the leads that could make one.
bool wellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = sequenceLength(lead);
        if (n == 0 || n > s.size() - i) return false;
        unsigned char low = 0x80, high = 0xbf;  // the second byte's range
        if (lead == 0xe0) low = 0xa0;
        else if (lead == 0xed) high = 0x9f;
        else if (lead == 0xf0) low = 0x90;
        else if (lead == 0xf4) high = 0x8f;
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < low || b > high) return false;
            low = 0x80, high = 0xbf;
        }
        i += n;
    }
    return true;
}

// simdjson's validator, fast on long texts, reaches simdjson's implementation objects, which go
// as the program exits: a text written then (from a static object's destructor) is checked here.
bool validUtf8(std::string_view s) {
    return libraryClosing() ? wellFormedUtf8(s) : simdjson::validate_utf8(s.data(), s.size());
}

// Escapes text that is not valid UTF-8: each ill-formed byte becomes U+FFFD.
void escapeRepairing(Writer& out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = sequenceLength(c);
        if (n == 1) {
            if (needsEscape(c)) escapeByte(out, c);
            else out.put(static_cast<char>(c));
            i += 1;
        } else if (n != 0 && i + n <= s.size() && validUtf8(s.substr(i, n))) {
            out.put(s.substr(i, n));
            i += n;
        } else {
            out.put("\xef\xbf\xbd");
            i += 1;
        }
    }
}

// The writers call themselves down to nesting::callDepth levels and loop below that (see
// corvane/Nesting.hpp).
using nesting::callDepth, nesting::isContainer, nesting::itemCount;

// A container being written by the looping writers: the value, how many of its items are
// written, and (pretty) its indentation.
struct Open {
    const Value* v;
    std::size_t next;
    int depth;
};

void indent(Writer& out, int depth) {
    out.put('\n');
    for (int i = 0; i < depth; ++i) out.put("  ");
}

// The item of an open container that comes next: writes what comes before it (a separator,
// then with `pretty` a new line and indentation, and an object member's key) and returns it.
const Value& nextItem(Writer& out, Open& f, bool pretty) {
    const std::size_t i = f.next++;
    if (i > 0) out.put(',');
    if (pretty) indent(out, f.depth + 1);
    if (f.v->isArray()) return f.v->asArray()[i];
    const MemberRef& m = f.v->asObject().members()[i];
    writeString(out, m.first);
    out.put(pretty ? std::string_view(": ") : std::string_view(":"));
    return m.second;
}

// GCC would clone writeContainer for each constant depth it is called with and then stop
// inlining the writer's reserve into it, which costs the common case several per cent.
#if defined(__GNUC__) && !defined(__clang__)
#define CORVANE_NO_CLONES __attribute__((noclone))
#else
#define CORVANE_NO_CLONES
#endif

CORVANE_NO_CLONES void writeContainer(Writer& out, const Value& v, int depth);

// Most of the protocol's numbers are small (columns, kinds, flags): one or two digits go
// without a call.
[[gnu::always_inline]] inline void writeInt(Writer& out, std::int64_t i) {
    const auto u = static_cast<std::uint64_t>(i);
    if (u < 10) return out.put(static_cast<char>('0' + u));
    if (u >= 100) return writeDigits(out, i);
    out.reserve(2);
    out.putUnchecked(static_cast<char>('0' + u / 10));
    out.putUnchecked(static_cast<char>('0' + u % 10));
}

// Any value: an array or object through writeContainer, at `depth` levels of them down,
// anything else in place, so that an item costs no call of its own.
[[gnu::always_inline]] inline void writeValue(Writer& out, const Value& v, int depth) {
    switch (v.kind()) {
    case Kind::Null: out.put("null"); return;
    case Kind::Bool: out.put(v.asBool() ? "true" : "false"); return;
    case Kind::Number:
        if (Blocks::isInt(v)) return writeInt(out, Blocks::intOf(v));  // no Number made for the common case
        writeNumber(out, v.asNumber());
        return;
    case Kind::String: writeString(out, v.asString()); return;
    case Kind::Array:
    case Kind::Object: writeContainer(out, v, depth); return;
    }
}

// An object member's name and its colon, after a comma unless it is the first member: one
// reserve and no call for a plain name, as most are.
void writeKey(Writer& out, std::string_view k, bool first) {
    if (plainPrefix(k) != k.size()) {
        if (!first) out.put(',');
        writeString(out, k);
        out.put(':');
        return;
    }
    out.reserve(k.size() + 4);
    char* const start = out.cursor();
    char* o = start;
    if (!first) *o++ = ',';
    o = putQuoted(o, k);
    *o++ = ':';
    out.advance(static_cast<std::size_t>(o - start));
}

// The rest of writeContainer below callDepth levels (kept out of the common path).
[[gnu::cold, gnu::noinline]] void writeLooping(Writer& out, const Value& v) {
    std::vector<Open> stack{{&v, 0, 0}};
    out.put(v.isArray() ? '[' : '{');
    while (!stack.empty()) {
        Open& f = stack.back();
        if (f.next == itemCount(*f.v)) {
            out.put(f.v->isArray() ? ']' : '}');
            stack.pop_back();
            continue;
        }
        const Value& item = nextItem(out, f, false);
        if (isContainer(item)) {
            out.put(item.isArray() ? '[' : '{');
            stack.push_back({&item, 0, 0});  // f is stale from here
        } else {
            writeValue(out, item, 0);  // goes no further down
        }
    }
}

void writeContainer(Writer& out, const Value& v, int depth) {
    if (depth >= callDepth) return writeLooping(out, v);
    if (v.isArray()) {
        out.put('[');
        bool first = true;
        for (const Value& e : v.asArray()) {
            if (!first) out.put(',');
            first = false;
            writeValue(out, e, depth + 1);
        }
        out.put(']');
        return;
    }
    out.put('{');
    bool first = true;
    for (const auto& [k, e] : v.asObject()) {
        writeKey(out, k, first);
        first = false;
        writeValue(out, e, depth + 1);
    }
    out.put('}');
}

bool hasItems(const Value& v) { return isContainer(v) && itemCount(v) > 0; }

// The rest of writePretty for an array or object with items, at indentation `depth`.
[[gnu::cold, gnu::noinline]] void writePrettyLooping(Writer& out, const Value& v, int depth) {
    std::vector<Open> stack{{&v, 0, depth}};
    out.put(v.isArray() ? '[' : '{');
    while (!stack.empty()) {
        Open& f = stack.back();
        if (f.next == itemCount(*f.v)) {
            indent(out, f.depth);
            out.put(f.v->isArray() ? ']' : '}');
            stack.pop_back();
            continue;
        }
        const Value& item = nextItem(out, f, true);
        if (hasItems(item)) {
            out.put(item.isArray() ? '[' : '{');
            stack.push_back({&item, 0, f.depth + 1});  // f is stale from here
        } else {
            writeValue(out, item, 0);  // goes no further down
        }
    }
}

void writePretty(Writer& out, const Value& v, int depth) {
    if (depth >= callDepth && hasItems(v)) {
        writePrettyLooping(out, v, depth);
    } else if (v.isArray() && !v.asArray().empty()) {
        out.put('[');
        bool first = true;
        for (const Value& e : v.asArray()) {
            if (!first) out.put(',');
            first = false;
            indent(out, depth + 1);
            writePretty(out, e, depth + 1);
        }
        indent(out, depth);
        out.put(']');
    } else if (v.isObject() && !v.asObject().empty()) {
        out.put('{');
        bool first = true;
        for (const auto& [k, e] : v.asObject()) {
            if (!first) out.put(',');
            first = false;
            indent(out, depth + 1);
            writeString(out, k);
            out.put(": ");
            writePretty(out, e, depth + 1);
        }
        indent(out, depth);
        out.put('}');
    } else {
        writeValue(out, v, 0);
    }
}

}  // namespace

void Writer::grow(std::size_t n) {
    const std::size_t used = this->used();
    // A text of its own (an encode or json::write of one message) starts with room for a
    // small message, so that one of a few hundred bytes grows once rather than four times;
    // text added to a longer string (show's strings and keys) grows by what it needs.
    constexpr std::size_t firstRoom = 512;
    const std::size_t written = used - start_;
    out_.resize(used + n + (start_ == 0 ? std::max(written, firstRoom) : written) + 64);
    next_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

void writeString(Writer& out, std::string_view s) {
    // Most protocol strings (member names, identifiers, URIs) are plain ASCII: copy them.
    const std::size_t first = plainPrefix(s);
    out.reserve(s.size() + 2);
    if (first == s.size()) {
        char* const start = out.cursor();
        out.advance(static_cast<std::size_t>(putQuoted(start, s) - start));
        return;
    }
    out.putUnchecked('"');
    if (validUtf8(s.substr(first))) escapeValid(out, s, first);
    else escapeRepairing(out, s);
    out.put('"');
}

void writeString(std::string& out, std::string_view s) {
    Writer w(out);
    writeString(w, s);
}

namespace {

// A decimal in plain or exponent notation, whichever is shorter (plain on a tie), as
// std::to_chars chooses for a double: 123456789012345678901234567890 and
// 1.00000000000000000001 stay plain, 1e400 and 1e-400 take an exponent, so the text stays
// short whatever the exponent. The exponent is written without '+' or leading zeros.
void writeDecimal(Writer& out, const Number::Decimal& x) {
    const std::string_view digits = x.digits, exponent = x.exponent;
    const auto n = static_cast<std::int64_t>(digits.size());
    const std::size_t exponential = digits.size() + (n > 1) + 1 + exponent.size();
    std::int64_t e = 0;  // the exponent's value, when it is short enough to matter
    const bool small = exponent.size() <= 18;
    if (small) std::from_chars(exponent.data(), exponent.data() + exponent.size(), e);
    const std::int64_t plain = !small ? std::numeric_limits<std::int64_t>::max() : e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n + 1 - e;
    if (x.negative) out.put('-');
    if (plain > static_cast<std::int64_t>(exponential)) {
        out.put(digits[0]);
        if (n > 1) {
            out.put('.');
            out.put(digits.substr(1));
        }
        out.put('e');
        out.put(exponent);
    } else if (e >= n - 1) {
        out.put(digits);
        for (std::int64_t i = n - 1; i < e; ++i) out.put('0');
    } else if (e >= 0) {
        out.put(digits.substr(0, static_cast<std::size_t>(e + 1)));
        out.put('.');
        out.put(digits.substr(static_cast<std::size_t>(e + 1)));
    } else {
        out.put("0.");
        for (std::int64_t i = -1; i > e; --i) out.put('0');
        out.put(digits);
    }
}

// Drops the leading zeros of the exponent of a text that std::to_chars wrote in scientific
// form ("7e-04" becomes "7e-4"); gives the text's new end.
char* trimExponent(char* begin, char* end) {
    char* digits = std::find(begin, end, 'e') + 2;  // after the exponent's sign, which to_chars always writes
    char* from = digits;
    while (end - from > 1 && *from == '0') ++from;
    return std::copy(from, end, digits);
}

// A double in its shortest form: its shortest digits (those std::to_chars gives, which read
// back as the same double), in plain or exponent notation, whichever is shorter (plain on a
// tie), the exponent without leading zeros. std::to_chars chooses so too, but weighs an
// exponent of two digits at least. A whole double (beyond 64 bits here) takes an exponent,
// the form a double takes here (-0 is the one bare integer a double has). At `at`, which
// has room for 32 bytes; gives the text's end.
char* writeDouble(char* at, double d) {
    char* end = std::to_chars(at, at + 32, d).ptr;
    const std::string_view text(at, static_cast<std::size_t>(end - at));
    if (text.find('e') != std::string_view::npos) return trimExponent(at, end);
    if (text.find('.') == std::string_view::npos) {
        if (d == 0) return end;
        return trimExponent(at, std::to_chars(at, at + 32, d, std::chars_format::scientific).ptr);
    }
    // Plain, as to_chars chose; below 0.01 the exponent notation may be shorter once trimmed.
    if (std::fabs(d) >= 0.01) return end;
    char exponential[32];
    char* exponentialEnd = trimExponent(exponential, std::to_chars(exponential, exponential + 32, d, std::chars_format::scientific).ptr);
    if (exponentialEnd - exponential >= end - at) return end;
    return std::copy(exponential, exponentialEnd, at);
}

}  // namespace

void writeNumber(Writer& out, const Number& n) {
    out.reserve(32);
    char* at = out.cursor();
    std::to_chars_result r{};
    switch (n.repr()) {
    case Number::Repr::Int: r = std::to_chars(at, at + 32, n.asInt()); break;
    case Number::Repr::UInt: r = std::to_chars(at, at + 32, n.asUInt()); break;
    case Number::Repr::Double:
        // JSON has no NaN or infinity; such a number (never parsed, only built) writes as null.
        if (!std::isfinite(n.asDouble())) {
            out.putUnchecked("null");
            return;
        }
        r.ptr = writeDouble(at, n.asDouble());
        break;
    case Number::Repr::Big: writeDecimal(out, n.decimal()); return;
    }
    out.advance(static_cast<std::size_t>(r.ptr - at));
}

void writeNumber(std::string& out, const Number& n) {
    Writer w(out);
    writeNumber(w, n);
}

void write(Writer& out, const Value& v) { writeValue(out, v, 0); }

void write(std::string& out, const Value& v) {
    Writer w(out);
    writeValue(w, v, 0);
}

std::string write(const Value& v) {
    std::string out;
    write(out, v);
    return out;
}

std::string prettyJSON(const Value& v) {
    std::string out;
    {
        Writer w(out);
        writePretty(w, v, 0);
    }
    return out;
}

}  // namespace corvane::json
