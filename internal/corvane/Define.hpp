// What a generated type's source needs to define its operations: the generic core of every
// shape and the document reader that decoding from text uses.
#pragma once

#include "Language/LSP/Protocol/Core/Enum.hpp"
#include "Language/LSP/Protocol/Core/Operations.hpp"
#include "Language/LSP/Protocol/Core/Record.hpp"
#include "Language/LSP/Protocol/Core/Wrapper.hpp"
#include "corvane/Dom.hpp"

// Defines the operations of T with the generic core of its shape: record, wrapper or enum.
#define CORVANE_DEFINE_OPERATIONS(T, shape)                                                              \
    Value toJSON(const T& x) { return core::shape##ToJSON(x); }                                          \
    void writeJSON(json::Writer& out, const T& x) { core::shape##Write(out, x); }                       \
    void toEncoding(std::string& out, const T& x) {                                                      \
        json::Writer w(out);                                                                             \
        core::shape##Write(w, x);                                                                        \
    }                                                                                                    \
    std::string toEncoding(const T& x) {                                                                 \
        std::string out;                                                                                 \
        toEncoding(out, x);                                                                              \
        return out;                                                                                      \
    }                                                                                                    \
    Value toJSONList(const std::vector<T>& xs) { return core::Codec<std::vector<T>>::encode(xs); }      \
    void toEncodingList(std::string& out, const std::vector<T>& xs) {                                    \
        json::Writer w(out);                                                                             \
        core::Codec<std::vector<T>>::write(w, xs);                                                       \
    }                                                                                                    \
    std::string toEncodingList(const std::vector<T>& xs) {                                               \
        std::string out;                                                                                 \
        toEncodingList(out, xs);                                                                         \
        return out;                                                                                      \
    }                                                                                                    \
    bool omitField(const T&) { return false; }                                                          \
    bool parseJSONInto(const Value& v, T& out, json::Decoder& d) {                                       \
        return core::shape##Decode(json::ValueNode(v), out, d);                                          \
    }                                                                                                    \
    bool parseJSONText(std::string_view text, T& out, json::Decoder& d) {                                \
        return json::decodeText(text, d, [&](auto root) { return core::shape##Decode(root, out, d); }); \
    }                                                                                                    \
    bool parseJSONText(std::string_view text, std::vector<T>& out, json::Decoder& d) {                   \
        return json::decodeText(text, d, [&](auto root) { return core::Codec<std::vector<T>>::decode(root, out, d); }); \
    }                                                                                                    \
    bool decodeFrom(json::ValueNode v, T& out, json::Decoder& d) { return core::shape##Decode(v, out, d); } \
    bool decodeFrom(json::DomNode v, T& out, json::Decoder& d) { return core::shape##Decode(v, out, d); } \
    void showsPrec(std::string& out, int prec, const T& x) { core::shape##Render(out, prec, x); }      \
    std::string show(const T& x) {                                                                       \
        std::string out;                                                                                 \
        core::shape##Render(out, 0, x);                                                                  \
        return out;                                                                                      \
    }                                                                                                    \
    std::string showList(const std::vector<T>& xs) {                                                     \
        std::string out;                                                                                 \
        core::Codec<std::vector<T>>::render(out, 0, xs);                                                 \
        return out;                                                                                      \
    }                                                                                                    \
    std::strong_ordering compare(const T& a, const T& b) { return core::shape##Order(a, b); }           \
    std::uint64_t hashWithSalt(std::uint64_t salt, const T& x) { return core::shape##Hash(salt, x); }   \
    std::uint64_t hash(const T& x) { return core::shape##Hash(hashing::defaultSalt, x); }               \
    std::string pretty(const T& x) { return json::prettyJSON(core::shape##ToJSON(x)); }                 \
    std::string prettyList(const std::vector<T>& xs) {                                                   \
        return json::prettyJSON(core::Codec<std::vector<T>>::encode(xs));                                \
    }

// Both operators are needed because a hand-written <=> gives a type no ==: the language rewrites
// != from ==, and <, <=, > and >= from <=>. The two go through separate core functions, so
// shape##Equal must hold exactly where shape##Order gives equal, or sorted containers and == would
// disagree about the same pair. The <=> here calls the same function as compare above, which keeps
// those two orders one. The shape is pasted into the name, so record yields core::recordEqual and
// core::recordOrder. The functions are not inline: expand this once per T, in one source, or the
// linker meets duplicate definitions.
#define CORVANE_DEFINE_EQUALITY(T, shape)                                        \
    bool operator==(const T& a, const T& b) { return core::shape##Equal(a, b); } \
    std::strong_ordering operator<=>(const T& a, const T& b) { return core::shape##Order(a, b); }
