// The JSON value model: null, booleans, numbers, strings, arrays and objects.
//
// Objects keep their members sorted by key (byte order), so two objects with the same
// members are the same value whatever order they came in, and writing an object always
// gives the same text. Numbers keep their exact value: integers that fit 64 bits are held
// as integers, numbers a double gives back exactly as a double, any other as its decimal.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <initializer_list>
#include <vector>

#include "Language/LSP/Protocol/Core/Unavailable.hpp"
#include "Language/LSP/Protocol/Json/Writer.hpp"

namespace corvane::core {
// A character type whose strings a Value does not take as text: every one but char and const
// char (a char* and a const char* are strings), so char with volatile too.
template <class T, class C = std::remove_cv_t<T>>
inline constexpr bool otherText =
    (std::is_same_v<C, char> || std::is_same_v<C, signed char> || std::is_same_v<C, unsigned char> ||
     std::is_same_v<C, char8_t> || std::is_same_v<C, char16_t> || std::is_same_v<C, char32_t> ||
     std::is_same_v<C, wchar_t>) && !std::is_same_v<std::remove_const_t<T>, char>;
// A character type of any kind: an array of one is a string, of char or of another type.
template <class T>
inline constexpr bool character = otherText<T> || std::is_same_v<std::remove_const_t<T>, char>;
// An argument that is a pointer, of any cv-qualification and value category, to what is no
// character (a string) and no function.
template <class P, class Q = std::remove_cvref_t<P>, class T = std::remove_pointer_t<Q>>
inline constexpr bool plainPointer = std::is_pointer_v<Q> && !character<T> && !std::is_function_v<T>;
// An array of any bound, unknown too: what is no pointer, no class and no null pointer and yet
// converts to a pointer (std::is_array leaves out g++'s arrays of no elements).
template <class B>
concept array = !std::is_pointer_v<B> && !std::is_class_v<B> && !std::is_union_v<B> && !std::is_null_pointer_v<B> &&
                std::is_convertible_v<B&, const volatile void*>;
// An argument that is an array, of any value category, of anything but characters (whose
// arrays are strings). A concept, so that the element is asked for only of an array.
template <class A>
concept plainArray = array<std::remove_reference_t<A>> &&
                     !character<std::remove_reference_t<decltype(std::declval<std::remove_reference_t<A>&>()[0])>>;
}  // namespace corvane::core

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
    friend class Value;    // holds a number's parts in its own node
    friend struct Blocks;
    Repr repr_ = Repr::Int;
    union {
        std::int64_t i_ = 0;
        std::uint64_t u_;
        double d_;
    };
    // A Big number's decimal, shared by every copy of the number: it never changes once made,
    // so copies only count it (atomically: copies may live in different threads).
    class DecimalRef {
    public:
        DecimalRef() = default;
        explicit DecimalRef(Decimal d) : box_(new Box{std::move(d), 1}) {}
        DecimalRef(const DecimalRef& o) noexcept : box_(o.box_) {
            if (box_) __atomic_add_fetch(&box_->refs, 1, __ATOMIC_RELAXED);
        }
        DecimalRef(DecimalRef&& o) noexcept : box_(o.box_) { o.box_ = nullptr; }
        DecimalRef& operator=(DecimalRef o) noexcept {
            std::swap(box_, o.box_);
            return *this;
        }
        ~DecimalRef() {
            if (box_ && __atomic_sub_fetch(&box_->refs, 1, __ATOMIC_ACQ_REL) == 0) delete box_;
        }
        const Decimal& operator*() const { return box_->value; }

    private:
        struct Box {
            Decimal value;
            unsigned long refs;
        };
        Box* box_ = nullptr;
    };
    DecimalRef big_;  // only for Big: rare, so kept out of line
};

// Declared before the Array alias below, whose name an enumerator shares: after it, g++'s
// -Wshadow would warn in every file that includes this one.
enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

// The name of a kind as used in failure messages ("Object", "Array", ...).
std::string_view kindName(Kind k);

using Array = std::vector<Value>;        // builds an array's items in code
using Member = std::pair<std::string, Value>;  // builds an object's members in code

class ArrayView;
class ObjectView;
class Object;

// A string a value holds, seen in place: a std::string_view that also converts to
// std::string (a copy), as the accessor once returned one.
class StringRef : public std::string_view {
public:
    constexpr StringRef() = default;
    constexpr StringRef(std::string_view s) : std::string_view(s) {}
    operator std::string() const { return std::string(data(), size()); }
};

// A value is one 16-byte node: its kind, a tag, and either a string of up to 14 bytes in
// place or a length and a payload (an integer, a double, a pointer to the chars of a string,
// to the run of an array's items or an object's members, or to a rare Big decimal).
//
// A value parsed from text or copied lives in one block allocated once: its nodes, members
// and strings all inside it (json::parse gives the strings a second block, which goes with the
// first), so building, copying and destroying it cost one or two allocations whatever its
// size. A value built in code owns a block of its own per array and object
// (nesting a value moves its node into the new block and copies nothing below it) and its
// strings of more than 14 bytes. A node says whether it owns what its payload points to;
// the nodes inside a block mostly do not (they point into the same block), and a block notes
// whether any does, so freeing a parsed tree is one call.
class alignas(8) Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(bool b) : kind_(Kind::Bool) { setPayload<std::uint64_t>(b ? 1 : 0); }
    Value(Number n);
    Value(int i) : Value(std::int64_t{i}) {}
    Value(std::int64_t i) : kind_(Kind::Number) { setPayload(i); }
    Value(std::uint64_t u) : Value(Number(u)) {}
    Value(double d) : Value(Number(d)) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(std::string_view s);
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(Array a);
    Value(Object o);
    // No other pointer is a value: C++ would turn it into `true` by its built-in conversion to
    // bool, so that a forgotten `*` (parseJSON<T>(params) of a `const Value* params`) compiles
    // and reads every message as a boolean. A pointer to char is a string, above, and so is an
    // array of char: the refusals below leave char out. The bool constructor stays a plain one,
    // so that a class that converts to bool (a std::vector<bool>'s element, a std::atomic<bool>)
    // still builds a boolean; a template takes no such conversion, so none of these takes a
    // class that converts to a pointer either.
    //
    // Each hint leads to the value meant. For a string of another character type, *p would be
    // its first character, a number: the text must come as UTF-8. A pointer to signed or
    // unsigned char goes with them: it is most often a text of bytes (a C library's, an sqlite3
    // column's, a libxml2 xmlChar*), whose *p is a number too; for the rarer pointer to one
    // std::uint8_t the hint builds nothing wrong, as a text is plainly not what is meant. A
    // volatile char's string goes with them as well. For a function, and a member function, *p
    // or object.*p is the function again: what gives a value is a call.
    //
    // An array (of anything but characters) has a refusal of its own, whose hint builds the
    // json::Array of its elements: as a pointer its hint would lead to the first element alone.
    // So the plain pointer's refusal and the array's take their argument as it is, by a
    // forwarding reference, to which an array does not decay, and which binds to a volatile
    // pointer and an array rvalue as exactly as to any other; a braced list deduces neither.
#define CORVANE_NOT_A_POINTER_ "a pointer is not a Value: write *p for the value it points to"
#define CORVANE_NOT_AN_ARRAY_ "an array is not a Value: build a json::Array of its elements, json::Array(std::begin(a), std::end(a))"
#define CORVANE_NOT_TEXT_ "a string of another character type is not a Value: give the text as UTF-8, in a std::string or a const char*"
#define CORVANE_NOT_A_FUNCTION_ "a function is not a Value: call it, f(...), for the value it gives"
#define CORVANE_NOT_A_MEMBER_ "a pointer to a member is not a Value: write object.*p for the value of the member"
#define CORVANE_NOT_A_MEMBER_FUNCTION_ "a member function is not a Value: call it, (object.*p)(...), for the value it gives"
#if defined(__clang__)
    // With a body for a class that inherits them (see Core/Unavailable.hpp).
    template <class P, class refusal = void>
    __attribute__((unavailable(CORVANE_NOT_A_POINTER_))) Value(P&&) requires core::plainPointer<P>
    { static_assert(core::refused<refusal>, CORVANE_NOT_A_POINTER_); }
    template <class A, class refusal = void>
    __attribute__((unavailable(CORVANE_NOT_AN_ARRAY_))) Value(A&&) requires core::plainArray<A>
    { static_assert(core::refused<refusal>, CORVANE_NOT_AN_ARRAY_); }
    template <class T, class refusal = void>
    __attribute__((unavailable(CORVANE_NOT_TEXT_))) Value(T*) requires core::otherText<T>
    { static_assert(core::refused<refusal>, CORVANE_NOT_TEXT_); }
    template <class T, class refusal = void>
    __attribute__((unavailable(CORVANE_NOT_A_FUNCTION_))) Value(T*) requires std::is_function_v<T>
    { static_assert(core::refused<refusal>, CORVANE_NOT_A_FUNCTION_); }
    template <class T, class C, class refusal = void>
    __attribute__((unavailable(CORVANE_NOT_A_MEMBER_))) Value(T C::*) requires (!std::is_function_v<T>)
    { static_assert(core::refused<refusal>, CORVANE_NOT_A_MEMBER_); }
    template <class T, class C, class refusal = void>
    __attribute__((unavailable(CORVANE_NOT_A_MEMBER_FUNCTION_))) Value(T C::*) requires std::is_function_v<T>
    { static_assert(core::refused<refusal>, CORVANE_NOT_A_MEMBER_FUNCTION_); }
#else
    CORVANE_UNAVAILABLE((CORVANE_NOT_A_POINTER_, class P), Value(P&&) requires core::plainPointer<P>);
    CORVANE_UNAVAILABLE((CORVANE_NOT_AN_ARRAY_, class A), Value(A&&) requires core::plainArray<A>);
    CORVANE_UNAVAILABLE((CORVANE_NOT_TEXT_, class T), Value(T*) requires core::otherText<T>);
    CORVANE_UNAVAILABLE((CORVANE_NOT_A_FUNCTION_, class T), Value(T*) requires std::is_function_v<T>);
    CORVANE_UNAVAILABLE((CORVANE_NOT_A_MEMBER_, class T, class C), Value(T C::*) requires (!std::is_function_v<T>));
    CORVANE_UNAVAILABLE((CORVANE_NOT_A_MEMBER_FUNCTION_, class T, class C), Value(T C::*) requires std::is_function_v<T>);
#endif
#undef CORVANE_NOT_A_POINTER_
#undef CORVANE_NOT_AN_ARRAY_
#undef CORVANE_NOT_TEXT_
#undef CORVANE_NOT_A_FUNCTION_
#undef CORVANE_NOT_A_MEMBER_
#undef CORVANE_NOT_A_MEMBER_FUNCTION_

    // Copying and destroying work through nested arrays and objects with a bounded amount of
    // stack, however deep a value built in code nests; moves only pass the node on.
    Value(const Value& o) {
        if (o.pointsOut()) copyFrom(o);
        else copyBits(o);
    }
    Value(Value&& o) noexcept {
        copyBits(o);
        o.tag_ = 0;
        o.kind_ = Kind::Null;
    }
    Value& operator=(const Value& o) {
        // o may be inside this value: copied before this value's contents go.
        if (this != &o) *this = Value(o);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            Value old;
            old.copyBits(*this);  // freed once o is taken, which may be inside it
            copyBits(o);
            o.tag_ = 0;
            o.kind_ = Kind::Null;
        }
        return *this;
    }
    ~Value() {
        if (tag_ & owns) release();
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // Accessors; each requires the matching kind. The string, array and object accessors
    // give views into this value, valid while it lives unchanged.
    bool asBool() const { return payload<std::uint64_t>() != 0; }
    Number asNumber() const;
    StringRef asString() const {
        if (tag_ & inlineText) return StringRef(std::string_view(text_, tag_ >> 4));
        return StringRef(std::string_view(payload<const char*>(), length()));
    }
    ArrayView asArray() const;
    ObjectView asObject() const;

    friend bool operator==(const Value& a, const Value& b);
    friend std::strong_ordering compare(const Value& a, const Value& b);
    friend std::strong_ordering operator<=>(const Value& a, const Value& b) { return compare(a, b); }

private:
    friend class DomNode;  // builds values from the parser's document in place
    friend class Object;
    friend struct Blocks;  // allocates, copies and frees blocks (Value.cpp)
    friend class ValueNode;  // decoders read integers through holdsInt64/int64, making no Number

    // tag_ bits
    static constexpr std::uint8_t owns = 1;        // the payload's allocation is this node's
    static constexpr std::uint8_t inlineText = 2;  // a string held in text_, its length in bits 4-7
    static constexpr std::uint8_t reprShift = 2;   // a number's Number::Repr, bits 2-3
    static constexpr std::size_t inlineCapacity = 14;

    std::uint32_t length() const {
        std::uint32_t n;
        __builtin_memcpy(&n, text_ + 2, sizeof n);
        return n;
    }
    void setLength(std::uint32_t n) { __builtin_memcpy(text_ + 2, &n, sizeof n); }
    template <class T>
    T payload() const {
        T x;
        __builtin_memcpy(&x, text_ + 6, sizeof x);
        return x;
    }
    template <class T>
    void setPayload(T x) {
        __builtin_memcpy(text_ + 6, &x, sizeof x);
    }
    // Whether this is a number held as an int64 (Number::Repr::Int: no other tag bit is set),
    // and that integer.
    bool holdsInt64() const { return kind_ == Kind::Number && tag_ == 0; }
    std::int64_t int64() const { return payload<std::int64_t>(); }
    void copyBits(const Value& o) { __builtin_memcpy(static_cast<void*>(this), &o, sizeof(Value)); }
    // Whether the payload points to memory a copy must not share: a string not held in
    // place, a Big number, an array or object with items.
    bool pointsOut() const {
        switch (kind_) {
        case Kind::String: return !(tag_ & inlineText);
        case Kind::Number: return (tag_ >> reprShift & 3) == static_cast<std::uint8_t>(Number::Repr::Big);
        case Kind::Array:
        case Kind::Object: return length() != 0;
        default: return false;
        }
    }
    void copyFrom(const Value& o);  // this value's bits are unset
    void release() noexcept;        // frees what this value owns

    Kind kind_ = Kind::Null;
    std::uint8_t tag_ = 0;
    // Bytes 0-13: a string in place; else bytes 2-5 a length, 6-13 the payload.
    alignas(2) char text_[inlineCapacity] = {};
};

static_assert(sizeof(Value) == 16);

// An object's member as an object value holds it, in key order.
struct MemberRef {
    StringRef first;
    Value second;
};

// A run of nodes (an array's items, an object's members) seen in place: what ArrayView and
// MemberList share.
template <class Node>
class RunView {
public:
    RunView() = default;
    RunView(const Node* first, std::size_t n) : first_(first), n_(n) {}

    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const Node& operator[](std::size_t i) const { return first_[i]; }
    const Node& front() const { return first_[0]; }
    const Node& back() const { return first_[n_ - 1]; }
    const Node* begin() const { return first_; }
    const Node* end() const { return first_ + n_; }

private:
    const Node* first_ = nullptr;
    std::size_t n_ = 0;
};

// An array value's items, in place.
class ArrayView : public RunView<Value> {
public:
    using RunView::RunView;

    const Value& at(std::size_t i) const;  // throws std::out_of_range past the end
    // A copy of the items, to build on.
    operator Array() const { return Array(begin(), end()); }

    friend bool operator==(ArrayView a, ArrayView b);
    friend bool operator==(ArrayView a, const Array& b) { return a == ArrayView(b.data(), b.size()); }
};

// An object value's members, sorted by key, keys unique.
class MemberList : public RunView<MemberRef> {
public:
    using RunView::RunView;

    // A copy of the members, to build on.
    operator std::vector<Member>() const;
};

// An object value, seen in place: the read operations of Object.
class ObjectView {
public:
    ObjectView() = default;
    explicit ObjectView(MemberList members) : members_(members) {}

    const Value* find(std::string_view key) const;
    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    const MemberRef* begin() const { return members_.begin(); }
    const MemberRef* end() const { return members_.end(); }
    MemberList members() const { return members_; }
    // A copy, to build on.
    operator Object() const;

    friend bool operator==(ObjectView a, ObjectView b);

private:
    MemberList members_;
};

// An object: members sorted by key, keys unique.
class Object {
public:
    Object() : v_(emptyObject()) {}
    Object(std::initializer_list<Member> members);

    // Adds a member, replacing one with the same key (the last one wins).
    void set(std::string_view key, Value value);
    // Takes members in any order, possibly with repeated keys; the last of a key wins.
    static Object fromMembers(std::vector<Member> members);
    // Takes members already sorted by key with unique keys (the encoders build these).
    static Object fromSorted(std::vector<Member> members);

    ObjectView view() const { return v_.asObject(); }
    operator ObjectView() const { return view(); }
    const Value* find(std::string_view key) const { return view().find(key); }
    std::size_t size() const { return v_.length(); }
    bool empty() const { return size() == 0; }
    const MemberRef* begin() const { return view().begin(); }
    const MemberRef* end() const { return view().end(); }
    MemberList members() const { return view().members(); }

    friend bool operator==(const Object& a, const Object& b) { return a.view() == b.view(); }

private:
    friend class Value;
    friend class DomNode;  // builds values from the parser's document in place
    friend class ObjectView;
    static Value emptyObject() {
        Value v;
        v.kind_ = Kind::Object;
        return v;
    }
    explicit Object(Value v) : v_(std::move(v)) {}
    Value v_;  // an object, always
};

inline bool operator==(ObjectView a, const Object& b) { return a == b.view(); }

inline Value::Value(Object o) : Value(std::move(o.v_)) {}
inline ArrayView Value::asArray() const { return ArrayView(payload<const Value*>(), length()); }
inline ObjectView Value::asObject() const { return ObjectView(MemberList(payload<const MemberRef*>(), length())); }
inline Number Value::asNumber() const {
    const auto repr = static_cast<Number::Repr>(tag_ >> reprShift & 3);
    Number n;
    n.repr_ = repr;
    n.i_ = payload<std::int64_t>();
    if (repr == Number::Repr::Big) {
        n.i_ = 0;
        n.big_ = *payload<const Number::DecimalRef*>();
    }
    return n;
}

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
