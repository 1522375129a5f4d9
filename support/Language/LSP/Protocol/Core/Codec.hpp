// Codec<T>: every operation of the library for one field type, in one place. The primary
// template serves the generated types by calling their own operations (found by
// argument-dependent lookup, defined once in each type's source); the specialisations below
// serve the common vocabulary and the containers, each following the protocol's
// conventions for JSON, rendering, equality, order and hashing.
#pragma once

#include <cstdint>
#include <cstring>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Core/ElementWise.hpp"
#include "Language/LSP/Protocol/Core/Meta.hpp"
#include "Language/LSP/Protocol/Hashing.hpp"
#include "Language/LSP/Protocol/Json/Decode.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"
#include "Language/LSP/Protocol/Types/Common.hpp"
#include "Language/LSP/Protocol/Types/Indirect.hpp"

// Forces a small decoding step inline into its caller: the leaf decoders and the per-member
// steps of a record run once per member of the input, where a call costs as much as the work.
#define CORVANE_INLINE [[gnu::always_inline]] inline

namespace corvane {

namespace core {

// Whether s is the text `known`: a member name or a wire text, a constant where the callers
// below are inlined, so the test is a length comparison and a few word comparisons.
CORVANE_INLINE bool isText(std::string_view s, std::string_view known) {
    return s.size() == known.size() && std::memcmp(s.data(), known.data(), known.size()) == 0;
}

// The first I below N for which test(std::integral_constant<std::size_t, I>{}) holds, or N:
// a lookup among names known at compile time, each test made inline.
template <std::size_t N, class Test>
CORVANE_INLINE std::size_t firstIndexWhere(Test&& test) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::size_t at = N;
        (void)((test(std::integral_constant<std::size_t, I>{}) && (at = I, true)) || ...);
        return at;
    }(std::make_index_sequence<N>{});
}

using json::Decoder;
using json::Writer;

// Appends a literal whose length is known where it is written: `out += "..."` is the string's
// append of a C string, which counts the literal's bytes at each call wherever the compiler
// leaves that append a call (which depends on what else the compile unit holds).
template <std::size_t N>
CORVANE_INLINE void appendLiteral(std::string& out, const char (&text)[N]) {
    out.append(text, N - 1);
}

// Renders "(" ... ")" around f's output when the precedence asks for it.
template <class F>
void parenthesised(std::string& out, bool paren, F&& f) {
    if (paren) out += '(';
    f();
    if (paren) out += ')';
}

inline std::strong_ordering orderBytes(std::string_view a, std::string_view b) {
    const int c = a.compare(b);  // char_traits<char> compares bytes as unsigned values
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// Decoders read their input through a node handle N (json::ValueNode or the library's
// json::DomNode): see Json/Decode.hpp.

// ---- generated types: their own operations ------------------------------------------------

// The generic decoders of each shape (Record.hpp, Enum.hpp, Wrapper.hpp).
template <class T, class N>
bool recordDecode(N v, T& out, Decoder& d);
template <class T, class N>
CORVANE_INLINE bool recordDecodeInline(N v, T& out, Decoder& d);
template <class E, class N>
bool enumDecode(N v, E& out, Decoder& d);
template <class E, class N>
CORVANE_INLINE bool enumPlainRead(N v, E& out);
template <class T, class N>
bool wrapperDecode(N v, T& out, Decoder& d);

// Records of two fields (a position, a range, a location) are decoded inline where they occur.
template <class T>
inline constexpr bool decodedInline = [] {
    if constexpr (Meta<T>::shape != Shape::Record) return false;
    else return decltype(Meta<T>::fields)::size <= 2 && !isChain<T>;
}();

template <class T>
struct Codec {
    static constexpr bool admitsNull = false;
    static Value encode(const T& x) { return toJSON(x); }
    static void write(Writer& out, const T& x) { writeJSON(out, x); }
    // Decoding text (only the library's sources see the document's nodes, and each of them
    // has the generic core) calls the shape's decoder directly rather than the type's own
    // out-of-line entry, so that a small record (a position in a range) is decoded inline.
    template <class N>
    static bool decode(N v, T& out, Decoder& d) {
        if constexpr (std::is_same_v<N, json::DomNode> && Described<T>) {
            if constexpr (Meta<T>::shape == Shape::Record) {
                if constexpr (decodedInline<T>) return recordDecodeInline(v, out, d);
                else return recordDecode(v, out, d);
            }
            else if constexpr (Meta<T>::shape == Shape::Wrapper) return wrapperDecode(v, out, d);
            else return enumDecode(v, out, d);
        } else {
            return decodeFrom(v, out, d);
        }
    }
    static void render(std::string& out, int prec, const T& x) { showsPrec(out, prec, x); }
    static bool equal(const T& a, const T& b) { return a == b; }
    static std::strong_ordering order(const T& a, const T& b) { return compare(a, b); }
    static std::uint64_t hash(std::uint64_t s, const T& x) { return hashWithSalt(s, x); }
};

// ---- leaves -------------------------------------------------------------------------------

template <>
struct Codec<Text> {
    static constexpr bool admitsNull = false;
    static Value encode(const Text& x) { return Value(x); }
    static void write(Writer& out, const Text& x) { json::writeString(out, x); }
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, Text& out, Decoder& d) {
        if (!v.isString()) return d.failMismatch("Text", "String", v.kind());
        out = v.asString();
        return true;
    }
    // The quoted rendering shares the JSON writer's escapes.
    static void render(std::string& out, int, const Text& x) { json::writeString(out, x); }
    static bool equal(const Text& a, const Text& b) { return a == b; }
    static std::strong_ordering order(const Text& a, const Text& b) { return orderBytes(a, b); }
    static std::uint64_t hash(std::uint64_t s, const Text& x) { return hashing::text(s, x); }
};

template <>
struct Codec<Uri> {
    static constexpr bool admitsNull = false;
    static Value encode(const Uri& x) { return Value(x.text); }
    static void write(Writer& out, const Uri& x) { json::writeString(out, x.text); }
    // Any JSON string is an address, kept unchanged.
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, Uri& out, Decoder& d) { return Codec<Text>::decode(v, out.text, d); }
    static void render(std::string& out, int, const Uri& x) { json::writeString(out, x.text); }
    static bool equal(const Uri& a, const Uri& b) { return a.text == b.text; }
    static std::strong_ordering order(const Uri& a, const Uri& b) { return orderBytes(a.text, b.text); }
    static std::uint64_t hash(std::uint64_t s, const Uri& x) { return hashing::text(s, x.text); }
};

template <>
struct Codec<Bool> {
    static constexpr bool admitsNull = false;
    static Value encode(Bool x) { return Value(x); }
    static void write(Writer& out, Bool x) { out.put(x ? "true" : "false"); }
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, Bool& out, Decoder& d) {
        if (!v.isBool()) return d.failMismatch("Bool", "Boolean", v.kind());
        out = v.asBool();
        return true;
    }
    static void render(std::string& out, int, Bool x) { out += x ? "True" : "False"; }
    static bool equal(Bool a, Bool b) { return a == b; }
    static std::strong_ordering order(Bool a, Bool b) { return a <=> b; }
    static std::uint64_t hash(std::uint64_t s, Bool x) { return hashing::mix(s, x ? 1 : 0); }
};

// Integers: decoding refuses fractions and values out of range instead of wrapping.
bool decodeInt32(const json::Number& n, Int32& out, Decoder& d);
bool decodeUInt(const json::Number& n, UInt& out, Decoder& d);
void writeInt(std::string& out, std::int64_t i);
void writeUInt(std::string& out, std::uint64_t u);
void writeInt(Writer& out, std::int64_t i);
void writeUInt(Writer& out, std::uint64_t u);
// The items of a list of unsigned integers (a semantic tokens' data: a million numbers is
// common), comma-separated: one call for the list, not one per number of two digits or more.
void writeUIntItems(Writer& out, const std::uint64_t* items, std::size_t count);

template <>
struct Codec<Int32> {
    static constexpr bool admitsNull = false;
    static Value encode(Int32 x) { return Value(std::int64_t{x}); }
    static void write(Writer& out, Int32 x) { writeInt(out, x); }
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, Int32& out, Decoder& d) {
        if (v.isInt64() && v.asInt64() >= INT32_MIN && v.asInt64() <= INT32_MAX) {
            out = static_cast<Int32>(v.asInt64());
            return true;
        }
        if (!v.isNumber()) return d.failMismatch("Int32", "Number", v.kind());
        return decodeInt32(v.asNumber(), out, d);
    }
    // A negative number is parenthesised where it stands as an argument (precedence above 6).
    static void render(std::string& out, int prec, Int32 x) {
        parenthesised(out, x < 0 && prec > 6, [&] { writeInt(out, x); });
    }
    static bool equal(Int32 a, Int32 b) { return a == b; }
    static std::strong_ordering order(Int32 a, Int32 b) { return a <=> b; }
    static std::uint64_t hash(std::uint64_t s, Int32 x) {
        return hashing::mix(s, static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
    }
};

template <>
struct Codec<UInt> {
    static constexpr bool admitsNull = false;
    static Value encode(UInt x) { return Value(x); }
    static void write(Writer& out, UInt x) { writeUInt(out, x); }
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, UInt& out, Decoder& d) {
        if (v.isInt64() && v.asInt64() >= 0) {
            out = static_cast<UInt>(v.asInt64());
            return true;
        }
        if (!v.isNumber()) return d.failMismatch("UInt", "Number", v.kind());
        return decodeUInt(v.asNumber(), out, d);
    }
    static void render(std::string& out, int, UInt x) { writeUInt(out, x); }
    static bool equal(UInt a, UInt b) { return a == b; }
    static std::strong_ordering order(UInt a, UInt b) { return a <=> b; }
    static std::uint64_t hash(std::uint64_t s, UInt x) { return hashing::mix(s, x); }
};

// Single-precision floats (colour components). The JSON number is the shortest decimal
// that reads back as the same float, so 0.1f is written 0.1; a NaN or an infinity, which JSON
// has not, is written as null. Floats compare as floats (-0 equals 0), except that every NaN
// equals every other and orders after every number: equality is reflexive, the order total
// and consistent with it, and equal floats hash alike.
Value encodeFloat(Float x);
void renderFloat(std::string& out, int prec, Float x);
bool decodeFloat(const json::Number& n, Float& out, Decoder& d);
std::strong_ordering orderFloat(Float a, Float b);

template <>
struct Codec<Float> {
    static constexpr bool admitsNull = false;
    static Value encode(Float x) { return encodeFloat(x); }
    static void write(Writer& out, Float x) { json::write(out, encodeFloat(x)); }
    template <class N>
    static bool decode(N v, Float& out, Decoder& d) {
        if (!v.isNumber()) return d.failMismatch("Float", "Number", v.kind());
        return decodeFloat(v.asNumber(), out, d);
    }
    static void render(std::string& out, int prec, Float x) { renderFloat(out, prec, x); }
    static bool equal(Float a, Float b) { return orderFloat(a, b) == 0; }
    static std::strong_ordering order(Float a, Float b) { return orderFloat(a, b); }
    static std::uint64_t hash(std::uint64_t s, Float x) { return hashing::float32(s, x); }
};

template <>
struct Codec<Null> {
    static constexpr bool admitsNull = true;
    static Value encode(Null) { return Value(); }
    static void write(Writer& out, Null) { out.put("null"); }
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, Null&, Decoder& d) { return v.isNull() || d.failMismatch("Null", "Null", v.kind()); }
    static void render(std::string& out, int, Null) { out += "Null"; }
    static bool equal(Null, Null) { return true; }
    static std::strong_ordering order(Null, Null) { return std::strong_ordering::equal; }
    static std::uint64_t hash(std::uint64_t s, Null) { return hashing::mix(s, 0); }
};

// The members of the objects in x, at any depth (x's own included): what an untyped value
// keeps of its input (Decoder::kept). Only a union choosing between its alternatives reads
// the count, and it decodes them quietly, so the untyped codecs count only then.
std::size_t membersWithin(const Value& x);
std::size_t membersWithin(const JsonObject& x);

// An untyped value: any JSON, kept and written back unchanged.
template <>
struct Codec<Value> {
    static constexpr bool admitsNull = true;
    static Value encode(const Value& x) { return x; }
    static void write(Writer& out, const Value& x) { json::write(out, x); }
    template <class N>
    static bool decode(N v, Value& out, Decoder& d) {
        if constexpr (requires { v.buildInto(out); }) v.buildInto(out);  // the document's values, built in place
        else out = v.toValue();
        if (d.quiet) d.kept += membersWithin(out);
        return true;
    }
    static void render(std::string& out, int prec, const Value& x) { json::showsPrec(out, prec, x); }
    static bool equal(const Value& a, const Value& b) { return a == b; }
    static std::strong_ordering order(const Value& a, const Value& b) { return json::compare(a, b); }
    static std::uint64_t hash(std::uint64_t s, const Value& x) { return json::hashWithSalt(s, x); }
};

// An untyped object: any JSON object, kept unchanged.
template <>
struct Codec<JsonObject> {
    static constexpr bool admitsNull = false;
    static Value encode(const JsonObject& x) { return Value(x); }
    static void write(Writer& out, const JsonObject& x) { json::write(out, Value(x)); }
    template <class N>
    static bool decode(N v, JsonObject& out, Decoder& d) {
        if (!v.isObject()) return d.failMismatch("Object", "Object", v.kind());
        if constexpr (requires { v.buildInto(out); }) v.buildInto(out);  // the document's members, built in place
        else out = v.toValue().asObject();
        if (d.quiet) d.kept += membersWithin(out);
        return true;
    }
    static void render(std::string& out, int prec, const JsonObject& x) { json::showsPrec(out, prec, Value(x)); }
    static bool equal(const JsonObject& a, const JsonObject& b) { return a == b; }
    static std::strong_ordering order(const JsonObject& a, const JsonObject& b) { return json::compare(Value(a), Value(b)); }
    static std::uint64_t hash(std::uint64_t s, const JsonObject& x) { return json::hashWithSalt(s, Value(x)); }
};

// The empty anonymous record: written {}, read from any object, equal to every other.
template <>
struct Codec<Empty> {
    static constexpr bool admitsNull = false;
    static Value encode(Empty) { return Value(JsonObject()); }
    static void write(Writer& out, Empty) { out.put("{}"); }
    // Members it is given are dropped: a loss the union decoder takes into account.
    template <class N>
    static bool decode(N v, Empty&, Decoder& d) {
        if (!v.isObject()) return d.failMismatch("{}", "Object", v.kind());
        if (v.memberCount() != 0) d.lose();
        return true;
    }
    static void render(std::string& out, int, Empty) { out += "{}"; }
    static bool equal(Empty, Empty) { return true; }
    static std::strong_ordering order(Empty, Empty) { return std::strong_ordering::equal; }
    static std::uint64_t hash(std::uint64_t s, Empty) { return hashing::mix(s, 0); }
};

template <class N>
[[gnu::noinline]] bool failLiteral(N v, std::string_view text, Decoder& d) {
    if (d.quiet) return d.fail({});
    std::string m = "expected the text ";
    json::writeString(m, text);
    m += ", but encountered ";
    json::write(m, Value(v.toValue()));
    return d.fail(std::move(m));
}

// A literal text: takes no part in equality and order, but is hashed by its characters.
template <FixedText S>
struct Codec<Lit<S>> {
    static constexpr bool admitsNull = false;
    static Value encode(Lit<S>) { return Value(Lit<S>::text); }
    static void write(Writer& out, Lit<S>) { json::writeString(out, Lit<S>::text); }
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, Lit<S>&, Decoder& d) {
        if (v.isString() && v.asString() == Lit<S>::text) return true;
        return failLiteral(v, Lit<S>::text, d);
    }
    static void render(std::string& out, int, Lit<S>) { out += Lit<S>::text; }
    static bool equal(Lit<S>, Lit<S>) { return true; }
    static std::strong_ordering order(Lit<S>, Lit<S>) { return std::strong_ordering::equal; }
    static std::uint64_t hash(std::uint64_t s, Lit<S>) { return hashing::chars(s, Lit<S>::text); }
};

// ---- plain values -------------------------------------------------------------------------

// A value of a leaf type where it stands plainly: a boolean, an integer held as such and in
// range, a text, an enumeration member given by its wire value. Reading it cannot fail nor
// lose anything, so it needs no path step and no loss count. plainRead takes such a value
// into out; for any other it says no and leaves out as it was, for the type's decoder, which
// takes plain values the same way.
template <class T>
inline constexpr bool hasPlainRead = std::is_same_v<T, Bool> || std::is_same_v<T, UInt> || std::is_same_v<T, Int32> ||
                                     std::is_same_v<T, Text> || std::is_same_v<T, Uri> || isEnum<T>;

template <class T, class N>
CORVANE_INLINE bool plainRead(N v, T& out) {
    if constexpr (isEnum<T>) {
        return enumPlainRead(v, out);
    } else if constexpr (std::is_same_v<T, Bool>) {
        if (!v.isBool()) return false;
        out = v.asBool();
        return true;
    } else if constexpr (std::is_same_v<T, Text>) {
        if (!v.isString()) return false;
        out = v.asString();
        return true;
    } else if constexpr (std::is_same_v<T, Uri>) {
        return plainRead(v, out.text);
    } else {
        if (!v.isInt64()) return false;
        const std::int64_t i = v.asInt64();
        if constexpr (std::is_same_v<T, UInt>) {
            if (i < 0) return false;
        } else {
            if (i < INT32_MIN || i > INT32_MAX) return false;
        }
        out = static_cast<T>(i);
        return true;
    }
}

// ---- containers ---------------------------------------------------------------------------

// Inside a record an absent optional is a missing member (see Record.hpp); standing alone
// it is written null, and null reads as absent unless T has a null of its own.
template <class T>
struct Codec<std::optional<T>> : ElementWise<Codec, std::optional<T>> {
    static constexpr bool admitsNull = false;
    static Value encode(const std::optional<T>& x) { return x ? Codec<T>::encode(*x) : Value(); }
    static void write(Writer& out, const std::optional<T>& x) {
        if (x) Codec<T>::write(out, *x);
        else out.put("null");
    }
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, std::optional<T>& out, Decoder& d) {
        if (v.isNull() && !Codec<T>::admitsNull) {
            out.reset();
            return true;
        }
        return Codec<T>::decode(v, out.emplace(), d);
    }
    static void render(std::string& out, int prec, const std::optional<T>& x) {
        if (!x) {
            appendLiteral(out, "Nothing");
            return;
        }
        parenthesised(out, prec >= 11, [&] {
            appendLiteral(out, "Just ");
            Codec<T>::render(out, 11, *x);
        });
    }
};

// A value held through Indirect is that value. (A record's link to another of its own type
// is never read through here: the record operations walk such chains in a loop.)
template <class T>
struct Codec<Indirect<T>> : ElementWise<Codec, Indirect<T>> {
    static constexpr bool admitsNull = Codec<T>::admitsNull;
    static Value encode(const Indirect<T>& x) { return Codec<T>::encode(*x); }
    static void write(Writer& out, const Indirect<T>& x) { Codec<T>::write(out, *x); }
    template <class N>
    static bool decode(N v, Indirect<T>& out, Decoder& d) { return Codec<T>::decode(v, *out, d); }
    static void render(std::string& out, int prec, const Indirect<T>& x) { Codec<T>::render(out, prec, *x); }
};

template <class T>
struct Codec<std::vector<T>> : ElementWise<Codec, std::vector<T>> {
    static constexpr bool admitsNull = false;
    static Value encode(const std::vector<T>& xs) {
        json::Array a;
        a.reserve(xs.size());
        for (const T& x : xs) a.push_back(Codec<T>::encode(x));
        return Value(std::move(a));
    }
    static void write(Writer& out, const std::vector<T>& xs) {
        out.put('[');
        if constexpr (std::is_same_v<T, UInt>) {
            writeUIntItems(out, xs.data(), xs.size());
        } else {
            for (std::size_t i = 0; i < xs.size(); ++i) {
                if (i) out.put(',');
                Codec<T>::write(out, xs[i]);
            }
        }
        out.put(']');
    }
    template <class N>
    static bool decode(N v, std::vector<T>& out, Decoder& d) {
        if (!v.isArray()) return d.failMismatch("[]", "Array", v.kind());
        out.clear();
        out.reserve(v.itemCount());
        // Plain elements (see plainRead) are read in one pass, without a path step each; from
        // the first that is not, the rest of the list is decoded element by element, which
        // says where and why it fails.
        std::size_t plain = 0;
        if constexpr (hasPlainRead<T>) {
            const bool all = v.forEachItem([&](N item) {
                T x{};
                if (!plainRead(item, x)) return false;
                out.push_back(std::move(x));
                return true;
            });
            if (all) return true;
            plain = out.size();
        }
        std::size_t i = 0;
        return v.forEachItem([&](N item) {
            if (i < plain) {
                ++i;
                return true;
            }
            json::Enter at(d, i++);
            return Codec<T>::decode(item, out.emplace_back(), d);
        });
    }
    static void render(std::string& out, int, const std::vector<T>& xs) {
        out += '[';
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (i) out += ',';
            Codec<T>::render(out, 0, xs[i]);
        }
        out += ']';
    }
};

// How a map key becomes a JSON member name and back: a text, an address, or a generated
// wrapper around a text (ChangeAnnotationIdentifier).
template <class K>
struct Key {
    static const Text& text(const K& k) { return k.value; }
    static K fromText(const Text& t) { return K{t}; }
};
template <>
struct Key<Text> {
    static const Text& text(const Text& k) { return k; }
    static Text fromText(const Text& t) { return t; }
};
template <>
struct Key<Uri> {
    static const Text& text(const Uri& k) { return k.text; }
    static Uri fromText(const Text& t) { return Uri(t); }
};

// An object's member name and where the member stands among the object's members.
struct KeyAt {
    std::string_view key;
    std::size_t at;
};
// Sorts members by name (bytes), keeping members of the same name in their order.
void sortByKey(std::vector<KeyAt>& members);

template <class K, class V>
struct Codec<std::map<K, V>> : ElementWise<Codec, std::map<K, V>> {
    using M = std::map<K, V>;
    static constexpr bool admitsNull = false;
    static Value encode(const M& m) {
        std::vector<json::Member> members;
        members.reserve(m.size());
        for (const auto& [k, v] : m) members.emplace_back(Key<K>::text(k), Codec<V>::encode(v));
        return Value(JsonObject::fromSorted(std::move(members)));
    }
    // Every key type orders as its text, so the map's order is the JSON facility's order.
    static void write(Writer& out, const M& m) {
        out.put('{');
        bool first = true;
        for (const auto& [k, v] : m) {
            if (!first) out.put(',');
            first = false;
            json::writeString(out, Key<K>::text(k));
            out.put(':');
            Codec<V>::write(out, v);
        }
        out.put('}');
    }
    // The entries are decoded in key order, and of repeated keys only the last counts: the
    // members as a JSON object has them, whichever way the input is read (a parsed Value
    // already holds them so), so the value and the failure reported are the same.
    template <class N>
    static bool decode(N v, M& out, Decoder& d) {
        if (!v.isObject()) return d.failMismatch("Map", "Object", v.kind());
        std::vector<KeyAt> members;
        std::vector<N> items;
        members.reserve(v.memberCount());
        items.reserve(v.memberCount());
        v.forEachMember([&](std::string_view key, N item) {
            members.push_back({key, items.size()});
            items.push_back(item);
            return true;
        });
        sortByKey(members);
        out.clear();
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::string_view key = members[i].key;
            if (i + 1 < members.size() && members[i + 1].key == key) continue;  // a later one wins
            json::Enter at(d, key);
            V decoded{};
            if (!Codec<V>::decode(items[members[i].at], decoded, d)) return false;
            out.emplace_hint(out.end(), Key<K>::fromText(Text(key)), std::move(decoded));
        }
        d.kept += out.size();  // each entry's member (Decoder::kept); what each value keeps, its decoder counts
        return true;
    }
    static void render(std::string& out, int prec, const M& m) {
        parenthesised(out, prec >= 11, [&] {
            out += "fromList [";
            bool first = true;
            for (const auto& [k, v] : m) {
                if (!first) out += ',';
                first = false;
                out += '(';
                Codec<K>::render(out, 0, k);
                out += ',';
                Codec<V>::render(out, 0, v);
                out += ')';
            }
            out += ']';
        });
    }
};

// The name of a type in failure messages.
template <class T>
std::string typeName() {
    if constexpr (Described<T>) return std::string(Meta<T>::name);
    else if constexpr (std::is_same_v<T, Text>) return "Text";
    else if constexpr (std::is_same_v<T, Uri>) return "Uri";
    else if constexpr (std::is_same_v<T, Int32>) return "Int32";
    else if constexpr (std::is_same_v<T, UInt>) return "UInt";
    else if constexpr (std::is_same_v<T, Bool>) return "Bool";
    else if constexpr (std::is_same_v<T, Null>) return "Null";
    else if constexpr (IsOr<T>::value) return typeName<typename T::Left>() + " |? " + typeName<typename T::Right>();
    else if constexpr (requires { typename T::first_type; typename T::second_type; })
        return "(" + typeName<typename T::first_type>() + ", " + typeName<typename T::second_type>() + ")";
    else return "value";
}

// ---- telling a union's alternatives apart before decoding -----------------------------------

// The JSON kinds a type decodes from, one bit per json::Kind (every kind where the type does
// not say). Any other kind fails right at the value, before anything below it is read.
constexpr unsigned kindBit(json::Kind k) { return 1u << static_cast<unsigned>(k); }
inline constexpr unsigned anyKind = 0x3fu;

template <class T>
struct KindsOf {
    static constexpr unsigned value = [] {
        if constexpr (!Described<T>) return anyKind;
        else if constexpr (Meta<T>::shape == Shape::Record) return kindBit(json::Kind::Object);
        else if constexpr (Meta<T>::shape == Shape::Wrapper) return KindsOf<typename Meta<T>::Inner>::value;
        else return KindsOf<typename Meta<T>::Base>::value;
    }();
};
template <unsigned Bits>
struct Kinds {
    static constexpr unsigned value = Bits;
};
template <> struct KindsOf<Text> : Kinds<kindBit(json::Kind::String)> {};
template <> struct KindsOf<Uri> : Kinds<kindBit(json::Kind::String)> {};
template <FixedText S> struct KindsOf<Lit<S>> : Kinds<kindBit(json::Kind::String)> {};
template <> struct KindsOf<Bool> : Kinds<kindBit(json::Kind::Bool)> {};
template <> struct KindsOf<Int32> : Kinds<kindBit(json::Kind::Number)> {};
template <> struct KindsOf<UInt> : Kinds<kindBit(json::Kind::Number)> {};
template <> struct KindsOf<Float> : Kinds<kindBit(json::Kind::Number)> {};
template <> struct KindsOf<Null> : Kinds<kindBit(json::Kind::Null)> {};
template <> struct KindsOf<Empty> : Kinds<kindBit(json::Kind::Object)> {};
template <> struct KindsOf<JsonObject> : Kinds<kindBit(json::Kind::Object)> {};
template <class K, class V> struct KindsOf<std::map<K, V>> : Kinds<kindBit(json::Kind::Object)> {};
template <class T> struct KindsOf<std::vector<T>> : Kinds<kindBit(json::Kind::Array)> {};
template <class A, class B> struct KindsOf<std::pair<A, B>> : Kinds<kindBit(json::Kind::Array)> {};
template <class T> struct KindsOf<Indirect<T>> : KindsOf<T> {};
template <class T> struct KindsOf<std::optional<T>> : Kinds<KindsOf<T>::value | kindBit(json::Kind::Null)> {};
template <class A, class B> struct KindsOf<Or<A, B>> : Kinds<KindsOf<A>::value | KindsOf<B>::value> {};

// The text a record's literal field must hold (a "kind" such as "create"), if it is one.
template <class F>
inline constexpr std::string_view literalText{};
template <FixedText S>
inline constexpr std::string_view literalText<Lit<S>> = Lit<S>::text;
template <FixedText S>
inline constexpr std::string_view literalText<std::optional<Lit<S>>> = Lit<S>::text;

// One member a record declares: its name, and the text it must hold if it is a literal.
struct DeclaredMember {
    std::string_view key;
    std::string_view literal;  // empty: any value of the field's type
};

template <class T>
inline constexpr auto declaredMembers = Meta<T>::fields.apply(
    [](const auto&... field) {
        return std::array<DeclaredMember, sizeof...(field)>{
            DeclaredMember{field.key, literalText<typename std::remove_cvref_t<decltype(field)>::Type>}...};
    });

// Whether f holds for a member some record among T's alternatives (T itself if it is a
// record) declares.
template <class T, class F>
constexpr bool anyDeclared(F&& f) {
    if constexpr (IsOr<T>::value) return anyDeclared<typename T::Left>(f) || anyDeclared<typename T::Right>(f);
    else if constexpr (isRecord<T>) {
        for (const DeclaredMember& m : declaredMembers<T>)
            if (f(m)) return true;
        return false;
    } else return false;
}

// Whether key is the name of member I of record T: a comparison with a constant, made inline.
template <class T, std::size_t I>
CORVANE_INLINE bool isDeclaredKey(std::string_view key) {
    constexpr std::string_view name = declaredMembers<T>[I].key;
    return isText(key, name);
}

// Where record T declares the member named key, or the number of its members.
template <class T>
CORVANE_INLINE std::size_t declaredIndex(std::string_view key) {
    return firstIndexWhere<declaredMembers<T>.size()>(
        [&](auto i) __attribute__((always_inline)) { return isDeclaredKey<T, decltype(i)::value>(key); });
}

// Whether the members of an object show that A, a record, cannot decode it without a loss,
// in a way that B could use: a member A does not declare but B does (A, if it decodes,
// drops it), or a literal member ("kind") A fixes to another text than the one given and B
// declares too (A fails). A literal member given more than once proves nothing (the text
// and the Value path would not agree on which one counts), so it is not taken.
template <class A, class B>
struct LeftRuledOut {
    static constexpr bool possible = [] {
        if constexpr (!isRecord<A>) return false;
        else
            return anyDeclared<B>([](const DeclaredMember& m) {
                for (const DeclaredMember& a : declaredMembers<A>)
                    if (a.key == m.key) return !a.literal.empty();
                return true;
            });
    }();

    template <class N>
    static bool by(N v) {
        if constexpr (!possible) {
            return false;
        } else {
            constexpr std::size_t count = declaredMembers<A>.size();
            std::array<unsigned char, count> literalSeen{}, literalOther{};
            bool undeclared = false;
            v.forEachMember([&](std::string_view key, N member) {
                const std::size_t i = declaredIndex<A>(key);
                if (i == count) {
                    undeclared = anyDeclared<B>([&](const DeclaredMember& m) { return m.key == key; });
                    return !undeclared;
                }
                if (!declaredMembers<A>[i].literal.empty()) {
                    literalSeen[i] += literalSeen[i] < 2;
                    literalOther[i] = !(member.isString() && member.asString() == declaredMembers<A>[i].literal) &&
                                      anyDeclared<B>([&](const DeclaredMember& m) { return m.key == key; });
                }
                return true;
            });
            if (undeclared) return true;
            for (std::size_t i = 0; i < count; ++i)
                if (literalSeen[i] == 1 && literalOther[i]) return true;
            return false;
        }
    }
};

// Whether x, decoded from an object, takes the object's member `key`: the record x is (or
// holds, through wrappers and unions) declares it, whether the member held a value or a null
// read as absent; a map or an untyped object takes every member. Else x dropped the member,
// as one it does not know.
template <class X>
bool takesMember(const X& x, std::string_view key) {
    if constexpr (IsOr<X>::value) return x.isLeft() ? takesMember(x.left(), key) : takesMember(x.right(), key);
    else if constexpr (isRecord<X>) return declaredIndex<X>(key) < declaredMembers<X>.size();
    else if constexpr (isWrapper<X>) return takesMember(x.value, key);
    else if constexpr (requires { typename X::key_type; } || std::is_same_v<X, JsonObject> || std::is_same_v<X, Value>)
        return true;
    else return false;  // the empty record keeps no member (and no other type decodes from an object)
}

// Decodes one alternative speculatively: on failure the decoder's failure is left for the
// caller to collect and the path is as it was.
template <class T, class N>
std::optional<T> attempt(N v, Decoder& d) {
    T out{};
    if (Codec<T>::decode(v, out, d)) return out;
    return std::nullopt;
}

template <class A, class B>
struct Codec<Or<A, B>> : ElementWise<Codec, Or<A, B>> {
    using U = Or<A, B>;
    static constexpr bool admitsNull = Codec<A>::admitsNull || Codec<B>::admitsNull;
    static Value encode(const U& x) { return x.isLeft() ? Codec<A>::encode(x.left()) : Codec<B>::encode(x.right()); }
    static void write(Writer& out, const U& x) {
        if (x.isLeft()) Codec<A>::write(out, x.left());
        else Codec<B>::write(out, x.right());
    }
    // Both alternatives are tried. When both decode, the one that writes the input back
    // unchanged wins (an annotated edit is also a plain edit, a partial change also a whole
    // one); if neither does, the one that keeps more of the input wins, the left one on a
    // tie. What a value keeps is the number of the input's members, at any depth, that it
    // writes back, changed below or not: a member taken with an unknown member or a null
    // dropped inside it still counts, with all it keeps inside, while a member dropped takes
    // everything inside it along (so a notebook cell filter whose notebook filter has a
    // member it does not know stays a notebook cell filter instead of becoming a language
    // filter). Nothing is re-encoded to tell: the decoders count what they drop or change
    // and what they keep (Decoder::losses, Decoder::kept).
    // An alternative that fails because of a member (at it or below it) never loses to one
    // that does not declare that member, which decodes only by dropping it: the union fails
    // with the first one's failure, so a malformed range cannot turn a partial change into a
    // whole-document one. An alternative that declares the member as optional and reads its
    // null as absent does not drop it: {"language":null,"scheme":"file"} is a scheme filter,
    // though the language filter fails at "language".
    //
    // A kind of JSON value only one alternative decodes from is decoded by that one alone
    // (the other would fail at once, so the rule above takes whatever it gives). Where the
    // members LeftRuledOut looks for rule the left alternative out, the right one is decoded
    // first, alone; it is taken when the rule above would take it whatever the left one gave
    // (decoded without a loss), else both are decoded as above.
    //
    // The alternative decoded first is built in the union's own storage (every decoder fills
    // all of its output, so what a failed attempt left there does not matter); only a second
    // one that must be compared with a decoded first one is built apart. The choice of which
    // to decode is inlined where the union is decoded, so that it does not hang on what else
    // its compile batch holds; decoding both stays a call.
    template <class N>
    [[gnu::always_inline]] static bool decode(N v, U& out, Decoder& d) {
        constexpr unsigned kindsA = KindsOf<A>::value, kindsB = KindsOf<B>::value;
        constexpr bool leftOnlyKinds = (kindsA & kindsB) != kindsA, rightOnlyKinds = (kindsA & kindsB) != kindsB;
        if constexpr (leftOnlyKinds || rightOnlyKinds) {
            const unsigned kind = kindBit(v.kind());
            if (leftOnlyKinds && (kindsB & kind) == 0) return decodeAlone<0>(v, out, d);
            if (rightOnlyKinds && (kindsA & kind) == 0) return decodeAlone<1>(v, out, d);
        }
        if constexpr (LeftRuledOut<A, B>::possible) {
            if (v.isObject() && LeftRuledOut<A, B>::by(v)) {
                const bool quiet = d.quiet;
                d.quiet = true;
                const std::size_t lossesBefore = d.losses, keptBefore = d.kept;
                const bool right = Codec<B>::decode(v, hold<1>(out), d);
                d.quiet = quiet;
                if (right && d.losses == lossesBefore) return true;
                d.losses = lossesBefore;
                d.kept = keptBefore;
            }
        }
        return decodeBoth(v, out, d);
    }
    template <class N>
    static bool decodeBoth(N v, U& out, Decoder& d) {
        const bool loud = !d.quiet;
        d.quiet = true;
        const std::size_t lossesBefore = d.losses, keptBefore = d.kept;
        const bool left = Codec<A>::decode(v, hold<0>(out), d);
        const std::size_t leftLosses = d.losses - lossesBefore, leftKept = d.kept - keptBefore;
        const std::optional<std::string_view> leftFailedAt = left ? std::nullopt : d.failedMember();
        d.losses = lossesBefore;
        d.kept = keptBefore;
        // The right alternative goes to the union's storage unless the left one decoded there.
        std::optional<B> apart;
        B* right = nullptr;
        const bool tryRight = !left || leftLosses != 0;
        if (tryRight) {
            B& slot = left ? apart.emplace() : hold<1>(out);
            if (Codec<B>::decode(v, slot, d)) right = &slot;
        }
        const std::size_t rightLosses = d.losses - lossesBefore, rightKept = d.kept - keptBefore;
        const std::optional<std::string_view> rightFailedAt =
            tryRight && !right && left ? d.failedMember() : std::nullopt;
        d.quiet = !loud;
        if (!left && !right) return loud ? failBoth(v, d) : d.fail({});
        if (leftFailedAt && rightLosses != 0 && !takesMember(*right, *leftFailedAt))
            return failAs<A>(v, d, *leftFailedAt);
        if (rightFailedAt && !takesMember(out.left(), *rightFailedAt)) return failAs<B>(v, d, *rightFailedAt);

        const bool rightWins = right && (!left || rightLosses == 0 || rightKept > leftKept);
        // The enclosing decoders see what the chosen alternative lost and kept, and only that.
        d.losses = lossesBefore + (rightWins ? rightLosses : leftLosses);
        d.kept = keptBefore + (rightWins ? rightKept : leftKept);
        if (rightWins && left) out.v_.template emplace<1>(std::move(*apart));
        return true;
    }
    static void render(std::string& out, int prec, const U& x) {
        parenthesised(out, prec >= 11, [&] {
            if (x.isLeft()) {
                appendLiteral(out, "InL ");
                Codec<A>::render(out, 11, x.left());
            } else {
                appendLiteral(out, "InR ");
                Codec<B>::render(out, 11, x.right());
            }
        });
    }

private:
    // Fails as alternative X failed, at member `key` or below: described by decoding it
    // again when loud.
    template <class X, class N>
    static bool failAs(N v, Decoder& d, std::string_view key) {
        if (d.quiet) return d.failUnder(key);
        attempt<X>(v, d);
        return false;
    }
    // Neither alternative decodes: decode both again, describing their failures this time.
    template <class N>
    static bool failBoth(N v, Decoder& d) {
        attempt<A>(v, d);
        const Failure left = d.takeFailure();
        attempt<B>(v, d);
        const Failure right = d.takeFailure();
        return d.fail("no alternative matched: as " + typeName<A>() + ", " + left.message + " (at " + left.path +
                      "); as " + typeName<B>() + ", " + right.message + " (at " + right.path + ")");
    }
    // The alternative at I, to decode into: the one the union holds, else a default-built
    // one in its place.
    template <std::size_t I>
    static auto& hold(U& out) {
        return out.v_.index() == I ? *out.v_.template get_if<I>() : out.v_.template emplace<I>();
    }
    // Decodes the one alternative that can take the value: the union's value if it does,
    // else the failure trying both gives.
    template <std::size_t I, class N>
    static bool decodeAlone(N v, U& out, Decoder& d) {
        const bool quiet = d.quiet;
        d.quiet = true;
        bool ok;
        if constexpr (I == 0) ok = Codec<A>::decode(v, hold<0>(out), d);
        else ok = Codec<B>::decode(v, hold<1>(out), d);
        d.quiet = quiet;
        if (ok) return true;
        return quiet ? d.fail({}) : failBoth(v, d);
    }
};

}  // namespace core
}  // namespace corvane

// Fixed pairs, (A, B) in the schema.
#include "Language/LSP/Protocol/Core/Pair.hpp"
