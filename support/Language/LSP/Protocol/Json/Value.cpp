#include "Language/LSP/Protocol/Json/Value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Language/LSP/Protocol/Hashing.hpp"
#include "corvane/Blocks.hpp"
#include "corvane/FromChars.hpp"
#include "corvane/KeepLastKey.hpp"
#include "corvane/Nesting.hpp"
#include "corvane/NumberText.hpp"

namespace corvane::json {

// ---- numbers ----------------------------------------------------------------------------

Number::Number(std::uint64_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        repr_ = Repr::Int;
        i_ = static_cast<std::int64_t>(u);
    } else {
        repr_ = Repr::UInt;
        u_ = u;
    }
}

Number::Number(double d) {
    // An integral double in integer range becomes that integer, so 1.0 and 1 are one value;
    // negative zero stays a double, a value of its own.
    if (std::isfinite(d) && std::trunc(d) == d && !(d == 0 && std::signbit(d))) {
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            repr_ = Repr::Int;
            i_ = static_cast<std::int64_t>(d);
            return;
        }
        if (d >= 0 && d < 18446744073709551616.0) {
            repr_ = Repr::UInt;
            u_ = static_cast<std::uint64_t>(d);
            return;
        }
    }
    repr_ = Repr::Double;
    d_ = d;
}

namespace {

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a decimal integer text (an optional sign, then digits) when it has at most 18
// digits besides leading zeros, so that adding a text's length to it cannot overflow.
bool smallInteger(std::string_view t, std::int64_t& out) {
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    while (t.size() > 1 && t[0] == '0') t.remove_prefix(1);
    if (t.size() > 18) return false;
    std::int64_t x = 0;
    for (char c : t) x = x * 10 + (c - '0');
    out = negative ? -x : x;
    return true;
}

std::string integerText(std::int64_t x) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

// A number's exponent: the written one (an optional sign, then digits, any number of them)
// plus delta, which is bounded by the text's length, as a canonical integer text.
std::string exponentText(std::string_view written, std::int64_t delta) {
    std::int64_t x = 0;
    if (smallInteger(written, x)) return integerText(x + delta);
    // 19 digits or more dwarf delta: the sign stays, and the magnitude moves by |delta|.
    const bool negative = written[0] == '-';
    if (written[0] == '-' || written[0] == '+') written.remove_prefix(1);
    while (written[0] == '0') written.remove_prefix(1);
    std::string m(written);
    const bool grows = (delta >= 0) != negative;
    std::uint64_t step = delta >= 0 ? static_cast<std::uint64_t>(delta) : 0 - static_cast<std::uint64_t>(delta);
    for (std::size_t i = m.size(); step != 0 && i-- > 0;) {
        const int here = static_cast<int>(step % 10);
        step /= 10;
        int digit = (m[i] - '0') + (grows ? here : -here);
        if (digit >= 10) digit -= 10, ++step;
        else if (digit < 0) digit += 10, ++step;  // a borrow; the magnitude exceeds |delta|
        m[i] = static_cast<char>('0' + digit);
    }
    if (step != 0) m.insert(0, std::to_string(step));  // only when growing, past the first digit
    m.erase(0, std::min(m.find_first_not_of('0'), m.size() - 1));
    return negative ? "-" + m : m;
}

// The decimal a JSON number text denotes; no digits for zero (of either sign).
Number::Decimal decimalOf(std::string_view t) {
    Number::Decimal d;
    std::size_t i = 0;
    d.negative = t[0] == '-';
    i += d.negative;
    const std::size_t start = i;
    while (i < t.size() && isDecimalDigit(t[i])) ++i;
    const std::size_t wholeDigits = i - start;
    std::string mantissa(t.substr(start, wholeDigits));
    if (i < t.size() && t[i] == '.') {
        const std::size_t from = ++i;
        while (i < t.size() && isDecimalDigit(t[i])) ++i;
        mantissa.append(t.substr(from, i - from));
    }
    const std::string_view written = i < t.size() ? t.substr(i + 1) : std::string_view("0");
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return d;
    d.digits = mantissa.substr(first, mantissa.find_last_not_of('0') + 1 - first);
    d.exponent = exponentText(written, static_cast<std::int64_t>(wholeDigits) - static_cast<std::int64_t>(first) - 1);
    return d;
}

// A number of any form as a decimal (Int, UInt and Double through the text the writer gives
// them, which is their value).
Number::Decimal decimalOf(const Number& n) {
    if (n.repr() == Number::Repr::Big) return n.decimal();
    std::string text;
    writeNumber(text, n);
    return decimalOf(text);
}

// Whether a text whose mantissa has at most 15 digits from its first significant one: every
// such decimal is the shortest text of the double nearest to it, if that double is normal.
bool fewDigits(std::string_view t) {
    std::size_t counted = 0;
    bool started = false;
    for (char c : t) {
        if (c == 'e' || c == 'E') break;
        if (!isDecimalDigit(c)) continue;
        started = started || c != '0';
        if (started && ++counted > 15) return false;
    }
    return true;
}

}  // namespace

Number numberFromText(std::string_view text, double nearest) {
    if (nearestIsExact(nearest) && fewDigits(text)) return Number(nearest);
    return Number::fromText(text);
}

Number Number::fromText(std::string_view text) {
    double d = 0;
    // The common case: a double holds the number and writes it back as its shortest text.
    if (fewDigits(text)) {
        const auto r = fromChars(text.data(), text.data() + text.size(), d);
        if (r.ec == std::errc() && nearestIsExact(d)) return Number(d);
    }
    Decimal x = decimalOf(text);
    if (x.digits.empty()) return x.negative ? Number(-0.0) : Number(std::int64_t{0});
    std::int64_t e = 0;
    const bool small = smallInteger(x.exponent, e);
    const auto n = static_cast<std::int64_t>(x.digits.size());
    // A whole number of at most 20 digits may fit 64 bits.
    if (small && e >= n - 1 && e < 20) {
        std::uint64_t v = 0;
        bool fits = true;
        for (std::int64_t k = 0; k <= e && fits; ++k) {
            const unsigned digit = k < n ? static_cast<unsigned>(x.digits[static_cast<std::size_t>(k)] - '0') : 0;
            fits = v <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
            v = v * 10 + digit;
        }
        if (fits && !x.negative) return Number(v);
        if (fits && v <= 9223372036854775808ULL) return Number(static_cast<std::int64_t>(0 - v));
    }
    // A double whose shortest text is this very number.
    if (small && e > -400 && e < 400) {
        const auto r = fromChars(text.data(), text.data() + text.size(), d);
        if (r.ec == std::errc() && std::isfinite(d) && d != 0) {
            const Decimal back = decimalOf(Number(d));
            if (back.digits == x.digits && back.exponent == x.exponent) return Number(d);
        }
    }
    Number out;
    out.repr_ = Repr::Big;
    out.d_ = 0;
    out.big_ = DecimalRef(std::move(x));
    return out;
}

double Number::approx() const {
    switch (repr_) {
    case Repr::Int: return static_cast<double>(i_);
    case Repr::UInt: return static_cast<double>(u_);
    case Repr::Double: return d_;
    case Repr::Big: {
        const Decimal& x = *big_;
        std::string text = x.negative ? "-" : "";
        text += x.digits[0];
        text += '.';
        text.append(x.digits, 1);
        text += 'e';
        text += x.exponent;
        return std::strtod(text.c_str(), nullptr);  // an infinity or zero beyond the range
    }
    }
    return 0;
}

bool operator==(const Number& a, const Number& b) {
    if (a.repr_ != b.repr_) return false;
    switch (a.repr_) {
    case Number::Repr::Int: return a.i_ == b.i_;
    case Number::Repr::UInt: return a.u_ == b.u_;
    case Number::Repr::Double: return a.d_ == b.d_ || (std::isnan(a.d_) && std::isnan(b.d_));
    case Number::Repr::Big: {
        const Number::Decimal &x = *a.big_, &y = *b.big_;
        return x.negative == y.negative && x.digits == y.digits && x.exponent == y.exponent;
    }
    }
    return false;
}

namespace {

std::strong_ordering ordering(int c) {
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// Where a number stands as to its sign: negative, -0, 0, positive.
int signRank(const Number& n) {
    switch (n.repr()) {
    case Number::Repr::Int: return n.asInt() < 0 ? 0 : n.asInt() == 0 ? 2 : 3;
    case Number::Repr::UInt: return 3;
    case Number::Repr::Double: return n.asDouble() < 0 ? 0 : n.asDouble() == 0 ? 1 : 3;
    case Number::Repr::Big: return n.decimal().negative ? 0 : 3;
    }
    return 3;
}

// Integer against double, exactly (the double neither NaN nor an integer in range).
std::strong_ordering compareExact(std::int64_t i, double d) {
    if (d >= 9223372036854775808.0) return std::strong_ordering::less;
    if (d < -9223372036854775808.0) return std::strong_ordering::greater;
    const double floor = std::floor(d);
    const auto whole = static_cast<std::int64_t>(floor);
    if (i != whole) return i <=> whole;
    return d > floor ? std::strong_ordering::less : std::strong_ordering::equal;
}

std::strong_ordering compareExact(std::uint64_t u, double d) {
    if (d >= 18446744073709551616.0) return std::strong_ordering::less;
    if (d < 0) return std::strong_ordering::greater;
    const double floor = std::floor(d);
    const auto whole = static_cast<std::uint64_t>(floor);
    if (u != whole) return u <=> whole;
    return d > floor ? std::strong_ordering::less : std::strong_ordering::equal;
}

// Two numbers that are neither Big nor NaN, exactly.
std::strong_ordering compareSmall(const Number& a, const Number& b) {
    using R = Number::Repr;
    if (a.repr() == R::Double && b.repr() == R::Double) {
        const double x = a.asDouble(), y = b.asDouble();
        return x < y ? std::strong_ordering::less : y < x ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
    if (b.repr() == R::Double) {
        return a.repr() == R::Int ? compareExact(a.asInt(), b.asDouble()) : compareExact(a.asUInt(), b.asDouble());
    }
    if (a.repr() == R::Double) return 0 <=> compareSmall(b, a);
    if (a.repr() == b.repr()) return a.repr() == R::Int ? a.asInt() <=> b.asInt() : a.asUInt() <=> b.asUInt();
    return a.repr() == R::Int ? std::strong_ordering::less : std::strong_ordering::greater;  // Int < 0 or < 2^63
}

// Canonical integer texts by value.
std::strong_ordering compareIntegers(std::string_view a, std::string_view b) {
    const bool na = a[0] == '-', nb = b[0] == '-';
    if (na != nb) return nb <=> na;
    std::strong_ordering c = a.size() != b.size() ? a.size() <=> b.size() : ordering(a.compare(b));
    return na ? 0 <=> c : c;
}

// Two positive decimals by value: the exponent of the first digit, then the digits.
std::strong_ordering compareMagnitudes(const Number::Decimal& x, const Number::Decimal& y) {
    if (auto c = compareIntegers(x.exponent, y.exponent); c != 0) return c;
    return ordering(x.digits.compare(y.digits));  // no trailing zeros: a prefix is the smaller
}

}  // namespace

// Numeric order, exact: each value has one form, so the order agrees with ==.
std::strong_ordering compare(const Number& a, const Number& b) {
    using R = Number::Repr;
    if (a.repr_ == R::Int && b.repr_ == R::Int) return a.i_ <=> b.i_;
    if (a.repr_ == R::UInt && b.repr_ == R::UInt) return a.u_ <=> b.u_;
    const bool nanA = a.repr_ == R::Double && std::isnan(a.d_), nanB = b.repr_ == R::Double && std::isnan(b.d_);
    if (nanA || nanB) return nanA <=> nanB;
    const int rankA = signRank(a), rankB = signRank(b);
    if (rankA != rankB) return rankA <=> rankB;
    if (rankA == 1 || rankA == 2) return std::strong_ordering::equal;  // both -0, or both 0
    if (a.repr_ != R::Big && b.repr_ != R::Big) return compareSmall(a, b);
    const std::strong_ordering c = compareMagnitudes(decimalOf(a), decimalOf(b));
    return rankA == 0 ? 0 <=> c : c;
}

// ---- building values --------------------------------------------------------------------

namespace {
bool keyLess(const Member& a, const Member& b) { return a.first < b.first; }

// An object of sorted members with unique keys, in a block of its own that also holds the keys.
Value objectOf(std::vector<Member>& members) {
    Value out;
    if (members.empty()) {
        Blocks::setContainer(out, Kind::Object, nullptr, 0, false);
        return out;
    }
    std::size_t keyBytes = 0;
    for (const Member& m : members) keyBytes += m.first.size();
    char* at = Blocks::allocate(members.size() * sizeof(MemberRef) + keyBytes);
    MemberRef* run = Blocks::newRun<MemberRef>(at, members.size());
    bool holdsOwners = false;
    for (std::size_t i = 0; i < members.size(); ++i) {
        run[i].first = Blocks::copyText(at, members[i].first);
        Blocks::take(run[i].second, members[i].second);
        holdsOwners = holdsOwners || Blocks::owns(run[i].second);
    }
    Blocks::headerOf(run).setHoldsOwners(holdsOwners);
    Blocks::setContainer(out, Kind::Object, run, members.size(), true);
    return out;
}

// A standalone value with v's contents: v's own node when it owns what it points to or points
// nowhere, else (a node inside a block) a copy. v is left null or as it was.
Value detached(Value& v) {
    if (Blocks::owns(v) || !Blocks::pointsOut(v)) {
        Value out;
        Blocks::take(out, v);
        return out;
    }
    return Value(v);
}
}  // namespace

Value::Value(Number n) { Blocks::setNumber(*this, n); }

Value::Value(std::string_view s) { Blocks::setOwnedString(*this, s); }

Value::Value(Array a) {
    if (a.empty()) {
        Blocks::setContainer(*this, Kind::Array, nullptr, 0, false);
        return;
    }
    char* at = Blocks::allocate(a.size() * sizeof(Value));
    Value* run = Blocks::newRun<Value>(at, a.size());
    bool holdsOwners = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        Blocks::take(run[i], a[i]);  // a's items are standalone values: they own what they point to
        holdsOwners = holdsOwners || Blocks::owns(run[i]);
    }
    Blocks::headerOf(run).setHoldsOwners(holdsOwners);
    Blocks::setContainer(*this, Kind::Array, run, a.size(), true);
}

Object::Object(std::initializer_list<Member> members) : Object(fromMembers(std::vector<Member>(members))) {}

Object Object::fromMembers(std::vector<Member> members) {
    // Protocol objects are small and usually sorted already (our writer sorts them): check
    // that first, and sort only when needed. The sort is stable so that, of equal keys, the
    // last one stays last in its run.
    if (!std::is_sorted(members.begin(), members.end(), keyLess))
        std::stable_sort(members.begin(), members.end(), keyLess);
    members.resize(keepLastOfEachKey(members.data(), members.size(), [](Member&) {}));
    return Object(objectOf(members));
}

Object Object::fromSorted(std::vector<Member> members) {
    // Lookups binary-search the members, so an order broken by a caller would lose members
    // silently: check it (one comparison per member) and sort when it does not hold.
    for (std::size_t i = 1; i < members.size(); ++i)
        if (!(members[i - 1].first < members[i].first)) return fromMembers(std::move(members));
    return Object(objectOf(members));
}

void Object::set(std::string_view key, Value value) {
    // A new block with the member added or replaced; the old members' values move over (or,
    // where they live inside the old block, are copied out of it).
    const ObjectView old = view();
    const MemberRef* it = std::lower_bound(old.begin(), old.end(), key,
                                           [](const MemberRef& m, std::string_view k) { return m.first < k; });
    const bool replaces = it != old.end() && it->first == key;
    std::vector<Member> members;
    members.reserve(old.size() + 1);
    for (const MemberRef* m = old.begin(); m != old.end(); ++m) {
        if (m == it) members.emplace_back(std::string(key), std::move(value));
        if (m == it && replaces) continue;
        members.emplace_back(std::string(m->first), detached(const_cast<Value&>(m->second)));
    }
    if (it == old.end()) members.emplace_back(std::string(key), std::move(value));
    v_ = objectOf(members);
}

const Value& ArrayView::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("corvane::json::ArrayView::at: index " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

MemberList::operator std::vector<Member>() const {
    std::vector<Member> out;
    out.reserve(size());
    for (const MemberRef& m : *this) out.emplace_back(std::string(m.first), m.second);
    return out;
}

const Value* ObjectView::find(std::string_view key) const {
    const MemberRef* it = std::lower_bound(begin(), end(), key, [](const MemberRef& m, std::string_view k) { return m.first < k; });
    return it != end() && it->first == key ? &it->second : nullptr;
}

ObjectView::operator Object() const {
    Value node;  // this object's node, owning nothing: its copy is the object's copy
    Blocks::setContainer(node, Kind::Object, members_.begin(), members_.size(), false);
    return Object(Value(node));
}

bool operator==(ArrayView a, ArrayView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

bool operator==(ObjectView a, ObjectView b) {
    if (a.size() != b.size()) return false;
    const MemberList x = a.members(), y = b.members();
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].first != y[i].first || !(x[i].second == y[i].second)) return false;
    return true;
}

// ---- copying and freeing ----------------------------------------------------------------
//
// Copying and freeing call themselves down to nesting::callDepth levels and loop below that
// (see corvane/Nesting.hpp).

using nesting::callDepth, nesting::isContainer, nesting::itemCount;

namespace {

// Calls f on each item of an array or each member's value of an object.
template <class F>
void forEachChild(const Value& v, F&& f) {
    const std::size_t n = Blocks::length(v);
    if (v.isArray()) {
        Value* items = Blocks::items(v);
        for (std::size_t i = 0; i < n; ++i) f(items[i]);
    } else {
        MemberRef* members = Blocks::members(v);
        for (std::size_t i = 0; i < n; ++i) f(members[i].second);
    }
}

// Frees what v (a string or number) owns.
void releaseLeaf(Value& v) noexcept {
    if (v.isString()) ::operator delete(const_cast<char*>(v.asString().data()));
    else Blocks::releaseDecimal(v);
}

// Whether the items of v (an array or object) must be gone through before its block goes.
bool mayHoldOwners(const Value& v) { return !Blocks::owns(v) || Blocks::headerOf(Blocks::run(v)).holdsOwners(); }

void releaseLooping(Value& v) noexcept;

void releaseAt(Value& v, int depth) noexcept {
    if (!Blocks::owns(v) && !Blocks::hasItems(v)) return;
    if (!isContainer(v)) return releaseLeaf(v);
    if (depth >= callDepth) return releaseLooping(v);
    if (mayHoldOwners(v))
        forEachChild(v, [depth](Value& item) {
            if (Blocks::owns(item) || Blocks::hasItems(item)) releaseAt(item, depth + 1);
        });
    if (Blocks::owns(v)) Blocks::free(Blocks::run(v));
}

// An array or object being freed below callDepth: its run, whether it owns the run's block,
// and how many of its items are still to go through (from the last to the first). The frame
// of the container it is an item of waits in its own node's place, which the walk no longer
// needs: `link` is that place (null for the container the walk started at). Freeing is
// noexcept, and is what gives memory back when memory runs out: the walk takes none.
class ReleaseFrame {
public:
    ReleaseFrame(const Value& v, Value* link)
        : run_(static_cast<char*>(const_cast<void*>(Blocks::run(v)))), left_(Blocks::length(v)), link_(link),
          object_(v.isObject()), ownsBlock_(Blocks::owns(v)) {}

    bool done() const { return left_ == 0; }
    Value& nextItem() {
        --left_;
        return object_ ? reinterpret_cast<MemberRef*>(run_)[left_].second : reinterpret_cast<Value*>(run_)[left_];
    }
    // Waits in the place of the item last taken, whose contents the walk has taken.
    void waitIn(Value& item) const {
        const std::uintptr_t word = reinterpret_cast<std::uintptr_t>(link_) | (object_ ? 1 : 0) | (ownsBlock_ ? 2 : 0);
        char* place = reinterpret_cast<char*>(&item);
        std::memcpy(place, &word, sizeof word);
        std::memcpy(place + sizeof word, &left_, sizeof left_);
    }
    // Frees the run's block if it owns it, and becomes the frame that waits in this one's
    // place; false where there is none.
    bool finish() {
        if (ownsBlock_) Blocks::free(run_);
        if (link_ == nullptr) return false;
        const char* place = reinterpret_cast<const char*>(link_);
        std::uintptr_t word;
        std::memcpy(&word, place, sizeof word);
        std::memcpy(&left_, place + sizeof word, sizeof left_);
        object_ = (word & 1) != 0;
        ownsBlock_ = (word & 2) != 0;
        link_ = reinterpret_cast<Value*>(word & ~std::uintptr_t{3});
        // The place is its item number left_, the one it took last.
        run_ = const_cast<char*>(place) - (object_ ? sizeof(StringRef) + left_ * sizeof(MemberRef) : left_ * sizeof(Value));
        return true;
    }

private:
    static_assert(sizeof(std::uintptr_t) + sizeof(std::size_t) <= sizeof(Value) && alignof(Value) >= 4);
    static_assert(sizeof(MemberRef) == sizeof(StringRef) + sizeof(Value));  // a member's value follows its key

    char* run_;
    std::size_t left_;
    Value* link_;
    bool object_, ownsBlock_;
};

void releaseLooping(Value& v) noexcept {
    if (!mayHoldOwners(v)) return Blocks::free(Blocks::run(v));
    ReleaseFrame frame(v, nullptr);
    do {
        while (!frame.done()) {
            Value& item = frame.nextItem();
            if (!Blocks::owns(item) && !Blocks::hasItems(item)) continue;
            if (!isContainer(item)) {
                releaseLeaf(item);
            } else if (!mayHoldOwners(item)) {
                Blocks::free(Blocks::run(item));
            } else {
                const ReleaseFrame inner(item, &item);
                frame.waitIn(item);
                frame = inner;
            }
        }
    } while (frame.finish());
}

}  // namespace

void Blocks::release(Value& v) noexcept {
    releaseAt(v, 0);
    v.kind_ = Kind::Null;
    v.tag_ = 0;
}

void Value::release() noexcept { Blocks::release(*this); }

void Value::copyFrom(const Value& o) {
    switch (o.kind()) {
    case Kind::String: return Blocks::setOwnedString(*this, o.asString());
    case Kind::Number: return Blocks::setNumber(*this, o.asNumber());
    default: return Blocks::copyTree(*this, o);
    }
}

void Blocks::copyTree(Value& to, const Value& from) {
    // How much room the copy takes: the runs of items and members, the chars of the strings
    // not held in place and of the keys.
    std::size_t runBytes = 0, charBytes = 0;
    bool holdsOwners = false;
    std::vector<const Value*> pending{&from};
    auto measure = [&](const Value& v) {
        if (v.isString()) charBytes += pointsOut(v) ? v.asString().size() : 0;
        else if (v.isNumber()) holdsOwners = holdsOwners || pointsOut(v);
        else if (hasItems(v)) pending.push_back(&v);
    };
    while (!pending.empty()) {
        const Value& v = *pending.back();
        pending.pop_back();
        if (v.isArray()) {
            runBytes += length(v) * sizeof(Value);
            for (const Value& item : v.asArray()) measure(item);
        } else {
            runBytes += length(v) * sizeof(MemberRef);
            for (const MemberRef& m : v.asObject()) {
                charBytes += m.first.size();
                measure(m.second);
            }
        }
    }
    char* runs = allocate(runBytes + charBytes);
    char* chars = runs + runBytes;
    headerOf(runs).setHoldsOwners(holdsOwners);
    // Each job fills the run of `to` (allocated, its nodes null) from the items of `from`.
    struct Job {
        Value* to;
        const Value* from;
    };
    std::vector<Job> jobs;
    auto startRun = [&](Value& out, const Value& v) {
        const void* run = v.isArray() ? static_cast<const void*>(newRun<Value>(runs, length(v))) : newRun<MemberRef>(runs, length(v));
        setContainer(out, v.kind(), run, length(v), false);
        jobs.push_back({&out, &v});
    };
    auto copyItem = [&](Value& out, const Value& v) {
        if (!pointsOut(v)) setPlain(out, v);
        else if (v.isString()) setStringIn(out, v.asString(), chars);
        else if (v.isNumber()) setNumber(out, v.asNumber());
        else startRun(out, v);
    };
    // Every run is made null as it starts, so that the copy is whole as far as it goes: where
    // memory runs out (the list of jobs, a number's decimal), it is given back.
    setContainer(to, from.kind(), runs, 0, true);
    try {
        startRun(to, from);
        setOwned(to);
        while (!jobs.empty()) {
            const Job job = jobs.back();
            jobs.pop_back();
            if (job.from->isArray()) {
                Value* out = items(*job.to);
                for (const Value& item : job.from->asArray()) copyItem(*out++, item);
            } else {
                MemberRef* out = members(*job.to);
                for (const MemberRef& m : job.from->asObject()) {
                    out->first = copyText(chars, m.first);
                    copyItem(out->second, m.second);
                    ++out;
                }
            }
        }
    } catch (...) {
        setOwned(to);  // the root's run is the block's first
        release(to);
        throw;
    }
}

std::string_view kindName(Kind k) {
    switch (k) {
    case Kind::Null: return "Null";
    case Kind::Bool: return "Boolean";
    case Kind::Number: return "Number";
    case Kind::String: return "String";
    case Kind::Array: return "Array";
    case Kind::Object: return "Object";
    }
    return "?";
}

namespace {

// Texts (strings and keys) are compared here with memcmp itself, inline: most are a few bytes,
// where a call to the string view's compare would cost as much as the comparison. (An empty
// view may have no data pointer, which memcmp must not be given.)
[[gnu::always_inline]] inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    // Up to 16 bytes (keys and most strings) as two words each, which may overlap.
    auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    auto half = [](const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 8 && n <= 16) return word(a) == word(b) && word(a + n - 8) == word(b + n - 8);
    if (n >= 4 && n < 8) return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    if (n < 4) return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
    return std::memcmp(a, b, n) == 0;
}
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}
[[gnu::always_inline]] inline std::strong_ordering compareText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    // memcmp compares bytes as unsigned, as the order of texts wants.
    if (const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common); c != 0)
        return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.size() <=> b.size();
}

// Numbers that are both 64-bit integers (most are) are compared as such, with no Number made:
// a number has one form, so an integer is never equal to a number of another form.
[[gnu::always_inline]] inline bool sameNumber(const Value& a, const Value& b) {
    if (Blocks::isInt(a) && Blocks::isInt(b)) return Blocks::intOf(a) == Blocks::intOf(b);
    return a.asNumber() == b.asNumber();
}
[[gnu::always_inline]] inline std::strong_ordering compareNumbers(const Value& a, const Value& b) {
    if (Blocks::isInt(a) && Blocks::isInt(b)) return Blocks::intOf(a) <=> Blocks::intOf(b);
    return compare(a.asNumber(), b.asNumber());
}

// One level of equality: the kinds, and either the whole value (not an array or object) or
// the size and, for objects, the keys. The items of arrays and objects are left to the caller.
bool equalLevel(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Kind::Null: return true;
    case Kind::Bool: return a.asBool() == b.asBool();
    case Kind::Number: return sameNumber(a, b);
    case Kind::String: return sameText(a.asString(), b.asString());
    case Kind::Array: return a.asArray().size() == b.asArray().size();
    case Kind::Object: {
        const MemberList x = a.asObject().members(), y = b.asObject().members();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!sameText(x[i].first, y[i].first)) return false;
        return true;
    }
    }
    return false;
}

// The items of a and b, which agree at their own level, in order, as pairs of values.
template <class F>
bool allItemPairs(const Value& a, const Value& b, F&& f) {
    if (a.isArray()) {
        const ArrayView x = a.asArray(), y = b.asArray();
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!f(x[i], y[i])) return false;
    } else {
        const MemberList x = a.asObject().members(), y = b.asObject().members();
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!f(x[i].second, y[i].second)) return false;
    }
    return true;
}

bool equalLooping(const Value& a, const Value& b) {
    std::vector<std::pair<const Value*, const Value*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const bool same = allItemPairs(*x, *y, [&](const Value& p, const Value& q) {
            if (!equalLevel(p, q)) return false;
            if (isContainer(p)) pending.emplace_back(&p, &q);
            return true;
        });
        if (!same) return false;
    }
    return true;
}

bool equalAt(const Value& a, const Value& b, int depth) {
    if (!equalLevel(a, b)) return false;
    if (!isContainer(a)) return true;
    if (depth >= callDepth) return equalLooping(a, b);
    return allItemPairs(a, b, [depth](const Value& p, const Value& q) { return equalAt(p, q, depth + 1); });
}

std::strong_ordering compareLooping(const Value& a, const Value& b);

std::strong_ordering compareAt(const Value& a, const Value& b, int depth) {
    if (a.kind() != b.kind()) return a.kind() <=> b.kind();
    switch (a.kind()) {
    case Kind::Null: return std::strong_ordering::equal;
    case Kind::Bool: return a.asBool() <=> b.asBool();
    case Kind::Number: return compareNumbers(a, b);
    case Kind::String: return compareText(a.asString(), b.asString());
    case Kind::Array: {
        if (depth >= callDepth) return compareLooping(a, b);
        const ArrayView x = a.asArray(), y = b.asArray();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
            if (auto c = compareAt(x[i], y[i], depth + 1); c != 0) return c;
        return x.size() <=> y.size();
    }
    case Kind::Object: {
        if (depth >= callDepth) return compareLooping(a, b);
        const MemberList x = a.asObject().members(), y = b.asObject().members();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (auto c = compareText(x[i].first, y[i].first); c != 0) return c;
            if (auto c = compareAt(x[i].second, y[i].second, depth + 1); c != 0) return c;
        }
        return x.size() <=> y.size();
    }
    }
    return std::strong_ordering::equal;
}

// The order of compareAt, for two arrays or two objects, with a stack of the pairs of
// containers entered and how many of their items have been compared.
std::strong_ordering compareLooping(const Value& a, const Value& b) {
    struct Frame {
        const Value* a;
        const Value* b;
        std::size_t next;
    };
    std::vector<Frame> stack{{&a, &b, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::size_t m = itemCount(*f.a), n = itemCount(*f.b);
        if (f.next == m || f.next == n) {
            if (auto c = m <=> n; c != 0) return c;
            stack.pop_back();
            continue;
        }
        const std::size_t i = f.next++;
        const Value *p, *q;
        if (f.a->isArray()) {
            p = &f.a->asArray()[i];
            q = &f.b->asArray()[i];
        } else {
            const MemberRef &x = f.a->asObject().members()[i], &y = f.b->asObject().members()[i];
            if (auto c = compareText(x.first, y.first); c != 0) return c;
            p = &x.second;
            q = &y.second;
        }
        if (p->kind() == q->kind() && isContainer(*p)) stack.push_back({p, q, 0});  // f is stale from here
        else if (auto c = compareAt(*p, *q, 0); c != 0) return c;  // goes no further down
    }
    return std::strong_ordering::equal;
}

std::uint64_t hashItemsLooping(std::uint64_t s, const Value& v);

std::uint64_t hashAt(std::uint64_t s, const Value& v, int depth) {
    using hashing::mix;
    s = mix(s, static_cast<std::uint64_t>(v.kind()));
    switch (v.kind()) {
    case Kind::Null: return s;
    case Kind::Bool: return mix(s, v.asBool() ? 1 : 0);
    case Kind::Number: {
        const Number& n = v.asNumber();
        s = mix(s, static_cast<std::uint64_t>(n.repr()));
        switch (n.repr()) {
        case Number::Repr::Int: return mix(s, static_cast<std::uint64_t>(n.asInt()));
        case Number::Repr::UInt: return mix(s, n.asUInt());
        case Number::Repr::Double: {
            double d = n.asDouble();
            if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN();
            std::uint64_t bits;
            static_assert(sizeof bits == sizeof d);
            __builtin_memcpy(&bits, &d, sizeof d);
            return mix(s, bits);
        }
        case Number::Repr::Big: {
            const Number::Decimal& x = n.decimal();
            return hashing::text(hashing::text(mix(s, x.negative ? 1 : 0), x.digits), x.exponent);
        }
        }
        return s;
    }
    case Kind::String: return hashing::text(s, v.asString());
    case Kind::Array:
        if (depth >= callDepth) return hashItemsLooping(s, v);
        for (const Value& e : v.asArray()) s = hashAt(s, e, depth + 1);
        return hashing::finishList(s, v.asArray().size());
    case Kind::Object:
        if (depth >= callDepth) return hashItemsLooping(s, v);
        for (const auto& [k, e] : v.asObject()) s = hashAt(hashing::text(s, k), e, depth + 1);
        return hashing::finishList(s, v.asObject().size());
    }
    return s;
}

// The rest of hashAt for an array or object whose kind is mixed into s already, with a
// stack of the containers entered and how many of their items have been hashed.
std::uint64_t hashItemsLooping(std::uint64_t s, const Value& v) {
    struct Frame {
        const Value* v;
        std::size_t next;
    };
    std::vector<Frame> stack{{&v, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::size_t n = itemCount(*f.v);
        if (f.next == n) {
            s = hashing::finishList(s, n);
            stack.pop_back();
            continue;
        }
        const std::size_t i = f.next++;
        const Value* item;
        if (f.v->isArray()) {
            item = &f.v->asArray()[i];
        } else {
            const MemberRef& m = f.v->asObject().members()[i];
            s = hashing::text(s, m.first);
            item = &m.second;
        }
        if (isContainer(*item)) {
            s = hashing::mix(s, static_cast<std::uint64_t>(item->kind()));
            stack.push_back({item, 0});  // f is stale from here
        } else {
            s = hashAt(s, *item, 0);  // goes no further down
        }
    }
    return s;
}

}  // namespace

bool operator==(const Value& a, const Value& b) { return equalAt(a, b, 0); }

std::strong_ordering compare(const Value& a, const Value& b) { return compareAt(a, b, 0); }

std::uint64_t hashWithSalt(std::uint64_t s, const Value& v) { return hashAt(s, v, 0); }

void showsPrec(std::string& out, int, const Value& v) { write(out, v); }

}  // namespace corvane::json
