// The operations of one protocol type, declared in its header and defined in its source by
// the generic core for its shape (record, wrapper or enumeration). Every type has the same
// set, so they are spelled out once here.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Core/Meta.hpp"
#include "Language/LSP/Protocol/Json/Decode.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"

// The operations common to every type. Equality and the order operators of a closed
// enumeration are the language's own (by declaration position), so they come separately.
#define CORVANE_DECLARE_OPERATIONS(T)                                                  \
    Value toJSON(const T& x);                                                          \
    void toEncoding(std::string& out, const T& x);                                     \
    std::string toEncoding(const T& x);                                                \
    Value toJSONList(const std::vector<T>& xs);                                        \
    void toEncodingList(std::string& out, const std::vector<T>& xs);                   \
    std::string toEncodingList(const std::vector<T>& xs);                              \
    bool omitField(const T& x);                                                        \
    bool parseJSONInto(const Value& v, T& out, json::Decoder& d);                      \
    void showsPrec(std::string& out, int prec, const T& x);                            \
    std::string show(const T& x);                                                      \
    std::string showList(const std::vector<T>& xs);                                    \
    std::strong_ordering compare(const T& a, const T& b);                              \
    std::uint64_t hashWithSalt(std::uint64_t salt, const T& x);                        \
    std::uint64_t hash(const T& x);                                                    \
    std::string pretty(const T& x);                                                    \
    std::string prettyList(const std::vector<T>& xs);

#define CORVANE_DECLARE_EQUALITY(T)                                                    \
    bool operator==(const T& a, const T& b);                                           \
    inline std::strong_ordering operator<=>(const T& a, const T& b) { return compare(a, b); }

// Defines the operations of T with the generic core of its shape: record, wrapper or enum.
#define CORVANE_DEFINE_OPERATIONS(T, shape)                                                              \
    Value toJSON(const T& x) { return core::shape##ToJSON(x); }                                          \
    void toEncoding(std::string& out, const T& x) { core::shape##Write(out, x); }                       \
    std::string toEncoding(const T& x) {                                                                 \
        std::string out;                                                                                 \
        core::shape##Write(out, x);                                                                      \
        return out;                                                                                      \
    }                                                                                                    \
    Value toJSONList(const std::vector<T>& xs) { return core::Codec<std::vector<T>>::encode(xs); }      \
    void toEncodingList(std::string& out, const std::vector<T>& xs) { core::Codec<std::vector<T>>::write(out, xs); } \
    std::string toEncodingList(const std::vector<T>& xs) {                                               \
        std::string out;                                                                                 \
        core::Codec<std::vector<T>>::write(out, xs);                                                     \
        return out;                                                                                      \
    }                                                                                                    \
    bool omitField(const T&) { return false; }                                                          \
    bool parseJSONInto(const Value& v, T& out, json::Decoder& d) { return core::shape##Decode(v, out, d); } \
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

#define CORVANE_DEFINE_EQUALITY(T, shape) \
    bool operator==(const T& a, const T& b) { return core::shape##Equal(a, b); }
