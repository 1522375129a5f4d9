#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "Language/LSP/Protocol/Core/Codec.hpp"
#include "Language/LSP/Protocol/Core/Vocabulary.hpp"

#include "corvane/FromChars.hpp"

namespace corvane::core {

void sortByKey(std::vector<KeyAt>& members) {
    auto byKey = [](const KeyAt& a, const KeyAt& b) { return a.key < b.key; };
    if (!std::is_sorted(members.begin(), members.end(), byKey)) std::stable_sort(members.begin(), members.end(), byKey);
}

std::ostream& writeShown(std::ostream& os, const std::string& text) { return os << text; }

namespace {

// Counts the members of the values in `pending` and of everything within them, with a stack
// of its own: an untyped value built in code may nest deeper than calls can go.
std::size_t membersBelow(std::vector<const Value*>& pending) {
    std::size_t n = 0;
    auto queue = [&](const Value& item) {
        if (item.isObject() || item.isArray()) pending.push_back(&item);
    };
    while (!pending.empty()) {
        const Value& at = *pending.back();
        pending.pop_back();
        if (at.isObject()) {
            n += at.asObject().size();
            for (const auto& [key, item] : at.asObject()) queue(item);
        } else {
            for (const Value& item : at.asArray()) queue(item);
        }
    }
    return n;
}

}  // namespace

std::size_t membersWithin(const Value& x) {
    if (!x.isObject() && !x.isArray()) return 0;
    std::vector<const Value*> pending{&x};
    return membersBelow(pending);
}

std::size_t membersWithin(const JsonObject& x) {
    std::vector<const Value*> pending;
    for (const auto& [key, item] : x)
        if (item.isObject() || item.isArray()) pending.push_back(&item);
    return x.size() + membersBelow(pending);
}

namespace {

// "parsing <what> failed, the number <n> <problem>"
bool failNumber(Decoder& d, std::string_view what, const json::Number& n, std::string_view problem) {
    if (d.quiet) return d.fail({});
    std::string m = "parsing ";
    m += what;
    m += " failed, the number ";
    json::writeNumber(m, n);
    m += ' ';
    m += problem;
    return d.fail(std::move(m));
}

bool isWhole(const json::Number::Decimal& x) {
    if (x.exponent[0] == '-') return false;
    if (x.exponent.size() > 18) return true;  // an exponent beyond any text's digits
    return std::stoll(x.exponent) >= static_cast<long long>(x.digits.size()) - 1;
}

// Takes a number whose exact value is whole and within I's range; fails for any other. A
// number's canonical form makes that a matter of its form: every whole number that fits 64
// bits is an Int or a UInt, whatever its spelling (1.0, 1e2, 100e-2, 9007199254740993.0).
template <class I>
bool integerIn(const json::Number& n, I& out, std::string_view what, Decoder& d) {
    constexpr std::string_view outside = "is outside its range";
    switch (n.repr()) {
    case json::Number::Repr::Int:
        if (n.asInt() < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            (n.asInt() > 0 && static_cast<std::uint64_t>(n.asInt()) > std::numeric_limits<I>::max()))
            return failNumber(d, what, n, outside);
        out = static_cast<I>(n.asInt());
        return true;
    case json::Number::Repr::UInt:
        if (n.asUInt() > std::numeric_limits<I>::max()) return failNumber(d, what, n, outside);
        out = static_cast<I>(n.asUInt());
        return true;
    case json::Number::Repr::Double:
        if (n.asDouble() == 0) {  // -0: zero, whatever its sign
            out = 0;
            return true;
        }
        // A whole number held as a double is one beyond 64 bits (1e20): out of range too.
        return failNumber(d, what, n, std::trunc(n.asDouble()) == n.asDouble() ? outside : "is not an integer");
    case json::Number::Repr::Big:
        // Whole when its exponent reaches its last digit; then beyond 64 bits.
        return failNumber(d, what, n, isWhole(n.decimal()) ? outside : "is not an integer");
    }
    return failNumber(d, what, n, outside);
}

}  // namespace

bool decodeInt32(const json::Number& n, Int32& out, Decoder& d) { return integerIn(n, out, "Int32", d); }
bool decodeUInt(const json::Number& n, UInt& out, Decoder& d) { return integerIn(n, out, "UInt", d); }

// JSON has no NaN or infinity: such a component (only code can make one) is written as null,
// in the value tree as in the text.
Value encodeFloat(Float x) {
    if (!std::isfinite(x)) return Value();
    if (x == 0) return Value(0);  // -0 too: floats compare and hash it as 0
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return Value(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}

void renderFloat(std::string& out, int prec, Float x) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    parenthesised(out, std::signbit(x) && prec > 6, [&] { out.append(buf, r.ptr); });
}

namespace {

// The float nearest to a number, in one rounding from its exact decimal: through a double, a
// number just beside the midpoint of two floats becomes that midpoint and is then rounded to
// even, maybe away from it. False beyond a float's range; below its least value it is a zero.
bool nearestFloat(const json::Number& n, Float& out) {
    switch (n.repr()) {
    case json::Number::Repr::Int: out = static_cast<Float>(n.asInt()); return true;
    case json::Number::Repr::UInt: out = static_cast<Float>(n.asUInt()); return true;
    default: break;
    }
    const double near = n.approx();
    if (std::isnan(near)) return false;  // only code makes these, and JSON has none
    std::string text;
    json::writeNumber(text, n);  // the exact decimal: a double's shortest text is its value here
    const auto r = json::fromChars(text.data(), text.data() + text.size(), out);
    if (r.ec == std::errc::result_out_of_range && std::fabs(near) < 1) out = std::signbit(near) ? -0.0f : 0.0f;
    else if (r.ec != std::errc()) return false;
    return true;
}

}  // namespace

// A number a float cannot hold exactly is rounded to the nearest float: a change the union
// decoder takes into account.
bool decodeFloat(const json::Number& n, Float& out, Decoder& d) {
    if (!nearestFloat(n, out)) return failNumber(d, "Float", n, "is outside its range");
    if (!(encodeFloat(out).asNumber() == n)) d.lose();
    return true;
}

std::strong_ordering orderFloat(Float a, Float b) {
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb) return na <=> nb;  // every NaN is equal to every other and after all numbers
    if (a < b) return std::strong_ordering::less;
    if (b < a) return std::strong_ordering::greater;
    return std::strong_ordering::equal;  // includes -0 and 0
}

}  // namespace corvane::core
