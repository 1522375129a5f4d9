#include "Language/LSP/Protocol/Json/Value.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Language/LSP/Protocol/Hashing.hpp"
#include "corvane/Nesting.hpp"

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
//
// Copying, destroying, comparing and hashing call themselves down to nesting::callDepth
// levels and loop below that (see corvane/Nesting.hpp).

using nesting::callDepth, nesting::isContainer, nesting::itemCount;

namespace {

// How many copies or destructions of arrays and objects this thread is inside, one within
// the other: they go down by plain recursion (a container copied or destroyed whole, its
// items each by their own copy constructor or destructor) to callDepth levels, and with a
// work list below that.
thread_local int nestedCalls = 0;

struct Nested {
    Nested() { ++nestedCalls; }
    ~Nested() { --nestedCalls; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
};

}  // namespace

void Value::copyItems(const Value& from) {
    if (nestedCalls >= callDepth) return copyItemsLooping(from);
    const Nested inside;
    if (const Array* a = std::get_if<Array>(&from.v_)) v_.emplace<Array>(*a);
    else v_.emplace<Object>(std::get<Object>(from.v_));
}

void Value::copyItemsLooping(const Value& from) {
    // Each job fills one value (null until then) with a copy of another that has items. A
    // container is reserved at its final size before its items are made, so the addresses
    // of the items still to be filled stay valid.
    struct Job {
        Value* to;
        const Value* from;
    };
    std::vector<Job> jobs{{this, &from}};
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        if (const Array* a = std::get_if<Array>(&job.from->v_)) {
            Array& to = job.to->v_.emplace<Array>();
            to.reserve(a->size());
            for (const Value& item : *a) {
                if (item.hasItems()) jobs.push_back({&to.emplace_back(), &item});
                else to.push_back(item);
            }
        } else {
            const std::vector<Member>& members = std::get<Object>(job.from->v_).members_;
            std::vector<Member>& to = job.to->v_.emplace<Object>().members_;
            to.reserve(members.size());
            for (const Member& m : members) {
                if (m.second.hasItems()) jobs.push_back({&to.emplace_back(m.first, Value()).second, &m.second});
                else to.push_back(m);
            }
        }
    }
}

void Value::releaseItems() noexcept {
    if (nestedCalls >= callDepth) return releaseItemsLooping();
    const Nested inside;
    v_.emplace<std::monostate>();
}

void Value::releaseItemsLooping() noexcept {
    // Items that have items of their own are moved out (a moved-from array or object is
    // empty) and taken apart one at a time, each destroyed once it holds nothing nested.
    std::vector<Value> pending;
    auto takeNested = [&pending](Value& v) {
        if (Array* a = std::get_if<Array>(&v.v_)) {
            for (Value& item : *a)
                if (item.hasItems()) pending.push_back(std::move(item));
        } else {
            for (Member& m : std::get<Object>(v.v_).members_)
                if (m.second.hasItems()) pending.push_back(std::move(m.second));
        }
    };
    takeNested(*this);
    v_.emplace<std::monostate>();
    while (!pending.empty()) {
        Value v = std::move(pending.back());
        pending.pop_back();
        takeNested(v);
        v.v_.emplace<std::monostate>();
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

// One level of equality: the kinds, and either the whole value (not an array or object) or
// the size and, for objects, the keys. The items of arrays and objects are left to the caller.
bool equalLevel(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Kind::Null: return true;
    case Kind::Bool: return a.asBool() == b.asBool();
    case Kind::Number: return a.asNumber() == b.asNumber();
    case Kind::String: return a.asString() == b.asString();
    case Kind::Array: return a.asArray().size() == b.asArray().size();
    case Kind::Object: {
        const auto &x = a.asObject().members(), &y = b.asObject().members();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].first != y[i].first) return false;
        return true;
    }
    }
    return false;
}

// The items of a and b, which agree at their own level, in order, as pairs of values.
template <class F>
bool allItemPairs(const Value& a, const Value& b, F&& f) {
    if (a.isArray()) {
        const Array &x = a.asArray(), &y = b.asArray();
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!f(x[i], y[i])) return false;
    } else {
        const auto &x = a.asObject().members(), &y = b.asObject().members();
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

std::strong_ordering compareText(const std::string& a, const std::string& b) {
    const int c = a.compare(b);  // char_traits<char> compares bytes as unsigned
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::strong_ordering compareLooping(const Value& a, const Value& b);

std::strong_ordering compareAt(const Value& a, const Value& b, int depth) {
    if (a.kind() != b.kind()) return a.kind() <=> b.kind();
    switch (a.kind()) {
    case Kind::Null: return std::strong_ordering::equal;
    case Kind::Bool: return a.asBool() <=> b.asBool();
    case Kind::Number: return compare(a.asNumber(), b.asNumber());
    case Kind::String: return compareText(a.asString(), b.asString());
    case Kind::Array: {
        if (depth >= callDepth) return compareLooping(a, b);
        const Array &x = a.asArray(), &y = b.asArray();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
            if (auto c = compareAt(x[i], y[i], depth + 1); c != 0) return c;
        return x.size() <=> y.size();
    }
    case Kind::Object: {
        if (depth >= callDepth) return compareLooping(a, b);
        const auto &x = a.asObject().members(), &y = b.asObject().members();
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
            const Member &x = f.a->asObject().members()[i], &y = f.b->asObject().members()[i];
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
        case Number::Repr::Big: return hashing::text(s, n.bigText());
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
            const Member& m = f.v->asObject().members()[i];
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
