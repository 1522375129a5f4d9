#include "Language/LSP/Protocol/Json/Value.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Language/LSP/Protocol/Hashing.hpp"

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
    // An integral double in integer range becomes that integer, so 1.0 and 1 are one value.
    if (std::isfinite(d) && std::trunc(d) == d) {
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

Number Number::big(std::string text) {
    Number n;
    n.repr_ = Repr::Big;
    n.d_ = 0;
    n.big_ = std::make_shared<const std::string>(std::move(text));
    return n;
}

double Number::approx() const {
    switch (repr_) {
    case Repr::Int: return static_cast<double>(i_);
    case Repr::UInt: return static_cast<double>(u_);
    case Repr::Double: return d_;
    case Repr::Big: return std::strtod(big_->c_str(), nullptr);
    }
    return 0;
}

bool operator==(const Number& a, const Number& b) {
    if (a.repr_ != b.repr_) return false;
    switch (a.repr_) {
    case Number::Repr::Int: return a.i_ == b.i_;
    case Number::Repr::UInt: return a.u_ == b.u_;
    case Number::Repr::Double: return a.d_ == b.d_ || (std::isnan(a.d_) && std::isnan(b.d_));
    case Number::Repr::Big: return *a.big_ == *b.big_;
    }
    return false;
}

namespace {
long double wide(const Number& n) {
    switch (n.repr()) {
    case Number::Repr::Int: return static_cast<long double>(n.asInt());
    case Number::Repr::UInt: return static_cast<long double>(n.asUInt());
    case Number::Repr::Double: return std::isnan(n.asDouble()) ? 0 : n.asDouble();
    case Number::Repr::Big: return std::strtold(n.bigText().c_str(), nullptr);
    }
    return 0;
}
}  // namespace

// Numeric order; where two different representations meet at the same numeric value
// (possible only with Big), the representation and then the text break the tie, so the
// order stays total and agrees with ==.
std::strong_ordering compare(const Number& a, const Number& b) {
    using R = Number::Repr;
    if (a.repr_ == R::Int && b.repr_ == R::Int) return a.i_ <=> b.i_;
    if (a.repr_ == R::UInt && b.repr_ == R::UInt) return a.u_ <=> b.u_;
    if (a.repr_ == R::Int && b.repr_ == R::UInt) return std::strong_ordering::less;
    if (a.repr_ == R::UInt && b.repr_ == R::Int) return std::strong_ordering::greater;
    const long double x = wide(a), y = wide(b);
    if (x < y) return std::strong_ordering::less;
    if (y < x) return std::strong_ordering::greater;
    if (a.repr_ != b.repr_) return a.repr_ <=> b.repr_;
    if (a.repr_ == R::Big) {
        const int c = a.big_->compare(*b.big_);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
    return std::strong_ordering::equal;
}

// ---- objects ----------------------------------------------------------------------------

namespace {
bool keyLess(const Member& a, const Member& b) { return a.first < b.first; }
}  // namespace

Object::Object(std::initializer_list<Member> members) : Object(fromMembers(std::vector<Member>(members))) {}

Object Object::fromMembers(std::vector<Member> members) {
    // Protocol objects are small and usually sorted already (our writer sorts them): check
    // that first, and sort only when needed. The sort is stable so that, of equal keys, the
    // last one stays last in its run.
    if (!std::is_sorted(members.begin(), members.end(), keyLess))
        std::stable_sort(members.begin(), members.end(), keyLess);
    // Of equal keys keep the last one, which the stable sort left last in its run.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (kept > 0 && members[kept - 1].first == members[i].first) members[kept - 1] = std::move(members[i]);
        else if (kept != i) members[kept++] = std::move(members[i]);
        else ++kept;
    }
    members.resize(kept);
    Object o;
    o.members_ = std::move(members);
    return o;
}

Object Object::fromSorted(std::vector<Member> members) {
    // Lookups binary-search the members, so an order broken by a caller would lose members
    // silently: check it (one comparison per member) and sort when it does not hold.
    for (std::size_t i = 1; i < members.size(); ++i)
        if (!(members[i - 1].first < members[i].first)) return fromMembers(std::move(members));
    Object o;
    o.members_ = std::move(members);
    return o;
}

void Object::set(std::string key, Value value) {
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, const std::string& k) { return m.first < k; });
    if (it != members_.end() && it->first == key) it->second = std::move(value);
    else members_.emplace(it, std::move(key), std::move(value));
}

const Value* Object::find(std::string_view key) const {
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, std::string_view k) { return std::string_view(m.first) < k; });
    return it != members_.end() && it->first == key ? &it->second : nullptr;
}

// ---- values -----------------------------------------------------------------------------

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

bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

namespace {
std::strong_ordering compareText(const std::string& a, const std::string& b) {
    const int c = a.compare(b);  // char_traits<char> compares bytes as unsigned
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}
}  // namespace

std::strong_ordering compare(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return a.kind() <=> b.kind();
    switch (a.kind()) {
    case Kind::Null: return std::strong_ordering::equal;
    case Kind::Bool: return a.asBool() <=> b.asBool();
    case Kind::Number: return compare(a.asNumber(), b.asNumber());
    case Kind::String: return compareText(a.asString(), b.asString());
    case Kind::Array: {
        const Array &x = a.asArray(), &y = b.asArray();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
            if (auto c = compare(x[i], y[i]); c != 0) return c;
        return x.size() <=> y.size();
    }
    case Kind::Object: {
        const auto &x = a.asObject().members(), &y = b.asObject().members();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (auto c = compareText(x[i].first, y[i].first); c != 0) return c;
            if (auto c = compare(x[i].second, y[i].second); c != 0) return c;
        }
        return x.size() <=> y.size();
    }
    }
    return std::strong_ordering::equal;
}

std::uint64_t hashWithSalt(std::uint64_t s, const Value& v) {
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
        case Number::Repr::Big: return hashing::text(s, n.bigText());
        }
        return s;
    }
    case Kind::String: return hashing::text(s, v.asString());
    case Kind::Array:
        for (const Value& e : v.asArray()) s = hashWithSalt(s, e);
        return hashing::finishList(s, v.asArray().size());
    case Kind::Object:
        for (const auto& [k, e] : v.asObject()) s = hashWithSalt(hashing::text(s, k), e);
        return hashing::finishList(s, v.asObject().size());
    }
    return s;
}

void showsPrec(std::string& out, int, const Value& v) { write(out, v); }

}  // namespace corvane::json
