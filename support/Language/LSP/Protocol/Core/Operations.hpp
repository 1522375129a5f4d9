// The operations of one protocol type, declared in its header and defined in its source by
// the generic core for its shape (record, wrapper or enumeration; see corvane/Define.hpp
// among the library's sources). Every type has the same set, so they are spelled out once
// here. Including it also brings std::hash and operator<< for every type (Vocabulary.hpp).
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Language/LSP/Protocol/Core/Meta.hpp"
// The overloads a call with a type none of these takes reaches, for an error that says so.
#include "Language/LSP/Protocol/Core/NotTaken.hpp"
#include "Language/LSP/Protocol/Core/Vocabulary.hpp"
#include "Language/LSP/Protocol/Json/Decode.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"

// The operations common to every type. Equality and the order operators of a closed
// enumeration are the language's own (by declaration position), so they come separately.
#define CORVANE_DECLARE_OPERATIONS(T)                                                  \
    Value toJSON(const T& x);                                                          \
    void toEncoding(std::string& out, const T& x);                                     \
    void writeJSON(json::Writer& out, const T& x);                                     \
    std::string toEncoding(const T& x);                                                \
    Value toJSONList(const std::vector<T>& xs);                                        \
    void toEncodingList(std::string& out, const std::vector<T>& xs);                   \
    std::string toEncodingList(const std::vector<T>& xs);                              \
    bool omitField(const T& x);                                                        \
    bool parseJSONInto(const Value& v, T& out, json::Decoder& d);                      \
    bool parseJSONText(std::string_view text, T& out, json::Decoder& d);               \
    bool parseJSONText(std::string_view text, std::vector<T>& out, json::Decoder& d);  \
    bool decodeFrom(json::ValueNode v, T& out, json::Decoder& d);                      \
    bool decodeFrom(json::DomNode v, T& out, json::Decoder& d);                        \
    void showsPrec(std::string& out, int prec, const T& x);                            \
    std::string show(const T& x);                                                      \
    std::string showList(const std::vector<T>& xs);                                    \
    std::strong_ordering compare(const T& a, const T& b);                              \
    std::uint64_t hashWithSalt(std::uint64_t salt, const T& x);                        \
    std::uint64_t hash(const T& x);                                                    \
    std::string pretty(const T& x);                                                    \
    std::string prettyList(const std::vector<T>& xs);

// Both are defined with the type's other operations: an inline body here would resolve a
// call among every type's overloads in every file that includes the types.
#define CORVANE_DECLARE_EQUALITY(T)                                                    \
    bool operator==(const T& a, const T& b);                                           \
    std::strong_ordering operator<=>(const T& a, const T& b);
