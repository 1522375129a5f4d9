// The JSON value model: null, booleans, numbers, strings, arrays and objects.
//
// Objects keep their members sorted by key (byte order), so two objects with the same
// members are the same value whatever order they came in, and writing an object always
// gives the same text. Numbers keep their exact value: integers that fit 64 bits are held
// as integers, numbers a double gives back exactly as a double, any other as its decimal.
#pragma once

#include <compare>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Language/LSP/Protocol/Json/Writer.hpp"

namespace corvane::json {

class Value;
class DomNode;

// A JSON number, exactly, in one canonical form: a whole number that fits int64 is Int, one
// that fits only uint64 is UInt; any other number that is the shortest decimal of a double
// (the text the writer gives it, which reads back as that double) is Double; every other
// number (more digits than a double holds, or beyond its range) is Big, a decimal. Each value
// has exactly one form, so == compares forms and contents, and 1.0, 1e0 and 1 are one value.
// Negative zero (-0, -0.0, -0e5) is a value of its own, a Double: it orders just before 0 and
// is not equal to it. NaN and infinities, which JSON has not, exist only when built in code:
// they are written as null, and every NaN equals every other and orders after every number.
class Number {
public:
    enum class Repr : std::uint8_t { Int, UInt, Double, Big };

    // A Big number's value: (negative ? -1 : 1) * d.ddd... * 10^exponent, where `digits` holds
    // d.ddd... without the point (no leading or trailing zeros, at least one digit) and
    // `exponent` is a decimal integer ("-400", "0", "12"; no leading zeros) of any size.
    struct Decimal {
        bool negative = false;
        std::string digits;
        std::string exponent;
    };

    Number() = default;
    Number(std::int64_t i) : repr_(Repr::Int), i_(i) {}
    Number(std::uint64_t u);
    Number(double d);
    // The value of a JSON number text (text must be one), exactly, in its canonical form.
    static Number fromText(std::string_view text);

    Repr repr() const { return repr_; }
    std::int64_t asInt() const { return i_; }
    std::uint64_t asUInt() const { return u_; }
    double asDouble() const { return d_; }
    const Decimal& decimal() const { return *big_; }  // for Big

    // The number as a double, for callers that want an approximation (Big: the nearest
    // double, an infinity or zero beyond a double's range).
    double approx() const;

    friend bool operator==(const Number& a, const Number& b);
    friend std::strong_ordering compare(const Number& a, const Number& b);

private:
    Repr repr_ = Repr::Int;
    union {
        std::int64_t i_ = 0;
        std::uint64_t u_;
        double d_;
    };
    std::shared_ptr<const Decimal> big_;  // only for Big: rare, so kept out of line
};

using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;

// An object: members sorted by key, keys unique.
class Object {
public:
    Object() = default;
    Object(std::initializer_list<Member> members);

    // Adds a member, replacing one with the same key (the last one wins).
    void set(std::string key, Value value);
    // Takes members in any order, possibly with repeated keys; the last of a key wins.
    static Object fromMembers(std::vector<Member> members);
    // Takes members already sorted by key with unique keys (the encoders build these).
    static Object fromSorted(std::vector<Member> members);

    const Value* find(std::string_view key) const;
    std::size_t size() const;  // defined below Value: the member type must be complete
    bool empty() const;
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }
    const std::vector<Member>& members() const { return members_; }

private:
    friend class Value;    // copies and takes apart nested values in place
    friend class DomNode;  // builds values from the parser's document in place
    std::vector<Member> members_;
};

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

// The name of a kind as used in failure messages ("Object", "Array", ...).
std::string_view kindName(Kind k);

class Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(Number n) : v_(std::move(n)) {}
    Value(int i) : v_(Number(std::int64_t{i})) {}
    Value(std::int64_t i) : v_(Number(i)) {}
    Value(std::uint64_t u) : v_(Number(u)) {}
    Value(double d) : v_(Number(d)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Object o) : v_(std::move(o)) {}

    // Copying and destroying work through nested arrays and objects with a bounded amount of
    // stack, however deep a value built in code nests; moves only pass the contents on.
    Value(const Value& o) : Value(o, o.hasItems()) {}
    Value(Value&&) noexcept = default;
    Value& operator=(const Value& o) {
        // o may be one of this value's own items: copied before this value's items go.
        if (hasItems() || o.hasItems()) *this = Value(o);
        else v_ = o.v_;
        return *this;
    }
    Value& operator=(Value&&) noexcept = default;
    ~Value() {
        if (hasItems()) releaseItems();
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // Accessors; each requires the matching kind.
    bool asBool() const { return std::get<bool>(v_); }
    const Number& asNumber() const { return std::get<Number>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const Array& asArray() const { return std::get<Array>(v_); }
    const Object& asObject() const { return std::get<Object>(v_); }

    friend bool operator==(const Value& a, const Value& b);
    friend std::strong_ordering compare(const Value& a, const Value& b);
    friend std::strong_ordering operator<=>(const Value& a, const Value& b) { return compare(a, b); }

private:
    friend class DomNode;  // builds values from the parser's document in place

    using Variant = std::variant<std::monostate, bool, Number, std::string, Array, Object>;

    Value(const Value& o, bool nested) : v_(nested ? Variant() : o.v_) {
        if (nested) copyItems(o);
    }

    // An array or object with at least one item: the values that copying and destroying
    // have to go into.
    bool hasItems() const {
        if (const Array* a = std::get_if<Array>(&v_)) return !a->empty();
        if (const Object* o = std::get_if<Object>(&v_)) return !o->empty();
        return false;
    }
    // Makes this value (null) a copy of `from`, which has items.
    void copyItems(const Value& from);
    void copyItemsLooping(const Value& from);
    // Destroys the items of this value, which has items, leaving it null.
    void releaseItems() noexcept;
    void releaseItemsLooping() noexcept;

    Variant v_;
};

inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline bool operator==(const Object& a, const Object& b) { return a.members() == b.members(); }

// Total orders consistent with ==: kinds in the order of Kind, numbers by value (-0 just
// before 0, NaN after every number), strings by bytes, arrays and objects (as sorted member
// lists) element by element.
std::strong_ordering compare(const Number& a, const Number& b);
std::strong_ordering compare(const Value& a, const Value& b);

// Hash of a value, consistent with ==: equal values hash equal.
std::uint64_t hashWithSalt(std::uint64_t salt, const Value& v);

// Compact JSON text: no blanks, object members in key order, strings escaped per RFC 8259
// (control characters, '"' and '\\' escaped; invalid UTF-8 replaced by U+FFFD so the
// output is always valid UTF-8).
void write(std::string& out, const Value& v);
void write(Writer& out, const Value& v);
std::string write(const Value& v);
void writeNumber(std::string& out, const Number& n);
void writeNumber(Writer& out, const Number& n);

// Appends s as a JSON string literal, quotes included.
void writeString(std::string& out, std::string_view s);
void writeString(Writer& out, std::string_view s);

// Indented, stable rendering for people to read.
std::string prettyJSON(const Value& v);

// The value's rendering in textual output of containing types: its compact JSON text.
void showsPrec(std::string& out, int prec, const Value& v);

}  // namespace corvane::json
